// The golden load file of the sample, proven from the sample itself: every
// value of every row worked out here from the columns of the station list
// and the lines of the preset file, by the rules of the load file, without
// the program's own code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/load_file_rows.h"
#include "support/process.h"

namespace ravo::testing {
namespace {

const std::string Examples = RAVO_EXAMPLES;
const std::string Fixtures = RAVO_FIXTURES;

std::vector<std::string> Lines(const std::string& text) { return PhysicalLines(text); }

std::string Trimmed(std::string text) {
  text.erase(0, text.find_first_not_of(' '));
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Columns counted from 1; a cut past the end of the entry is short.
std::string Columns(const std::string& entry, std::size_t first, std::size_t last) {
  if (first > entry.size()) return "";
  return entry.substr(first - 1, last - first + 1);
}

// The presets: lines that do not begin with ';', right-aligned on 11
// characters; the key is characters 1 to 7, the codes characters 9 and 11;
// the first line of a key counts.
std::pair<std::string, std::string> Preset(const std::string& presets, const std::string& key) {
  for (std::string line : Lines(presets)) {
    line = Trimmed(line);
    if (line.starts_with(';')) continue;
    if (line.size() < 11) line.insert(0, 11 - line.size(), ' ');
    if (line.substr(0, 7) == key) return {line.substr(8, 1), line.substr(10, 1)};
  }
  return {"  ", "  "};
}

// The short-wave bands in kHz; where two hold a frequency the later one
// names it.
std::string Band(const std::string& key) {
  const struct {
    double low, high;
    const char* metres;
  } bands[] = {
      {1800, 2000, "160"},  {2300, 2495, "120"},  {3200, 3400, "90"},   {3500, 4000, "80"},
      {3900, 4000, "75"},   {4750, 5060, "60"},   {5950, 6200, "49"},   {7000, 7300, "40"},
      {9500, 9900, "31"},   {10100, 10150, "30"}, {11650, 12050, "25"}, {13600, 13800, "21"},
      {14000, 14235, "20"}, {15100, 15600, "19"}, {18068, 18168, "17"}, {17550, 17900, "16"},
      {21000, 21450, "15"}, {21450, 21850, "13"}, {24890, 24990, "12"}, {25670, 26100, "11"},
      {28000, 29700, "10"},
  };
  double khz = std::strtod(key.c_str(), nullptr);
  std::string band;
  for (const auto& b : bands)
    if (khz >= b.low && khz <= b.high) band = b.metres;
  return band;
}

// The 60 values that an entry of the list becomes.
std::vector<std::string> Row(std::string entry, const std::string& presets) {
  // The sample's entries each fill one line, their frequency aligned, and
  // their commas stand between two other characters: a comma then counts
  // as a space and every column stays where it is.
  EXPECT_EQ(entry[5], '.') << entry;
  for (std::size_t i = entry.find(','); i != std::string::npos; i = entry.find(',', i + 1)) {
    EXPECT_TRUE(entry[i - 1] != ' ' && entry[i + 1] != ' ') << entry;
    entry[i] = ' ';
  }
  entry.erase(entry.find_last_not_of(' ') + 1);
  EXPECT_GE(entry.size(), 280u);
  for (char& c : entry) {
    if (c == '"') c = '\'';
    if (c == '\\') c = '-';
  }
  auto cut = [&](std::size_t first, std::size_t last) { return Columns(entry, first, last); };
  std::string programme = cut(277, 296);
  programme.resize(20, ' ');
  std::vector<std::string> row = {
      cut(1, 7),     cut(8, 29),    cut(30, 38),   cut(39, 45),   cut(46, 62),   cut(64, 111),
      cut(112, 119), cut(120, 139), cut(145, 151), cut(152, 154), cut(155, 169), cut(297, 297),
      cut(170, 170), cut(171, 172), cut(173, 174), cut(175, 176), cut(177, 178), cut(179, 180),
      cut(181, 182), cut(183, 184), cut(185, 186), cut(187, 188), cut(189, 218), cut(224, 226),
      cut(227, 244), cut(245, 250), cut(251, 255), cut(256, 275), cut(219, 223), cut(276, 276),
      programme,
  };
  auto [preset, page] = Preset(presets, cut(1, 7));
  row.push_back(preset);
  row.push_back(page);
  // An hour is on air when its two characters of the graphic are not both
  // blank (space, '.' or '!'); HR 24 repeats HR 00.
  std::string graphic = cut(64, 111);
  auto blank = [](char c) { return c == ' ' || c == '.' || c == '!'; };
  for (int hour = 0; hour <= 24; ++hour) {
    int h = hour % 24;
    row.push_back(blank(graphic[2 * h]) && blank(graphic[2 * h + 1]) ? "0" : "1");
  }
  row.push_back(Band(cut(1, 7)));
  row.push_back("0");
  return row;
}

// The logical rows of a load file, each split into its quoted values.
std::vector<std::vector<std::string>> LoadFileRows(const std::string& file) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : Rejoin(file)) {
    EXPECT_TRUE(row.starts_with('"') && row.ends_with('"')) << row;
    rows.push_back(Values(row));
  }
  return rows;
}

TEST(GoldenFile, EveryValueFollowsFromTheSample) {
  const std::string list = ReadFile(Examples + "/ilgsteng.txt");
  const std::string presets = ReadFile(Examples + "/PRESETS.TXT");
  const std::string golden = ReadFile(Fixtures + "/sample.out");
  auto entries = Lines(list);
  auto rows = LoadFileRows(golden);
  ASSERT_EQ(rows.size(), entries.size() + 1);
  std::vector<std::string> header = {
      "FREQ",     "STATION", "UTC",       "DAYS",    "LANGUAGE", "GRAPHIC", "TARGET",
      "LOCATION", "POWER",   "AZI",       "REMARKS", "STATUS",   "MOD",     "NA",
      "CA",       "SA",      "EU",        "AF",      "ME",       "AS",      "AU",
      "PA",       "CIRAF",   "ADM",       "COUNTRY", "LONGI",    "LATI",    "REGION",
      "STN",      "P",       "PROGRAMME", "PRESET",  "PAGE"};
  for (int hour = 0; hour <= 24; ++hour)
    header.push_back("HR " + std::string(hour < 10 ? "0" : "") + std::to_string(hour));
  header.push_back("METER BAND");
  header.push_back("QSL");
  EXPECT_EQ(rows[0], header);
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(rows[i + 1], Row(entries[i], presets)) << "entry " << i + 1;
  // The header takes 7 physical lines and every row 8.
  EXPECT_EQ(Lines(golden).size(), 7 + 8 * entries.size());
}

}  // namespace
}  // namespace ravo::testing
