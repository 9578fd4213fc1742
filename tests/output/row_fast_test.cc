// The program's row against the reference converter's: for whole
// lists (the examples, their twin in UTF-8, the fuzzer's seeds, generated
// lists), record by record and as the load file of a whole run, and for
// records that put a character of several bytes at every place of the
// layout.
#include "output/row_fast.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "input/station_record.h"
#include "output/row_layout.h"
#include "run/run_driver.h"
#include "support/generated_list.h"
#include "support/memory_io.h"
#include "support/reference_check.h"
#include "support/rows.h"
#include "support/utf8.h"

namespace ravo {
namespace {

using testing::FastRow;
using testing::GeneratedList;
using testing::MakeRecord;
using testing::ReferenceRow;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

testing::Presets Presets(const std::string& bytes) { return testing::LoadPresets(bytes); }

// Each record of `list` as it is assembled, in both forms; a record in
// UTF-8 in its own measure and in bytes. The reference rows of the records,
// as many as are assembled before the list ends or fails.
std::string ExpectFormsAgree(const std::string& list, const testing::Presets& presets,
                             const std::string& name) {
  ItemReader reader(std::make_unique<testing::StringSource>(list), 1);
  StationRecord record, in_bytes;
  std::size_t records = 0;
  std::string rows;
  try {
    while (!reader.AtEnd()) {
      AssembleStationRecord(reader, record);
      ++records;
      rows += ReferenceRow(record, presets.reference);
      EXPECT_EQ(FastRow(record, presets.program), ReferenceRow(record, presets.reference))
          << name << ", record " << records << ": " << record.text;
      if (record.measure == Measure::Characters) {
        MakeRecord(record.text, in_bytes, testing::ReadAs::InBytes);
        EXPECT_EQ(FastRow(in_bytes, presets.program), ReferenceRow(in_bytes, presets.reference))
            << name << ", record " << records << " in bytes";
      }
    }
  } catch (const Failure&) {
  }
  EXPECT_GT(records, 0u) << name;
  return rows;
}

// The load file of a whole run, from files in memory.
std::string LoadFileOfRun(const std::string& list, const std::string& presets) {
  testing::MemoryFiles files;
  files.Put("ilgsteng.txt", list);
  files.Put("PRESETS.TXT", presets);
  testing::FakeConsole console({""});
  RunConversion(console, files);
  return files.sink.bytes;
}

std::string HeaderRow() {
  testing::SinkRecord sink;
  LoadFileWriter writer(std::make_unique<testing::StringSink>(sink));
  WriteHeaderRow(writer);
  writer.Close();
  return sink.bytes;
}

TEST(RowFast, AgreesWithTheReferenceOverWholeLists) {
  const std::string sample = ReadFile(std::string(RAVO_EXAMPLES) + "/ilgsteng.txt");
  const std::string presets = ReadFile(std::string(RAVO_EXAMPLES) + "/PRESETS.TXT");
  // Characters of three and four bytes in the twins, for two of Latin-1.
  const std::map<unsigned char, char32_t> wider = {{0xA4, U'\U0001F4FB'}, {0xA5, U'\u20AC'}};
  struct Input {
    std::string name, list, presets;
  };
  std::vector<Input> inputs = {
      {"the sample", sample, presets},
      {"the sample in UTF-8", testing::Latin1ToUtf8(sample), testing::Latin1ToUtf8(presets)},
  };
  for (unsigned seed = 1; seed <= 4; ++seed) {
    std::string list = GeneratedList(seed, 300);
    std::string name = "generated list " + std::to_string(seed);
    inputs.push_back({name, list, presets});
    inputs.push_back({name + " in UTF-8", testing::Latin1ToUtf8(list, wider), presets});
  }
  for (const auto& entry : std::filesystem::directory_iterator(RAVO_FUZZ_CORPUS)) {
    std::string bytes = ReadFile(entry.path());
    auto cut = bytes.find('\0');
    if (cut == std::string::npos) {
      inputs.push_back({entry.path().filename().string(), bytes, ""});
    } else {
      inputs.push_back(
          {entry.path().filename().string(), bytes.substr(cut + 1), bytes.substr(0, cut)});
    }
  }
  // Each record alike, and the load file of the run the header row and the
  // reference rows, and the whole run the reference's.
  for (const auto& input : inputs) {
    std::string rows = ExpectFormsAgree(input.list, Presets(input.presets), input.name);
    EXPECT_EQ(LoadFileOfRun(input.list, input.presets), HeaderRow() + rows) << input.name;
    EXPECT_EQ(testing::DifferenceOfRun(input.list, input.presets), "") << input.name;
  }
  // The reference rows of the sample are the load file kept as its fixture.
  EXPECT_EQ(HeaderRow() + ExpectFormsAgree(sample, Presets(presets), "the sample"),
            ReadFile(std::string(RAVO_FIXTURES) + "/sample.out"));
}

// A record of `length` positions, every one its own letter or digit, with
// `wide` (one character) at each position from `first` to `last`, counted
// from 1.
std::string RecordWith(std::size_t length, std::string_view wide, std::size_t first,
                       std::size_t last) {
  const std::string_view key = " 9500.0", filler = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string record;
  for (std::size_t position = 1; position <= length; ++position) {
    if (position >= first && position <= last) {
      record += wide;
    } else if (position <= key.size()) {
      record += key[position - 1];
    } else {
      record += filler[position % filler.size()];
    }
  }
  return record;
}

// A character of two, three and four bytes at every position of records
// of the shortest length, of one that ends before STATUS, of one that ends
// with it and of a longer one: alone, and with the same character at every
// position before it or after it. So at the first and the last place of
// every column, on both sides of every line break, in STN and STATUS,
// which the row takes out of the record's order, and in the frequency key.
TEST(RowFast, AgreesWithTheReferenceForEveryPlaceOfACharacterOfSeveralBytes) {
  const testing::Presets presets = Presets("9500.0 A 1\r\n");
  StationRecord record;
  for (std::string_view wide : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x93\xBB"}) {
    for (std::size_t length :
         {MinRecordLength, Status.first - 1, Status.first, Status.first + 20}) {
      for (std::size_t at = 1; at <= length; ++at) {
        const std::string records[] = {
            RecordWith(length, wide, at, at),
            RecordWith(length, wide, 1, at),
            RecordWith(length, wide, at, length),
        };
        for (const std::string& text : records) {
          MakeRecord(text, record);
          ASSERT_EQ(record.measure, Measure::Characters);
          ASSERT_EQ(record.length, length);
          EXPECT_EQ(FastRow(record, presets.program), ReferenceRow(record, presets.reference))
              << "length " << length << ", at " << at << ": " << text;
        }
      }
    }
  }
}

// A record measured in bytes, of each length around the place where the
// fast form stops reading a column in whole words and around STATUS, with
// a byte above 127 that is not UTF-8 at either end of it; and the same of
// ASCII alone read in characters.
TEST(RowFast, AgreesWithTheReferenceForRecordsInBytesOfEveryLengthNearTheEnd) {
  const testing::Presets presets = Presets("9500.0 A 1\r\n");
  StationRecord record;
  for (std::size_t length = MinRecordLength; length <= Status.first + 3; ++length) {
    std::string text = RecordWith(length, "x", 0, 0);
    text[FrequencyKeyLength] = '\xE9';
    text.back() = '\xF1';
    MakeRecord(text, record);
    ASSERT_EQ(record.measure, Measure::Bytes);
    EXPECT_EQ(FastRow(record, presets.program), ReferenceRow(record, presets.reference))
        << "length " << length;
    // Without those bytes, read in characters, which are its bytes.
    std::string ascii = RecordWith(length, "x", 0, 0);
    MakeRecord(ascii, record, testing::ReadAs::InCharacters);
    EXPECT_EQ(FastRow(record, presets.program), ReferenceRow(record, presets.reference))
        << "length " << length;
  }
}

}  // namespace
}  // namespace ravo
