#include "input/station_record.h"

#include <gtest/gtest.h>

#include "reference/reference.h"
#include "support/memory_io.h"
#include "support/reference_check.h"

namespace ravo {
namespace {

using testing::StringSource;

// The records of a station list, read as the run does, and the message
// that stopped it, if one did.
struct Records {
  std::vector<std::string> records;
  std::vector<Measure> measures;
  std::optional<Message> failure;
};

Records AssembleAll(const std::string& bytes) {
  ItemReader reader(std::make_unique<StringSource>(bytes), 1);
  Records result;
  StationRecord record;
  try {
    while (!reader.AtEnd()) {
      AssembleStationRecord(reader, record);
      result.records.emplace_back(record.text);
      result.measures.push_back(record.measure);
    }
  } catch (const Failure& failure) {
    result.failure = failure.message;
  }
  return result;
}

std::string Filled(std::string start, std::size_t length, char fill = 'x') {
  start.resize(length, fill);
  return start;
}

TEST(AssembleStationRecord, LineOfAtLeast280IsOneRecord) {
  std::string line = Filled(" 9500.0 Station", 280);
  std::string longer = Filled("15100.0 Station", 300, 'y');
  auto result = AssembleAll(line + "\r\n" + longer + "\r\n");
  EXPECT_EQ(result.records, (std::vector<std::string>{line, longer}));
  EXPECT_FALSE(result.failure);
}

TEST(AssembleStationRecord, AlignsTheFrequencyOfTheFirstItem) {
  auto result = AssembleAll(Filled("6000.0 A", 290) + "\r\n" + Filled("1.2.3 B", 290) + "\r\n");
  ASSERT_EQ(result.records.size(), 2u);
  EXPECT_EQ(result.records[0], Filled(" 6000.0 A", 291));
  EXPECT_EQ(result.records[1], Filled("    1.2.3 B", 294));
}

// The spaces go in front of the first item wherever the reader has left
// it: in its window (an unquoted item, at the start of the list or after
// a record), or copied out (a quoted item, one that holds a NUL byte, or
// one longer than the window holds); the record is the same.
TEST(AssembleStationRecord, AlignsTheFirstItemWhereverItLies) {
  const std::string record = Filled(" 6000.0 A", 291);
  const std::string line = record.substr(1);
  const std::string before = Filled(" 9500.0", 280) + "\r\n";
  struct Case {
    const char* name;
    std::string list;
    std::string record;
  } cases[] = {
      {"in the window, at the start", line + "\r\n", record},
      {"in the window, after a record", before + line + "\r\n", record},
      {"five spaces, in the window", before + Filled(".5 C", 290) + "\r\n",
       "     " + Filled(".5 C", 290)},
      {"in the window, after a comma", before.substr(0, 280) + "," + line + "\r\n", record},
      {"quoted, at the start", "\"" + line + "\"\r\n", record},
      {"quoted, after a record", before + "\"" + line + "\"\r\n", record},
      {"holding a NUL byte", before + "60\0" + line.substr(2) + "\r\n", record},
      {"quoted, in UTF-8", before + "\"" + line + "\xC3\xB1\"\r\n", record + "\xC3\xB1"},
      {"longer than the window holds", before + Filled("1.5 B", 20000) + "\r\n",
       "    " + Filled("1.5 B", 20000)},
  };
  for (const auto& c : cases) {
    auto result = AssembleAll(c.list);
    ASSERT_FALSE(result.failure) << c.name;
    EXPECT_EQ(result.records.back(), c.record) << c.name;
  }
}

TEST(AssembleStationRecord, JoinsShortLinesWithOneSpace) {
  std::string first = Filled(" 9500.0", 200);
  std::string second = Filled("z", 150, 'z');
  auto result = AssembleAll(first + "   \r\n    " + second + "\r\n");
  EXPECT_EQ(result.records, std::vector<std::string>{first + " " + second});
  EXPECT_EQ(result.records[0].size(), 351u);
}

TEST(AssembleStationRecord, TheJoiningSpaceCountsTowardsTheLength) {
  // 278 characters, a space and "b" make 280: the record ends there.
  std::string first = Filled(" 9500.0", 278);
  std::string next = Filled("", 300, 'c');
  auto result = AssembleAll(first + "\r\nb\r\n" + next + "\r\n");
  EXPECT_EQ(result.records, (std::vector<std::string>{first + " b", next}));
}

TEST(AssembleStationRecord, CommasBecomeTheJoiningSpace) {
  std::string tail = Filled("", 280);
  for (std::string line : {" 9500.0 A, B", " 9500.0 A,B", " 9500.0 A  ,  B", " 9500.0 A,\tB"}) {
    EXPECT_EQ(AssembleAll(line + tail + "\r\n").records,
              std::vector<std::string>{" 9500.0 A B" + tail})
        << line;
  }
}

TEST(AssembleStationRecord, NextRecordStartsWithTheRestOfTheLine) {
  std::string first = Filled(" 9500.0", 280);
  std::string second = Filled("11700.0", 280, 'y');
  auto result = AssembleAll(first + "," + second + "\r\n");
  EXPECT_EQ(result.records, (std::vector<std::string>{first, second}));
}

TEST(AssembleStationRecord, EmptyLineBeforeARecord) {
  std::string line = Filled("9500.0", 285);
  auto result = AssembleAll("\r\n" + line + "\r\n");
  EXPECT_EQ(result.records, std::vector<std::string>{" " + line});
}

TEST(AssembleStationRecord, ReplacesDoubleQuotesAndBackslashes) {
  std::string line = Filled(" 9500.0 a\\b \"q\" \"", 279) + "\\";
  auto result = AssembleAll(line + "\r\n");
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(result.records[0], Filled(" 9500.0 a-b 'q' '", 279) + "-");
}

TEST(AssembleStationRecord, ReplacesAfterAByteAbove127) {
  // Latin-1 and UTF-8: the quote and the backslash follow the é.
  for (std::string e : {"\xE9", "\xC3\xA9"}) {
    std::string line = Filled(" 9500.0 caf" + e + " \"x\\y\"", 290);
    auto result = AssembleAll(line + "\r\n");
    EXPECT_EQ(result.records, std::vector<std::string>{Filled(" 9500.0 caf" + e + " 'x-y'", 290)})
        << e.size();
  }
}

TEST(AssembleStationRecord, ReplacesInEveryItemOfTheRecord) {
  // Quotes and backslashes after a comma and on a joined line are replaced
  // as well as those of the first item.
  std::string first = Filled(" 9500.0 a\\", 150);
  std::string joined = Filled("j\"k\\", 140, 'y');
  auto result = AssembleAll(first + ", b\"\\c,\t\\d\r\n" + joined + "\"\r\n");
  ASSERT_EQ(result.records.size(), 1u);
  EXPECT_EQ(result.records[0],
            Filled(" 9500.0 a-", 150) + " b'-c -d " + Filled("j'k-", 140, 'y') + "'");
  // In a quoted item, and in one whose quote follows a tab; each alone.
  for (std::string item : {"\"q\\\"", "\t\"q\\\"x"}) {
    auto quoted =
        AssembleAll(Filled(" 9500.0", 150) + "," + item + "\r\n" + Filled("z", 140, 'z') + "\r\n");
    ASSERT_EQ(quoted.records.size(), 1u);
    EXPECT_EQ(quoted.records[0], Filled(" 9500.0", 150) + " q- " + Filled("z", 140, 'z')) << item;
  }
}

TEST(AssembleStationRecord, QuotedItemKeepsItsLineEnds) {
  std::string tail = Filled("", 280);
  auto result = AssembleAll(" 9500.0, \"a,\r\nb\"" + tail + "\r\n");
  EXPECT_EQ(result.records, (std::vector<std::string>{" 9500.0 a,\r\nb " + tail}));
}

TEST(AssembleStationRecord, ListThatEndsInsideARecord) {
  std::string line = Filled(" 9500.0", 280);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"short last line", line + "\r\n" + Filled(" 6000.0", 100) + "\r\n"},
      {"extra empty line", line + "\r\n\r\n"},
      {"spaces after the last line end", line + "\r\n   "},
  };
  for (const auto& c : cases) {
    auto result = AssembleAll(c.bytes);
    EXPECT_EQ(result.records, std::vector<std::string>{line}) << c.name;
    EXPECT_EQ(result.failure, Message::InputPastEndOfFile) << c.name;
  }
  // The end-of-file mark right after the last record is a clean end.
  EXPECT_FALSE(AssembleAll(line + "\r\n\x1a\r\n").failure);
}

TEST(AssembleStationRecord, RecordPastTheTextLimitIsIllegal) {
  // 279 characters, the joining space and 32487 more make 32767, the
  // longest text; one more is too long.
  std::string short_line = Filled(" 9500.0", 279) + "\r\n";
  EXPECT_EQ(AssembleAll(short_line + Filled("", 32487) + "\r\n").records.at(0).size(), 32767u);
  EXPECT_EQ(AssembleAll(short_line + Filled("", 32488) + "\r\n").failure,
            Message::IllegalFunctionCall);
  // Alignment may push a first item over the limit too.
  EXPECT_EQ(AssembleAll(Filled(".", 32767) + "\r\n").failure, Message::IllegalFunctionCall);
  EXPECT_EQ(AssembleAll(Filled("1234.", 32766) + "\r\n").records.at(0).size(), 32767u);
}

TEST(AssembleStationRecord, FrequencyKey) {
  for (auto [first, key] : {std::pair{"9500.0", " 9500.0"}, std::pair{"25670.0", "25670.0"},
                            std::pair{"6.0", "    6.0"}, std::pair{"9500", "9500 xx"}}) {
    auto result = AssembleAll(Filled(std::string(first) + " ", 285) + "\r\n");
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].substr(0, 7), key) << first;
  }
}

// A record in UTF-8 counts its characters: it is complete at 280 of them,
// and its frequency is aligned by the characters of its first item.
TEST(AssembleStationRecord, RecordInUtf8CountsCharacters) {
  const std::string enye = "\xC3\xB1";  // one character, two bytes
  // 279 characters, 289 bytes: not yet complete; the next line joins it.
  std::string line = " 9500.0 Monta" + enye + "a";
  for (int i = 0; i < 9; ++i) line += enye;
  line = Filled(line, 289);
  auto joined = AssembleAll(line + "\r\nnext\r\n");
  EXPECT_EQ(joined.records, std::vector<std::string>{line + " next"});
  EXPECT_EQ(joined.measures, std::vector<Measure>{Measure::Characters});
  // The same line with a Latin-1 byte in it is measured in bytes: 290 of
  // them make a record by itself.
  std::string latin1 = line + "\xF1";
  auto alone = AssembleAll(latin1 + "\r\n");
  EXPECT_EQ(alone.records, std::vector<std::string>{latin1});
  EXPECT_EQ(alone.measures, std::vector<Measure>{Measure::Bytes});
  // The full stop is the second character of the first item: four spaces.
  auto aligned = AssembleAll(Filled(enye + ".5 x", 290) + "\r\n");
  EXPECT_EQ(aligned.records, std::vector<std::string>{"    " + Filled(enye + ".5 x", 290)});
  // A record that is measured in bytes while it is joined, and in
  // characters at its end, is not: a piece that is not UTF-8 stays in it.
  auto mixed = AssembleAll(Filled(" 9500.0 \xF1", 100) + "\r\n" + Filled(enye, 200) + "\r\n");
  EXPECT_EQ(mixed.measures, std::vector<Measure>{Measure::Bytes});
}

// The records of a list as the program assembles them and as the
// reference does, each record with its measure, and the failure's report.
struct Assembled {
  std::vector<std::string> records;
  std::vector<bool> in_characters;
  std::optional<std::string> failure;
  friend bool operator==(const Assembled&, const Assembled&) = default;
};

Assembled ProgramRecords(const std::string& bytes) {
  ItemReader reader(std::make_unique<StringSource>(bytes), 1);
  Assembled result;
  StationRecord record;
  try {
    while (!reader.AtEnd()) {
      AssembleStationRecord(reader, record);
      result.records.emplace_back(record.text);
      result.in_characters.push_back(record.measure == Measure::Characters);
    }
  } catch (const Failure& failure) {
    result.failure = std::string(Report(failure).text());
  }
  return result;
}

Assembled ReferenceRecords(const std::string& bytes) {
  reference::ItemReader reader(bytes, reference::StationListFile);
  Assembled result;
  try {
    while (!reader.AtEnd()) {
      result.records.push_back(reference::AssembleStationRecord(reader));
      result.in_characters.push_back(reference::MeasureOf(result.records.back()) ==
                                     reference::Measure::Characters);
    }
  } catch (const reference::Failure& failure) {
    result.failure = testing::ReportOf(failure);
  }
  return result;
}

// The records of lists that put the assembly's ways to the test, as the
// reference assembles them: first items aligned in the reader's window and
// copied out of it, double quotes and backslashes in every item of a
// record, records of exactly 280 characters in bytes and in UTF-8, and
// items that push a record past the text limit.
TEST(AssembleStationRecord, AsTheReference) {
  const std::string enye = "\xC3\xB1";
  const std::string before = Filled(" 9500.0", 280) + "\r\n";
  const std::string illegal = "Illegal function call in module RAVO     at address 2020:0050";
  const struct {
    const char* name;
    std::string list;
    std::optional<std::string> failure = std::nullopt;
  } cases[] = {
      {"aligned in the window", Filled("6000.0 A", 290) + "\r\n"},
      {"aligned in the window after a record", before + Filled(".5 A", 290) + "\r\n"},
      {"aligned, copied out of a quoted item", before + "\"" + Filled("15.5 Q", 290) + "\"\r\n"},
      {"aligned, copied out past a NUL",
       before + std::string("95\0", 3) + Filled("0.0", 290) + "\r\n"},
      {"aligned and joined", Filled("6000.0 A", 100) + "\r\n" + Filled("b", 200) + "\r\n"},
      {"quotes and backslashes in every item", Filled("6000.0 \"a\\", 100) + "\r\n" +
                                                   Filled("\\b\"", 100) + ",\"c\\\"" +
                                                   Filled(" d\"\\", 100) + "\r\n"},
      {"a quote and a backslash at a record's end",
       Filled("9500.0", 150) + "\r\n" + Filled("x", 128) + "\"\\\r\n"},
      {"a quote ending the item that completes a record",
       Filled("9500.0", 277) + "\r\n\"a\\\"\r\n"},
      {"exactly 280 bytes", Filled(" 9500.0", 280) + "\r\n" + Filled("15100.0", 280) + "\r\n"},
      {"exactly 280 characters in UTF-8", Filled(" 9500.0 " + enye + enye, 282) + "\r\n"},
      {"279 characters in UTF-8, joined", Filled(" 9500.0 " + enye + enye, 281) + "\r\nz\r\n"},
      {"280 bytes of UTF-8, joined", Filled(" 9500.0 " + enye, 280) + "\r\nz\r\n"},
      // Bytes above 127 that are not UTF-8: the record is measured in bytes,
      // and is complete by itself; in characters it would take the next line.
      {"a surrogate", Filled(" 9500.0 \xED\xA0\x80" + enye, 281) + "\r\n" + before},
      {"an overlong character", Filled(" 9500.0 \xC1\xBF" + enye, 281) + "\r\n" + before},
      {"a character above U+10FFFF", Filled(" 9500.0 \xF4\x90\x80\x80", 281) + "\r\n" + before},
      {"a lone lead byte after a character of two",
       Filled(" 9500.0 " + enye + "\xC3x", 281) + "\r\n" + before},
      {"a sequence cut short at the record's end",
       Filled(" 9500.0 " + enye, 281) + "\xE2\x82\r\n" + before},
      {"exactly 280 joined", Filled(" 9500.0", 139) + "," + Filled("y", 140) + "\r\n"},
      {"an item that pushes the record past the text limit",
       Filled(" 9500.0", 100) + "\r\n" + std::string(MaxTextLength - 100, 'z') + "\r\n", illegal},
      {"an item that fills the record to the text limit",
       Filled(" 9500.0", 100) + "\r\n" + std::string(MaxTextLength - 101, 'z') + "\r\n"},
      {"alignment that pushes the first item past the text limit",
       Filled("9500.0", MaxTextLength) + "\r\n", illegal},
      {"the list ends inside a record", before + "short\r\n",
       "Input past end of file in module RAVO     at address 2010:0231"},
  };
  for (const auto& c : cases) {
    const Assembled expected = ReferenceRecords(c.list);
    EXPECT_EQ(expected.failure, c.failure) << c.name;
    EXPECT_EQ(ProgramRecords(c.list), expected) << c.name;
  }
}

}  // namespace
}  // namespace ravo
