// Station lists saved as UTF-8. A list in Latin-1 and the same list in
// UTF-8 (its twin) convert alike: the UTF-8 run gives the Latin-1 run's
// load file in UTF-8, the same console output and the same exit status,
// since a record in UTF-8 counts its characters where the other counts
// bytes. The twins here have ASCII frequencies and presets, and no record
// of the Latin-1 list is well-formed UTF-8 by accident.
#include <gtest/gtest.h>

#include <map>

#include "reference/reference.h"
#include "support/load_file_rows.h"
#include "support/process.h"
#include "support/reference_files.h"
#include "support/utf8.h"

namespace ravo::testing {
namespace {

const std::string Examples = RAVO_EXAMPLES;

std::vector<std::string> SampleLines() {
  std::vector<std::string> lines;
  std::string list = ReadFile(Examples + "/ilgsteng.txt");
  for (std::size_t start = 0; start < list.size();) {
    std::size_t end = list.find("\r\n", start);
    lines.push_back(list.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string list;
  for (const auto& line : lines) list += line + "\r\n";
  return list;
}

// `text` put into `line` at column `first`, counted from 1.
std::string WithColumns(std::string line, std::size_t first, std::string_view text) {
  line.replace(first - 1, text.size(), text);
  return line;
}

// 3000 entries: the sample's, with accented station names, languages,
// transmitter sites and regions in the columns where they belong.
std::string GeneratedList() {
  const char* stations[] = {
      "R\xe1"
      "dio Aurora",
      "Voix de la C\xf4te",
      "Radio \xd1"
      "and\xfa",
      "H\xf6rfunk S\xfc"
      "d",
      "R\xe1"
      "dio Timb\xf3",
      "\xc9missions V\xe9rit\xe9",
      "R. Monta\xf1"
      "a Azul"};
  const char* languages[] = {"Portugu\xeas",
                             ("Fran\xe7"
                              "ais"),
                             "Espa\xf1ol", "Catal\xe0", "Guaran\xed"};
  const char* sites[] = {"S\xe3o Bento", "\xd8stfold", "\xc5land", "M\xe1laga",
                         ("K\xf8"
                          "ge")};
  const char* regions[] = {"Pen\xednsula Ib\xe9rica", "Am\xe9rica do Sul", "Sc\xe1ndinavia"};
  auto padded = [](std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  };
  auto lines = SampleLines();
  std::string list;
  for (int i = 0; i < 3000; ++i) {
    std::string line = lines[i % lines.size()];
    line = WithColumns(line, 8, padded(stations[i % 7], 22));
    line = WithColumns(line, 46, padded(languages[i % 5], 17));
    line = WithColumns(line, 120, padded(sites[i % 5], 25));
    line = WithColumns(line, 256, padded(regions[i % 3], 20));
    list += line + "\r\n";
  }
  return list;
}

struct Conversion {
  Outcome outcome;
  std::string load_file;
};

Conversion Convert(const std::string& list, const std::string& presets) {
  TempFolder folder;
  folder.Put("ilgsteng.txt", list);
  folder.Put("PRESETS.TXT", presets);
  Conversion run{RunProgram(folder.path(), "\r\n"), ""};
  run.load_file = folder.Get("VUVORUZ.OUT");
  // Every run writes the reference's load file.
  reference::Conversion expected = reference::Convert(list, presets);
  EXPECT_EQ(LoadFilesDiffer(run.load_file, expected.load_file), "");
  EXPECT_EQ(run.outcome.status, expected.failure ? 1 : 0);
  EXPECT_EQ(ReportsDiffer(run.outcome.output, expected), "");
  return run;
}

TEST(Utf8List, ConvertsAsItsLatin1Twin) {
  const std::string presets = ReadFile(Examples + "/PRESETS.TXT");
  auto lines = SampleLines();
  // Characters of more bytes than Latin-1 gives: the currency sign stands
  // for a radio (4 bytes), the yen sign for the euro sign (3 bytes).
  const std::map<unsigned char, char32_t> wider = {{0xA4, U'\U0001F4FB'}, {0xA5, U'\u20AC'}};
  struct Twin {
    const char* name;
    std::string list;
    std::map<unsigned char, char32_t> instead = {};
  } twins[] = {
      {"the sample", Joined(lines)},
      // LANGUAGE is divided after its 12th character, LOCATION after its 1st.
      {"accents where lines divide a value",
       Joined({WithColumns(lines[0], 57, "\xe9\xf1"), WithColumns(lines[1], 120, "\xd8"),
               WithColumns(WithColumns(lines[2], 56, "\xe7\xe7\xe7"), 120, "\xc5\xe5")})},
      {"accents in the hour graphic",
       Joined({WithColumns(lines[0], 64, "\xe9."), WithColumns(lines[1], 110, ".\xf1"),
               WithColumns(lines[2], 64, std::string(48, '\xb7'))})},
      // 279 characters: the next line is joined to it, in both.
      {"a line of 279 characters with accents", Joined({WithColumns(lines[0].substr(0, 279), 8,
                                                                    "R\xe1"
                                                                    "dio \xc9t\xe9"),
                                                        lines[1]})},
      {"characters of three and four bytes",
       Joined({WithColumns(WithColumns(lines[0], 8, "\xa4 Radio \xa5"), 70, "\xa4\xa5"),
               WithColumns(lines[1], 297, "\xa4"), WithColumns(lines[2], 46, "Franc\xa4\xa5\xa4")}),
       wider},
      {"3000 entries with accented names", GeneratedList()},
      // More characters of two bytes than a record notes: all it needs.
      {"a record accented from its 8th to its 400th character",
       Joined({WithColumns(lines[0], 8, std::string(393, '\xe9')), lines[1]})},
  };
  for (const auto& twin : twins) {
    Conversion latin1 = Convert(twin.list, presets);
    Conversion utf8 =
        Convert(Latin1ToUtf8(twin.list, twin.instead), Latin1ToUtf8(presets, twin.instead));
    EXPECT_EQ(latin1.outcome.status, 0) << twin.name;
    EXPECT_EQ(utf8.outcome.status, latin1.outcome.status) << twin.name;
    EXPECT_EQ(utf8.outcome.output, latin1.outcome.output) << twin.name;
    EXPECT_EQ(utf8.load_file, Latin1ToUtf8(latin1.load_file, twin.instead)) << twin.name;
  }
}

// Every byte above 127 as '?', which is a mark in the graphic and sorts
// above the digits as they do.
std::string Masked(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) > 127) c = '?';
  return text;
}

// A record that is not well-formed UTF-8 throughout is measured in bytes,
// as one in ASCII: its load file, masked, is that of the masked list.
// PRESETS.TXT saved as UTF-8 converts as its Latin-1 original: its items
// count characters, and codes of two, three and four bytes are written as
// they are, beside a station list in UTF-8 or not.
TEST(Utf8List, PresetFileInUtf8ConvertsAsItsLatin1Twin) {
  const std::string presets =
      "6075.0 \xe9 \xf1\r\n"  // ten characters: right-aligned
      "17595.0 \xa4 \xa5\r\n"
      "; \xc9t\xe9\r\n"
      "13695.0 C 2\r\n";
  const std::map<unsigned char, char32_t> wider = {{0xA4, U'\U0001F4FB'}, {0xA5, U'\u20AC'}};
  const std::string list = Joined(SampleLines());
  Conversion latin1 = Convert(list, presets);
  ASSERT_EQ(latin1.outcome.status, 0);
  auto rows = Rejoin(latin1.load_file);
  ASSERT_GT(rows.size(), 3u);
  EXPECT_EQ(Values(rows[1])[31], "\xe9");
  EXPECT_EQ(Values(rows[2])[32], "\xa5");
  Conversion utf8 = Convert(Latin1ToUtf8(list, wider), Latin1ToUtf8(presets, wider));
  EXPECT_EQ(utf8.outcome.status, 0);
  EXPECT_EQ(utf8.outcome.output, latin1.outcome.output);
  EXPECT_EQ(utf8.load_file, Latin1ToUtf8(latin1.load_file, wider));
  // The codes of a preset file in UTF-8 beside a list that is not.
  auto twin_rows = Rejoin(Convert(list, Latin1ToUtf8(presets, wider)).load_file);
  EXPECT_EQ(Values(twin_rows[1])[31], "\xc3\xa9");
  EXPECT_EQ(Values(twin_rows[1])[32], "\xc3\xb1");
  EXPECT_EQ(Values(twin_rows[2])[31], "\xf0\x9f\x93\xbb");
  EXPECT_EQ(Values(twin_rows[2])[32], "\xe2\x82\xac");
}

TEST(Utf8List, RecordsNotInUtf8AreMeasuredInBytes) {
  auto lines = SampleLines();
  struct Case {
    const char* name;
    std::string list;
  } cases[] = {
      {"UTF-8 beside a lone Latin-1 byte", Joined({WithColumns(lines[0], 8,
                                                               "Monta\xc3\xb1"
                                                               "a \xf1")})},
      {"an overlong sequence", Joined({WithColumns(lines[0], 8, "Caf\xc3\xa9 \xc0\xaf")})},
      {"a surrogate", Joined({WithColumns(lines[0], 8, "Caf\xc3\xa9 \xed\xa0\x80")})},
      {"a cut-off sequence", Joined({WithColumns(lines[0], 8, "Caf\xc3\xa9 \xe2\x82 x")})},
      {"a sequence cut off by the end of the record", Joined({lines[0] + "\xc3\xa9\xc3"})},
  };
  const std::string presets = ReadFile(Examples + "/PRESETS.TXT");
  for (const auto& c : cases) {
    Conversion run = Convert(c.list, presets);
    Conversion masked = Convert(Masked(c.list), presets);
    EXPECT_EQ(run.outcome.status, 0) << c.name;
    EXPECT_EQ(Masked(run.load_file), masked.load_file) << c.name;
  }
}

// Each record is measured by itself: a record in UTF-8 next to one in
// Latin-1 converts as it does alone, and so does the other.
TEST(Utf8List, EachRecordByItsOwnMeasure) {
  auto lines = SampleLines();
  const std::string presets = ReadFile(Examples + "/PRESETS.TXT");
  std::string accented = WithColumns(lines[0], 8,
                                     "Monta\xf1"
                                     "a R\xe1"
                                     "dio");
  std::string latin1 = WithColumns(lines[1], 8,
                                   "Monta\xf1"
                                   "a R\xe1"
                                   "dio");
  Conversion first = Convert(Joined({accented}), presets);
  Conversion second = Convert(Joined({latin1}), presets);
  Conversion both = Convert(Latin1ToUtf8(Joined({accented})) + Joined({latin1}), presets);
  const std::size_t header = 479;
  EXPECT_EQ(both.load_file, Latin1ToUtf8(first.load_file) + second.load_file.substr(header));
}

// A list and a PRESETS.TXT in UTF-8 whose frequency columns hold a
// no-break space or a U+FEFF before the frequency: each record finds the
// preset of the same characters, and the plain key its own.
TEST(Utf8List, KeyWithACharacterOfSeveralBytesFindsItsPreset) {
  auto lines = SampleLines();
  auto keyed = [&](std::size_t line, std::string_view key) {
    std::string utf8 = Latin1ToUtf8(lines[line]);
    return utf8.replace(0, 7, key);  // the sample's keys are 7 bytes
  };
  const std::string no_break = "\xC2\xA0" + std::string("9500.0");
  const std::string feff = "\xEF\xBB\xBF" + std::string("9500.0");
  const std::string list = Joined({keyed(0, no_break), keyed(1, feff), keyed(2, " 9500.0")});
  const std::string presets = "; keys of the same characters\r\n" + no_break + " N 1\r\n" + feff +
                              " F 2\r\n 9500.0 P 3\r\n";
  Conversion run = Convert(list, presets);
  ASSERT_EQ(run.outcome.status, 0);
  auto rows = Rejoin(run.load_file);
  ASSERT_EQ(rows.size(), 4u);
  const std::string expected[][3] = {{no_break, "N", "1"}, {feff, "F", "2"}, {" 9500.0", "P", "3"}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    auto values = Values(rows[i + 1]);
    ASSERT_EQ(values.size(), 60u);
    EXPECT_EQ(values[0], expected[i][0]);
    EXPECT_EQ(values[31], expected[i][1]) << expected[i][0];
    EXPECT_EQ(values[32], expected[i][2]) << expected[i][0];
  }
}

}  // namespace
}  // namespace ravo::testing
