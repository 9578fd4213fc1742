// Station records made from a text, and their rows in the program's fast
// form and in the reference converter's, for holding the two equal.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/preset_table.h"
#include "input/station_record.h"
#include "input/text_measure.h"
#include "output/load_file_writer.h"
#include "output/row_fast.h"
#include "reference/reference.h"
#include "support/memory_io.h"

namespace ravo::testing {

// How a record made from a text is measured: by the rule (in characters
// when it holds a byte above 127 and is well-formed UTF-8, else in bytes),
// in bytes, or in characters, for a text of ASCII or well-formed UTF-8.
enum class ReadAs { ByRule, InBytes, InCharacters };

// Makes `record` the record `text` as its assembly leaves it, measured as
// `read_as` says, with its characters of several bytes noted. `text` stays
// where it is and must outlive the record.
inline void MakeRecord(std::string_view text, StationRecord& record,
                       ReadAs read_as = ReadAs::ByRule) {
  record.text = text;
  record.measure = Measure::Bytes;
  record.length = text.size();
  if (read_as == ReadAs::InBytes) return;
  // Text of ASCII in characters: one position a byte, none of several.
  record.wide_room[0] = {NoPosition, 0};
  record.wide = std::span(record.wide_room.data(), 1);
  if (read_as == ReadAs::InCharacters) record.measure = Measure::Characters;
  std::vector<std::uint16_t> high_bytes;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) > 127)
      high_bytes.push_back(static_cast<std::uint16_t>(i));
  GrowingMeasure measure(record.wide_room);
  measure.Add(text, high_bytes);
  if (measure.measure() == Measure::Bytes) return;
  record.measure = measure.measure();
  record.length = measure.Length();
  record.wide = measure.Wide();
}

// The row that the program writes for `record`.
inline std::string FastRow(const StationRecord& record, const PresetTable& presets) {
  SinkRecord sink;
  LoadFileWriter writer(std::make_unique<StringSink>(sink));
  ConvertRecord(record, presets, writer);
  writer.Close();
  return sink.bytes;
}

// A preset file loaded by the program and by the reference.
struct Presets {
  PresetTable program;
  reference::PresetTable reference;
};

inline Presets LoadPresets(const std::string& bytes) {
  Presets presets;
  ItemReader preset_file(std::make_unique<StringSource>(bytes), PresetFile);
  LoadPresetTable(preset_file, presets.program);
  reference::ItemReader reference_file(bytes, reference::PresetFile);
  presets.reference = reference::LoadPresetTable(reference_file);
  return presets;
}

// The row of the reference, in the record's measure.
inline std::string ReferenceRow(const StationRecord& record,
                                const reference::PresetTable& presets) {
  return reference::ConvertRecord(record.text,
                                  record.measure == Measure::Characters
                                      ? reference::Measure::Characters
                                      : reference::Measure::Bytes,
                                  presets);
}

}  // namespace ravo::testing
