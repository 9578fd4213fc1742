#include "output/load_file_writer.h"

#include <gtest/gtest.h>

#include "support/load_file_rows.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

using testing::Rejoin;
using testing::SinkRecord;
using testing::StringSink;

TEST(LoadFileWriter, WritesFullBlocksAndTheRestAtClose) {
  SinkRecord record;
  LoadFileWriter writer(std::make_unique<StringSink>(record));
  std::string text(1000, 'a');
  // Control-Z, a backslash and a NUL would expose text-mode, escaping or C-string handling.
  text[3] = '\x1a';
  text[4] = '\\';
  text[5] = '\0';
  writer.WriteLine(text);  // no length limit, no byte changed
  writer.WriteLine("");
  EXPECT_EQ(record.writes, std::vector<std::size_t>{512});
  writer.Close();
  EXPECT_EQ(record.bytes, text + "\r\n\r\n");
  EXPECT_EQ(record.writes, (std::vector<std::size_t>{512, 492}));
  EXPECT_TRUE(record.closed);
  writer.Close();
  EXPECT_EQ(record.closes, 1);
}

// Lines that fill whole blocks, or none at all: closing writes no block of
// nothing after them.
TEST(LoadFileWriter, WritesNoEmptyBlockAtClose) {
  for (std::size_t blocks : {0, 1, 2}) {
    SinkRecord record;
    LoadFileWriter writer(std::make_unique<StringSink>(record));
    for (std::size_t i = 0; i < blocks; ++i) writer.WriteLine(std::string(510, 'a'));
    writer.Close();
    EXPECT_EQ(record.writes, std::vector<std::size_t>(blocks, 512)) << blocks;
    EXPECT_TRUE(record.closed);
  }
}

TEST(LoadFileWriter, FailedWriteLosesItsBlockAndClosesTheFile) {
  SinkRecord record;
  LoadFileWriter writer(std::make_unique<StringSink>(record, 2));
  // 510 characters and CR LF fill the first block exactly, so the block lost holds only text of
  // the second line.
  writer.WriteLine(std::string(510, 'a'));
  EXPECT_THROW(writer.WriteLine(std::string(600, 'b')), Failure);
  EXPECT_EQ(record.bytes, std::string(510, 'a') + "\r\n");
  EXPECT_TRUE(record.closed);
  EXPECT_NO_THROW(writer.Close());
  EXPECT_EQ(record.closes, 1);
}

TEST(WriteHeaderRow, SevenLinesOfTheSixtyColumnNames) {
  SinkRecord record;
  LoadFileWriter writer(std::make_unique<StringSink>(record));
  WriteHeaderRow(writer);
  writer.Close();
  EXPECT_EQ(record.bytes.size(), testing::HeaderBytes);
  std::vector<std::size_t> lengths;
  for (std::size_t start = 0; start < record.bytes.size();) {
    std::size_t end = record.bytes.find("\r\n", start);
    lengths.push_back(end - start);
    start = end + 2;
  }
  // The sum is 465; less the six backslashes that continue a line, it is the 459 characters of the
  // rejoined row.
  EXPECT_EQ(lengths, (std::vector<std::size_t>{72, 72, 67, 72, 72, 72, 38}));
  EXPECT_EQ(record.bytes.substr(0, 73),
            "\"FREQ\",\"STATION\",\"UTC\",\"DAYS\",\"LANGUAGE\",\"GRAPHIC\",\"TARGET\","
            "\"LOCATION\",\\\r");

  std::string expected =
      "\"FREQ\",\"STATION\",\"UTC\",\"DAYS\",\"LANGUAGE\",\"GRAPHIC\",\"TARGET\",\"LOCATION\","
      "\"POWER\",\"AZI\",\"REMARKS\",\"STATUS\",\"MOD\",\"NA\",\"CA\",\"SA\",\"EU\",\"AF\","
      "\"ME\",\"AS\",\"AU\",\"PA\",\"CIRAF\",\"ADM\",\"COUNTRY\",\"LONGI\",\"LATI\","
      "\"REGION\",\"STN\",\"P\",\"PROGRAMME\",\"PRESET\",\"PAGE\"";
  // The 33 names above, 25 hours and the last two make 60.
  for (int hour = 0; hour <= 24; ++hour) {
    char name[16];
    std::snprintf(name, sizeof name, ",\"HR %02d\"", hour);
    expected += name;
  }
  expected += ",\"METER BAND\",\"QSL\"";
  EXPECT_EQ(Rejoin(record.bytes), std::vector<std::string>{expected});
  EXPECT_EQ(expected.size(), 459u);
}

// The load file may be neither the open station list nor PRESETS.TXT, under
// whatever name, also when the name is given to one of them after it was
// checked and before it is opened (`renamed_to`): it is refused before it is
// emptied, and only a file that is neither is emptied.
TEST(OpenLoadFile, RefusesAFileThatTheRunReads) {
  struct Case {
    const char* name;
    const char* list;            // the station list's name
    const char* load_file_link;  // another name of the load file, if any
    const char* renamed_to;      // the file VUVORUZ.OUT names once opened
    const char* refusal;         // the report's location; nothing: accepted
  } cases[] = {
      {"another file", "list", nullptr, nullptr, nullptr},
      {"the list under its own name", "VUVORUZ.OUT", nullptr, nullptr, "3010:0008"},
      {"the list under another name", "./VUVORUZ.OUT", "./VUVORUZ.OUT", nullptr, "3010:0008"},
      {"PRESETS.TXT", "list", "PRESETS.TXT", nullptr, "3010:0008"},
      {"renamed to the list", "list", nullptr, "list", "3010:0008"},
      {"renamed to PRESETS.TXT", "list", nullptr, "PRESETS.TXT", "2010:0453"},
      {"renamed to another file", "list", nullptr, "other", nullptr},
  };
  for (const auto& c : cases) {
    testing::MemoryFiles files;
    files.Put("VUVORUZ.OUT", "old");
    files.Put("list", "the list");
    files.Put("PRESETS.TXT", "presets");
    files.Put("other", "other");
    if (c.load_file_link) files.Link(c.load_file_link, "VUVORUZ.OUT");
    ItemReader list = OpenForReading(files, c.list, 1);
    if (c.renamed_to) files.before_open = [&] { files.Link("VUVORUZ.OUT", c.renamed_to); };
    const std::string load_file = c.renamed_to ? c.renamed_to : "VUVORUZ.OUT";
    try {
      LoadFileWriter writer = OpenLoadFile(files, list.Id(), c.list);
      EXPECT_FALSE(c.refusal) << c.name;
      // Taken, and left as it is until the run empties it.
      EXPECT_FALSE(files.sink.emptied) << c.name;
      EXPECT_EQ(files.Get(load_file), c.renamed_to ? "other" : "old") << c.name;
      writer.Empty();
      EXPECT_TRUE(files.sink.emptied) << c.name;
      EXPECT_EQ(files.Get(load_file), "") << c.name;
      EXPECT_EQ(writer.Id(), files.IdOf(load_file)) << c.name;
    } catch (const Failure& failure) {
      ASSERT_TRUE(c.refusal) << c.name;
      EXPECT_EQ(Report(failure).text(),
                std::string("File already open in module RAVO     at address ") + c.refusal)
          << c.name;
      EXPECT_FALSE(files.sink.emptied) << c.name;
      // Opened and found to be an input, it is closed untouched.
      EXPECT_EQ(files.sink.closed, c.renamed_to != nullptr) << c.name;
    }
    // The inputs keep their bytes.
    EXPECT_EQ(files.Get(c.list), std::string(c.list) == "list" ? "the list" : "old") << c.name;
    const bool presets_linked = c.load_file_link && std::string(c.load_file_link) == "PRESETS.TXT";
    EXPECT_EQ(files.Get("PRESETS.TXT"), presets_linked ? "old" : "presets") << c.name;
  }
}

// VUVORUZ.OUT a link to an input's name that names no file: opening it
// would create the input's file. It is refused and nothing is made: a
// missing PRESETS.TXT as missing, the list's name, gone since the list was
// opened, as the list.
TEST(OpenLoadFile, LinkToAMissingInputCreatesNothing) {
  struct Case {
    const char* target;  // the name VUVORUZ.OUT links to
    const char* report;
  } cases[] = {
      {"PRESETS.TXT", "File not found in module RAVO     at address 2010:0013"},
      {"list", "File already open in module RAVO     at address 3010:0008"},
  };
  for (const auto& c : cases) {
    testing::MemoryFiles files;
    files.Put("list", "the list");
    files.Put("PRESETS.TXT", "presets");
    ItemReader list = OpenForReading(files, "list", 1);
    files.Remove(c.target);
    files.Link("VUVORUZ.OUT", c.target);
    try {
      OpenLoadFile(files, list.Id(), "list");
      ADD_FAILURE() << c.target;
    } catch (const Failure& failure) {
      EXPECT_EQ(Report(failure).text(), c.report) << c.target;
    }
    EXPECT_FALSE(files.Has(c.target)) << c.target;
    EXPECT_TRUE(files.sink.writes.empty() && !files.sink.emptied) << c.target;
  }
}

}  // namespace
}  // namespace ravo
