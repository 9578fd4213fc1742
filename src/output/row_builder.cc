#include "output/row_builder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "input/frequency_key.h"
#include "output/hour_flags.h"
#include "output/meter_band.h"
#include "output/row_writer.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ravo {
namespace {

// The row of a record measured in bytes.
void ConvertByteRecord(std::string_view record, const PresetTable& presets, LoadFileWriter& writer,
                       RowForm form) {
  // A record that ends before STATUS, the last column, is read from a copy
  // filled up with spaces, which completes PROGRAMME to its width; STATUS
  // is written only when the record reaches it. The copy is of its bytes
  // from ByteColumns::TailStart on, as a record is never shorter than
  // MinRecordLength; one that was would be copied whole and have spaces for
  // its missing columns.
  static_assert(ByteColumns::TailStart <= MinRecordLength);
  ByteColumns columns{record.data(), record.data() + ByteColumns::TailStart};
  std::array<char, Status.first> padded;
  bool has_status = record.size() >= Status.first;
  if (!has_status) {
    std::size_t from = record.size() >= MinRecordLength ? ByteColumns::TailStart : 0;
    std::fill(padded.begin() + static_cast<std::ptrdiff_t>(from), padded.end(), ' ');
    std::memcpy(padded.data() + from, record.data() + from, record.size() - from);
    if (from == 0) columns.text = padded.data();
    columns.tail = padded.data() + ByteColumns::TailStart;
  }
  static_assert(Freq.first == 1 && Freq.width == FrequencyKeyLength && Status.first > 8);
  const FrequencyKey key = FrequencyKey::OfLongText(columns.text);
  RowValues values{
      .has_status = has_status,
      .presets = presets.LookupPreset(key),
      .flags = DeriveHourFlags(std::string_view(columns.text + Graphic.first - 1, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  WriteRow(values, columns, writer, form);
}

// The row of a record measured in characters: the same, every column
// counted in characters. A frequency key with a character of more than one
// byte has more than 7 bytes, all of which the preset table looks up; its
// first 7 bytes order it among the bands as its whole text does, since the
// bytes of such a character lie above those of every bound.
void ConvertCharacterRecord(const StationRecord& record, const PresetTable& presets,
                            LoadFileWriter& writer, RowForm form) {
  static_assert(MaxTextLength < 1 << 16);
  const std::string_view text = record.text;
  CharacterColumns columns(text, record.wide);
  const auto& bounds = columns.bounds;
  // A record that ends before STATUS is read from a copy filled up with
  // spaces, as one measured in bytes is. It has at most a whole sequence
  // for each of its characters.
  bool has_status = record.length >= Status.first;
  std::array<char, MaxUtf8SequenceLength * Status.first> padded;
  if (!has_status) {
    std::memcpy(padded.data(), text.data(), text.size());
    std::memset(padded.data() + text.size(), ' ', Status.first - record.length);
    columns.text = padded.data();
  }
  // A character of the graphic is a mark or a blank by its first byte: the
  // graphic's bytes as they stand when it holds no character of several
  // bytes, else the first byte of each character.
  const char* graphic_text = columns.text + bounds[CharacterColumns::GraphicStart];
  std::size_t graphic_bytes =
      bounds[CharacterColumns::GraphicEnd] - bounds[CharacterColumns::GraphicStart];
  std::array<char, Graphic.width> graphic;
  if (graphic_bytes != Graphic.width) {
    for (std::size_t i = 0, at = 0; i < Graphic.width; ++i) {
      graphic[i] = graphic_text[at];
      do ++at;
      while (at < graphic_bytes && IsUtf8Continuation(graphic_text[at]));
    }
    graphic_text = graphic.data();
  }
  std::size_t key_bytes = bounds[CharacterColumns::FreqEnd];
  const FrequencyKey key = FrequencyKey::OfLongText(columns.text);
  RowValues values{
      .has_status = has_status,
      .presets = key_bytes == Freq.width ? presets.LookupPreset(key)
                                         : presets.LookupPreset({columns.text, key_bytes}),
      .flags = DeriveHourFlags(std::string_view(graphic_text, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  WriteRow(values, columns, writer, form);
}

}  // namespace

void ConvertRecord(const StationRecord& record, const PresetTable& presets, LoadFileWriter& writer,
                   RowForm form) {
  if (record.measure == Measure::Characters) {
    ConvertCharacterRecord(record, presets, writer, form);
  } else {
    ConvertByteRecord(record.text, presets, writer, form);
  }
}

}  // namespace ravo
