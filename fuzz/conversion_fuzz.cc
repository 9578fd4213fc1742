// A whole conversion of a station list and a preset file from memory, held
// to the reference converter: the program's load file and failure are the
// reference's; every record is the reference's record, at least 280
// positions long by its own measure, with no double quote or backslash; its
// row is the reference's row, in the record's own measure, in bytes, in
// UTF-8 for a record of bytes above 127 measured in bytes, and in
// characters for one of ASCII; every row has 8 physical lines that rejoin
// to 60 quoted values when the presets hold neither; the run ends with
// status 0 or 1, after the header row when it gets that far; the same
// input gives the same output; and the list in UTF-8 converts as the list
// read as Latin-1 does, where that has a twin (see HasTwin).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "input/preset_table.h"
#include "input/station_record.h"
#include "input/text_measure.h"
#include "output/row_fast.h"
#include "reference/reference.h"
#include "run/run_driver.h"
#include "support/load_file_rows.h"
#include "support/memory_io.h"
#include "support/reference_check.h"
#include "support/rows.h"
#include "support/utf8.h"
#include "text/text.h"

using namespace ravo;
using fuzzing::Expect;

namespace {

// The measure of a whole text by the rule: characters when it holds a byte
// above 127 and is well-formed UTF-8, else bytes.
Measure MeasureOf(std::string_view text) {
  bool above_127 = false;
  for (char c : text) above_127 = above_127 || static_cast<unsigned char>(c) > 127;
  return above_127 && Utf8Characters(text) ? Measure::Characters : Measure::Bytes;
}

// The input: the preset file, a NUL byte, the station list.
struct Input {
  std::string presets;
  std::string list;
};

Input Split(std::string_view bytes) {
  auto cut = bytes.find('\0');
  if (cut == std::string_view::npos) return {"", std::string(bytes)};
  return {std::string(bytes.substr(0, cut)), std::string(bytes.substr(cut + 1))};
}

bool HasByteAbove127(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) return true;
  return false;
}

// Empty when two rows are alike; else both.
std::string RowsDiffer(std::string_view program, std::string_view reference) {
  if (program == reference) return {};
  return "the rows differ:\n  program:   " + testing::Shown(program) +
         "\n  reference: " + testing::Shown(reference);
}

// The program's row of `text` the reference's, `text` measured by the rule
// or in bytes.
void CheckForms(std::string_view text, testing::ReadAs read_as, const testing::Presets& presets) {
  StationRecord record;
  testing::MakeRecord(text, record, read_as);
  std::string said = RowsDiffer(testing::FastRow(record, presets.program),
                                testing::ReferenceRow(record, presets.reference));
  Expect(said.empty(), said);
}

// What each record becomes, checked row by row.
void CheckRows(const Input& input) {
  testing::Presets both;
  try {
    both = testing::LoadPresets(input.presets);
  } catch (const Failure&) {
    return;
  } catch (const reference::Failure&) {
    return;
  }
  const PresetTable& presets = both.program;
  bool plain_presets = input.presets.find_first_of("\"\\") == std::string::npos;
  ItemReader list(std::make_unique<testing::StringSource>(input.list), 1);
  reference::ItemReader reference_list(input.list, reference::StationListFile);
  StationRecord record;
  try {
    while (!list.AtEnd()) {
      AssembleStationRecord(list, record);
      // The record is the reference's, and measured alike.
      std::string expected;
      try {
        expected = reference::AssembleStationRecord(reference_list);
      } catch (const reference::Failure& failure) {
        fuzzing::Differs("the program assembles a record where the reference stops: " +
                         testing::ReportOf(failure) +
                         "\n  program:   " + testing::Shown(record.text));
      }
      Expect(record.text == expected,
             "the records differ:\n  program:   " + testing::Shown(record.text) +
                 "\n  reference: " + testing::Shown(expected));
      Expect((record.measure == Measure::Characters) ==
                 (reference::MeasureOf(expected) == reference::Measure::Characters),
             "the record's measures differ: " + testing::Shown(expected));
      // A record is measured by itself, and is long enough by its measure.
      const std::string_view text = record.text;
      Expect(MeasureOf(text) == record.measure, "the record's measure is not its own");
      std::size_t length =
          record.measure == Measure::Characters ? *Utf8Characters(text) : text.size();
      Expect(length == record.length, "the record's length is not its own");
      Expect(length >= MinRecordLength && text.size() <= MaxTextLength,
             "a record of " + std::to_string(length));
      Expect(text.find_first_of("\"\\") == std::string::npos, "a delimiter in the record");
      testing::SinkRecord sink;
      LoadFileWriter writer(std::make_unique<testing::StringSink>(sink));
      ConvertRecord(record, presets, writer);
      writer.Close();
      // The program writes the reference's row, in every measure the
      // record can be read in.
      std::string said = RowsDiffer(sink.bytes, testing::ReferenceRow(record, both.reference));
      Expect(said.empty(), said);
      if (record.measure == Measure::Characters) {
        CheckForms(text, testing::ReadAs::InBytes, both);
      } else if (HasByteAbove127(text)) {
        std::string twin = testing::Latin1ToUtf8(text);
        if (twin.size() <= MaxTextLength) CheckForms(twin, testing::ReadAs::ByRule, both);
      } else {
        CheckForms(text, testing::ReadAs::InCharacters, both);
      }
      // A value that holds a line end, from a quoted item, is written as it
      // is, and so is a preset code that is a delimiter: such rows are not
      // read back.
      if (!plain_presets || text.find_first_of("\r\n") != std::string::npos) continue;
      // 8 physical lines, all ending in CR LF, that rejoin to one row.
      auto lines = testing::PhysicalLines(sink.bytes);
      auto rows = testing::Rejoin(sink.bytes);
      Expect(lines.size() == 8 && sink.bytes.ends_with("\r\n") && rows.size() == 1,
             "a row not of 8 lines: " + testing::Shown(sink.bytes));
      // No value holds a double quote, so the quotes are the delimiters: 60
      // values, each in quotes, with one comma between two.
      std::vector<std::string_view> pieces;
      std::string_view rest = rows[0];
      for (auto quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        pieces.push_back(rest.substr(0, quote));
        rest.remove_prefix(quote + 1);
      }
      pieces.push_back(rest);
      bool values = pieces.size() == 121 && pieces.front().empty() && pieces.back().empty();
      for (std::size_t i = 2; values && i < 120; i += 2) values = pieces[i] == ",";
      Expect(values, "a row not of 60 values: " + testing::Shown(rows[0]));
    }
  } catch (const Failure&) {
  }
}

// Whether the input read as Latin-1 has a twin in UTF-8 that converts
// alike: no item of either file that holds a byte above 127 is well-formed
// UTF-8 by accident, and neither file begins with the bytes of a UTF-8
// byte-order mark. (A preset key with such a byte is one of more bytes in
// the twin, found by the records whose keys have grown alike.) The twin
// stays within the text limit, the fuzzer's inputs being short.
bool HasTwin(const Input& input) {
  if (input.list.starts_with("\xEF\xBB\xBF") || input.presets.starts_with("\xEF\xBB\xBF") ||
      2 * input.list.size() > MaxTextLength || 2 * input.presets.size() > MaxTextLength)
    return false;
  for (const auto* file : {&input.list, &input.presets})
    for (const auto& item : testing::ReadAll(*file, BlockSize).items)
      if (HasByteAbove127(item) && Utf8Characters(item)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input = Split({reinterpret_cast<const char*>(data), size});
  CheckRows(input);
  // The whole run: the load file and the failure the reference's.
  testing::ProgramRun first = testing::RunProgram(input.list, input.presets);
  reference::Conversion expected = reference::Convert(input.list, input.presets);
  std::string said = testing::DifferenceFromReference(expected, first.load_file, first.failure);
  Expect(said.empty(), said);
  Expect(first.status == (expected.failure ? 1 : 0), "exit status " + std::to_string(first.status));
  testing::ProgramRun second = testing::RunProgram(input.list, input.presets);
  Expect(second.status == first.status && second.screen == first.screen &&
             second.load_file == first.load_file,
         "a second run differs from the first");
  if (HasTwin(input)) {
    testing::ProgramRun twin = testing::RunProgram(testing::Latin1ToUtf8(input.list),
                                                   testing::Latin1ToUtf8(input.presets));
    Expect(twin.status == first.status && twin.screen == first.screen,
           "the twin in UTF-8 ends otherwise:\n  " + testing::Shown(twin.screen) + "\n  " +
               testing::Shown(first.screen));
    Expect(twin.load_file == testing::Latin1ToUtf8(first.load_file),
           "the twin in UTF-8:\n" +
               testing::DifferenceFromReference({testing::Latin1ToUtf8(first.load_file), {}},
                                                twin.load_file, std::nullopt));
  }
  return 0;
}
