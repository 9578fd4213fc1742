#include "output/row_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "input/station_record.h"
#include "output/row_builder.h"
#include "support/memory_io.h"
#include "support/utf8.h"

namespace ravo {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The rows of every record of `list`, with the presets of `presets`,
// written in `form`; empty when the list stops the run.
std::string Rows(const std::string& list, const std::string& presets, RowForm form) {
  PresetTable table;
  testing::SinkRecord sink;
  try {
    ItemReader preset_file(std::make_unique<testing::StringSource>(presets), 3);
    LoadPresetTable(preset_file, table);
    ItemReader reader(std::make_unique<testing::StringSource>(list), 1);
    LoadFileWriter writer(std::make_unique<testing::StringSink>(sink));
    StationRecord record;
    while (!reader.AtEnd()) {
      AssembleStationRecord(reader, record);
      ConvertRecord(record, table, writer, form);
    }
    writer.Close();
  } catch (const Failure&) {
  }
  return sink.bytes;
}

// The fast form of the row writer writes what its plain twin writes, row
// for row: for the sample list, its UTF-8 twin, and the fuzzers' inputs
// (the preset file, a NUL byte, the list).
TEST(RowWriter, FastFormAgreesWithThePlainOne) {
  const std::string sample = ReadFile(std::string(RAVO_EXAMPLES) + "/ilgsteng.txt");
  const std::string presets = ReadFile(std::string(RAVO_EXAMPLES) + "/PRESETS.TXT");
  std::vector<std::pair<std::string, std::string>> inputs = {
      {sample, presets},
      {testing::Latin1ToUtf8(sample), testing::Latin1ToUtf8(presets)},
  };
  for (const auto& entry : std::filesystem::directory_iterator(RAVO_FUZZ_CORPUS)) {
    std::string bytes = ReadFile(entry.path());
    auto cut = bytes.find('\0');
    if (cut == std::string::npos) {
      inputs.emplace_back(bytes, "");
    } else {
      inputs.emplace_back(bytes.substr(cut + 1), bytes.substr(0, cut));
    }
  }
  for (const auto& [list, preset_file] : inputs) {
    std::string fast = Rows(list, preset_file, RowForm::Fast);
    EXPECT_FALSE(fast.empty());
    EXPECT_EQ(fast, Rows(list, preset_file, RowForm::Plain)) << list.substr(0, 60);
  }
}

}  // namespace
}  // namespace ravo
