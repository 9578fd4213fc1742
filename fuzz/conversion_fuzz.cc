// A whole conversion of a station list and a preset file from memory: every
// record is at least 280 characters and holds no double quote or
// backslash; every row has 8 physical lines that rejoin to 60 quoted values
// when the presets hold neither; the run ends with status 0 or 1, after the
// header row when it gets that far; and the same input gives the same
// output.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input/station_record.h"
#include "input/text.h"
#include "output/row_builder.h"
#include "run/run_driver.h"
#include "support/load_file_rows.h"
#include "support/memory_io.h"

using namespace ravo;

namespace {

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
      if (record.size() < MinRecordLength || record.size() > MaxTextLength) std::abort();
      if (record.find_first_of("\"\\") != std::string::npos) std::abort();
      testing::SinkRecord sink;
      LoadFileWriter writer(std::make_unique<testing::StringSink>(sink));
      ConvertRecord(record, presets, writer);
      writer.Close();
      // A value that holds a line end, from a quoted item, is written as it
      // is, and so is a preset code that is a delimiter: such rows are not
      // read back.
      if (!plain_presets || record.find_first_of("\r\n") != std::string::npos) continue;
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
  return 0;
}
