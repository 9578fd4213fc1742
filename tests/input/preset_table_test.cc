#include "input/preset_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/memory_io.h"

namespace ravo {
namespace {

using testing::StringSource;

struct Loaded {
  PresetTable table;
  std::optional<Failure> failure;
};

Loaded Load(const std::string& bytes) {
  ItemReader reader(std::make_unique<StringSource>(bytes), 3);
  Loaded loaded;
  try {
    LoadPresetTable(reader, loaded.table);
  } catch (const Failure& failure) {
    loaded.failure = failure;
  }
  return loaded;
}

// What the table finds for `key`, written "key|preset|page".
std::string Found(const PresetTable& table, std::string_view key) {
  auto values = table.LookupPreset(FrequencyKey(key));
  return std::string(key) + "|" + std::string(values.preset) + "|" + std::string(values.page);
}

TEST(LoadPresetTable, Entries) {
  // The entries of each file as "key|preset|page", in file order. A key
  // given twice is found with its first entry.
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {"empty file", "", {}},
      {"only comments", "; a\r\n   ; b\r\n;\r\n", {}},
      {"ten characters gain a space", "9500.0 A 1\r\n", {" 9500.0|A|1"}},
      {"eleven used unchanged", "15100.0 B 2\r\n", {"15100.0|B|2"}},
      {"longer lines not cut", "15100.0 B 2 extra\r\n", {"15100.0|B|2"}},
      {"last line without line end", "9500.0 A 1", {" 9500.0|A|1"}},
      {"last line then end-of-file mark", "9500.0 A 1\x1a", {" 9500.0|A|1"}},
      {"empty line", "\r\n", {"       | | "}},
      {"line of spaces", "      \r\n", {"       | | "}},
      {"indented entry", "    9500.0 A 1\r\n", {" 9500.0|A|1"}},
      {"trailing spaces right-align the rest", "9500.0 A 1   \r\n", {" 9500.0|A|1"}},
      {"short line", "9500.0 A\r\n", {"   9500|0|A"}},
      {"comment holding a comma", "; a, 9500.0 A 1\r\n", {" 9500.0|A|1"}},
      {"codes that are delimiters",
       "9500.0 \" \\\r\n\"9600.0 , ,\"\r\n",
       {" 9500.0|\"|\\", " 9600.0|,|,"}},
      {"commas split an unquoted line",
       "9600.0 , ,\r\n",
       {"     96|0|0", "       | | ", "       | | "}},
      {"quoted item keeps its spaces", "\"9500.0 A  \"\r\n", {" 9500.0|A| "}},
      {"duplicate keys both kept", "9500.0 A 1\r\n9500.0 B 2\r\n", {" 9500.0|A|1", " 9500.0|B|2"}},
      // Saved as UTF-8: an item counts its characters, a code is one.
      {"UTF-8: ten characters gain a space", "6075.0 \xC3\xB1 1\r\n", {" 6075.0|\xC3\xB1|1"}},
      {"UTF-8: codes of three and four bytes",
       "6075.0 \xE2\x82\xAC \xF0\x9F\x93\xBB\r\n",
       {" 6075.0|\xE2\x82\xAC|\xF0\x9F\x93\xBB"}},
      {"UTF-8: eleven characters used unchanged",
       "17595.0 \xC3\xA9 \xC3\xB1\r\n",
       {"17595.0|\xC3\xA9|\xC3\xB1"}},
      // Any other item counts bytes, as in Latin-1.
      {"Latin-1 codes", "6075.0 \xF1 1\r\n", {" 6075.0|\xF1|1"}},
      {"not well-formed UTF-8", "6075.0\xC3\xB1 \xC3\r\n", {" 6075.0|\xB1|\xC3"}},
  };
  for (const auto& c : cases) {
    auto loaded = Load(c.bytes);
    EXPECT_FALSE(loaded.failure) << c.name;
    EXPECT_EQ(loaded.table.size(), c.entries.size()) << c.name;
    for (const auto& entry : c.entries) {
      auto key = std::string_view(entry).substr(0, 7);
      auto first = *std::find_if(c.entries.begin(), c.entries.end(),
                                 [&](const std::string& e) { return e.starts_with(key); });
      EXPECT_EQ(Found(loaded.table, key), first) << c.name;
    }
  }
}

// A key with a character of several bytes is the bytes of its 7
// characters, more than 7 of them: it is found by those bytes and by no
// others, the first entry of such a key counts, and a key of 7 bytes that
// begins as one does is another key.
TEST(LoadPresetTable, KeyOfSeveralBytesIsFoundByItsBytes) {
  const std::string no_break = "\xC2\xA0", feff = "\xEF\xBB\xBF", n_tilde = "\xC3\xB1";
  auto loaded =
      Load("607" + n_tilde + ".0 A 1\r\n" +  // ten characters: a space in front
           no_break + "9500.0 N 2\r\n" +     // 8 bytes of key
           feff + "9500.0 F 3\r\n" +         // U+FEFF inside the file: 9 bytes
           no_break + "9500.0 X 4\r\n" +     // the same key again
           "6075.0 B 5\r\n" + "607" + n_tilde + ". C \xFF\r\n");  // not UTF-8: 7 bytes of key
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.table.size(), 6u);
  struct Case {
    std::string key, preset, page;
  } cases[] = {
      {" 607" + n_tilde + ".0", "A", "1"},
      {no_break + "9500.0", "N", "2"},
      {feff + "9500.0", "F", "3"},
      {" 6075.0", "B", "5"},
      {" 607" + n_tilde + ".", "C", "\xFF"},
      {no_break + "9500.1", "  ", "  "},
      {no_break + "9500.", "  ", "  "},
      {feff + "9500.", "  ", "  "},
      {" 9500.0", "  ", "  "},
  };
  for (const auto& c : cases) {
    const auto& values = loaded.table.LookupPreset(std::string_view(c.key));
    EXPECT_EQ(values.preset, c.preset) << c.key;
    EXPECT_EQ(values.page, c.page) << c.key;
  }
}

TEST(LoadPresetTable, SpacesAfterTheLastLineEnd) {
  auto loaded = Load("9500.0 A 1\r\n   ");
  ASSERT_TRUE(loaded.failure);
  EXPECT_EQ(loaded.failure->message, Message::InputPastEndOfFile);
}

std::string Presets(std::size_t count, const std::string& after = "") {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += "; comment\r\n";
    bytes += std::to_string(10000 + i) + ".0 A 1\r\n";
  }
  return bytes + after;
}

TEST(LoadPresetTable, AtMost200Presets) {
  auto full = Load(Presets(200, "; the end\r\n"));
  EXPECT_FALSE(full.failure);
  EXPECT_EQ(full.table.size(), 200u);
  for (int i = 0; i < 200; ++i) {
    std::string key = std::to_string(10000 + i) + ".0";
    EXPECT_EQ(Found(full.table, key), key + "|A|1");
  }

  for (const auto& after : {std::string(), std::string("\r\n;more\r\n1.0\r\n   ")}) {
    auto over = Load(Presets(201, after));
    ASSERT_TRUE(over.failure);
    EXPECT_EQ(over.failure->message, Message::Stop);
    EXPECT_EQ(over.failure->notice, "*** More than 200 presets - Aborting ***");
  }
  // An empty line counts as an entry.
  auto with_empty = Load(Presets(200) + "\r\n");
  ASSERT_TRUE(with_empty.failure);
  EXPECT_EQ(with_empty.failure->message, Message::Stop);
}

TEST(LookupPreset, FirstEntryWithTheSameBytes) {
  auto loaded = Load("9500.0 A 1\r\n9500.0 B 2\r\n15100.0 C 3\r\n9600.00 D 4\r\n");
  struct Case {
    std::string_view key, preset, page;
  } cases[] = {
      {" 9500.0", "A", "1"},   {"15100.0", "C", "3"},   {" 9600.0", "  ", "  "},
      {"9600.00", "D", "4"},   {"9500.0 ", "  ", "  "}, {" 9500.1", "  ", "  "},
      {"       ", "  ", "  "},
  };
  for (const auto& c : cases) {
    auto values = loaded.table.LookupPreset(FrequencyKey(c.key));
    EXPECT_EQ(values.preset, c.preset) << c.key;
    EXPECT_EQ(values.page, c.page) << c.key;
  }
  EXPECT_EQ(PresetTable().LookupPreset(FrequencyKey(" 9500.0")).preset, "  ");
}

// A full table of keys close to each other, as a list's frequencies are,
// in no order, some of which share the place where a search for them
// starts: every key is found with its own codes, the first entry of a key
// counts, and the keys between them are not found.
TEST(LookupPreset, EveryKeyOfAFullTable) {
  auto frequency = [](int i) { return 2000 + 5 * (i * 37 % 100); };
  auto codes = [](int i) { return std::string{char('A' + i % 26), '|', char('0' + i % 10)}; };
  std::string bytes;
  for (int i = 0; i < 100; ++i) {
    std::string entry = codes(i);
    bytes += std::to_string(frequency(i)) + ".0 " + entry[0] + " " + entry[2] + "\r\n";
  }
  for (int i = 0; i < 100; ++i) bytes += std::to_string(frequency(i)) + ".0 x y\r\n";
  auto loaded = Load(bytes);
  ASSERT_FALSE(loaded.failure);
  EXPECT_EQ(loaded.table.size(), 200u);
  for (int i = 0; i < 100; ++i) {
    std::string key = " " + std::to_string(frequency(i)) + ".0";
    EXPECT_EQ(Found(loaded.table, key), key + "|" + codes(i));
    for (int step = 1; step < 5; ++step) {
      std::string between = " " + std::to_string(frequency(i) + step) + ".0";
      EXPECT_EQ(Found(loaded.table, between), between + "|  |  ");
    }
  }
}

}  // namespace
}  // namespace ravo
