// A whole conversion of a station list and a preset file from memory: every
// record is at least 280 positions long by its own measure and holds no
// double quote or backslash; its row in the program's fast form is the row
// of the plain form of the rules, in the record's own measure, in bytes,
// in UTF-8 for a record of bytes above 127 measured in bytes, and in
// characters for one of ASCII; every row has 8 physical lines that rejoin
// to 60 quoted values when the presets hold neither; the run ends with
// status 0 or 1, after the header row when it gets that far; the same
// input gives the same output; and the list in UTF-8 converts as the list
// read as Latin-1 does, where that has a twin (see HasTwin).
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/preset_table.h"
#include "input/station_record.h"
#include "input/text_measure.h"
#include "output/row_fast.h"
#include "output/row_plain.h"
#include "run/run_driver.h"
#include "support/load_file_rows.h"
#include "support/memory_io.h"
#include "support/rows.h"
#include "support/utf8.h"
#include "text/text.h"

using namespace ravo;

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

// The two forms of the row of `text` alike, `text` measured by the rule or
// in bytes; a difference aborts.
void CheckForms(std::string_view text, testing::ReadAs read_as, const PresetTable& presets) {
  StationRecord record;
  testing::MakeRecord(text, record, read_as);
  if (testing::FastRow(record, presets) != testing::PlainRowOf(record, presets)) std::abort();
}

// What each record becomes, checked row by row.
void CheckRows(const Input& input) {
  PresetTable presets;
  try {
    ItemReader preset_file(std::make_unique<testing::StringSource>(input.presets), 3);
    LoadPresetTable(preset_file, presets);
  } catch (const Failure&) {
    return;
  }
  bool plain_presets = input.presets.find_first_of("\"\\") == std::string::npos;
  ItemReader list(std::make_unique<testing::StringSource>(input.list), 1);
  StationRecord record;
  try {
    while (!list.AtEnd()) {
      AssembleStationRecord(list, record);
      // A record is measured by itself, and is long enough by its measure.
      const std::string_view text = record.text;
      if (MeasureOf(text) != record.measure) std::abort();
      std::size_t length =
          record.measure == Measure::Characters ? *Utf8Characters(text) : text.size();
      if (length < MinRecordLength || text.size() > MaxTextLength) std::abort();
      if (text.find_first_of("\"\\") != std::string::npos) std::abort();
      testing::SinkRecord sink;
      LoadFileWriter writer(std::make_unique<testing::StringSink>(sink));
      ConvertRecord(record, presets, writer);
      writer.Close();
      // The fast form writes the plain form's row, in every measure the
      // record can be read in.
      if (sink.bytes != PlainRow(text, record.measure, presets)) std::abort();
      if (record.measure == Measure::Characters) {
        CheckForms(text, testing::ReadAs::InBytes, presets);
      } else if (HasByteAbove127(text)) {
        std::string twin = testing::Latin1ToUtf8(text);
        if (twin.size() <= MaxTextLength) CheckForms(twin, testing::ReadAs::ByRule, presets);
      } else {
        CheckForms(text, testing::ReadAs::InCharacters, presets);
      }
      // A value that holds a line end, from a quoted item, is written as it
      // is, and so is a preset code that is a delimiter: such rows are not
      // read back.
      if (!plain_presets || text.find_first_of("\r\n") != std::string::npos) continue;
      // 8 physical lines, all ending in CR LF, that rejoin to one row.
      auto lines = testing::PhysicalLines(sink.bytes);
      auto rows = testing::Rejoin(sink.bytes);
      if (lines.size() != 8 || !sink.bytes.ends_with("\r\n") || rows.size() != 1) std::abort();
      // No value holds a double quote, so the quotes are the delimiters: 60
      // values, each in quotes, with one comma between two.
      std::vector<std::string_view> pieces;
      std::string_view rest = rows[0];
      for (auto quote = rest.find('"'); quote != std::string_view::npos; quote = rest.find('"')) {
        pieces.push_back(rest.substr(0, quote));
        rest.remove_prefix(quote + 1);
      }
      pieces.push_back(rest);
      if (pieces.size() != 121 || !pieces.front().empty() || !pieces.back().empty()) std::abort();
      for (std::size_t i = 2; i < 120; i += 2)
        if (pieces[i] != ",") std::abort();
    }
  } catch (const Failure&) {
  }
}

struct Result {
  int status;
  std::string screen;
  std::string load_file;
};

Result Run(const Input& input) {
  testing::MemoryFiles files;
  files.Put("ilgsteng.txt", input.list);
  files.Put("PRESETS.TXT", input.presets);
  testing::FakeConsole console({""});
  int status = RunConversion(console, files);
  return {status, console.screen, files.sink.bytes};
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
  Result first = Run(input);
  if (first.status != 0 && first.status != 1) std::abort();
  if (first.status == 0 && !first.load_file.starts_with("\"FREQ\",\"STATION\"")) std::abort();
  if (first.status == 0 && !first.load_file.ends_with("\r\n")) std::abort();
  Result second = Run(input);
  if (second.status != first.status || second.screen != first.screen ||
      second.load_file != first.load_file)
    std::abort();
  if (HasTwin(input)) {
    Result twin = Run({testing::Latin1ToUtf8(input.presets), testing::Latin1ToUtf8(input.list)});
    if (twin.status != first.status || twin.screen != first.screen ||
        twin.load_file != testing::Latin1ToUtf8(first.load_file))
      std::abort();
  }
  return 0;
}
