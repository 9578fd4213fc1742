#include <gtest/gtest.h>

#include "output/row_fast.h"
#include "reference/reference.h"
#include "support/load_file_rows.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

using testing::SinkRecord;
using testing::StringSink;

// A record of `length` characters ('~' where nothing is set) with `text`
// put at column `first` (counted from 1).
struct RecordBuilder {
  std::string record;
  explicit RecordBuilder(std::size_t length) : record(length, '~') {}
  RecordBuilder& Set(std::size_t first, std::string_view text) {
    record.replace(first - 1, text.size(), text);
    return *this;
  }
};

// Every column of the layout holds a text of its own.
RecordBuilder FullRecord(std::size_t length = 300) {
  RecordBuilder b(std::max<std::size_t>(length, 300));
  b.Set(1, " 9500.0")
      .Set(8, "Radio Station Name    ")
      .Set(30, "0600-0700")
      .Set(39, "1234567")
      .Set(46, "Language twelve17")
      .Set(63, "#")
      .Set(64, "..!..!!#..!!##. x....5..!!... ! ..\xb0.....  !....#")
      .Set(112, "Target_8")
      .Set(120, "Location twenty_20#####")
      .Set(145, "Power_7")
      .Set(152, "Azi")
      .Set(155, "Remarks fifteen")
      .Set(170, "M")
      .Set(171, "nacasaeuafmeasaupa")
      .Set(189, "Ciraf zones thirty characters.")
      .Set(219, "Stn_5")
      .Set(224, "Adm")
      .Set(227, "Country eighteen18")
      .Set(245, "Long_6")
      .Set(251, "Lat_5")
      .Set(256, "Region twenty chars.")
      .Set(276, "P")
      .Set(277, "Programme twenty 20.")
      .Set(297, "S");
  b.record.resize(length, '~');
  return b;
}

// The physical lines of a row, each of which must end in CR LF.
std::vector<std::string> Lines(const std::string& file) {
  EXPECT_TRUE(file.ends_with("\r\n")) << "the last line has no line end";
  return testing::PhysicalLines(file);
}

// The values of a row, from its rejoined lines.
std::vector<std::string> Values(const std::vector<std::string>& lines) {
  std::string file;
  for (const auto& line : lines) file += line + "\r\n";
  auto rows = testing::Rejoin(file);
  EXPECT_EQ(rows.size(), 1u);
  return rows.empty() ? std::vector<std::string>{} : testing::Values(rows[0]);
}

// The row of `record` in the program's fast form, which the reference
// converter must write alike.
std::string Convert(const std::string& record, const std::string& presets = "",
                    Measure measure = Measure::Bytes) {
  ItemReader reader(std::make_unique<testing::StringSource>(presets), 3);
  PresetTable table;
  LoadPresetTable(reader, table);
  SinkRecord sink;
  LoadFileWriter writer(std::make_unique<StringSink>(sink));
  StationRecord station;
  station.text = record;
  station.measure = measure;
  station.length = record.size();
  // A record in UTF-8 comes with its characters of several bytes, where
  // they stand and how many bytes follow the first of a character up to
  // each, as the assembly of the record notes them.
  std::vector<WideCharacter> wide;
  if (measure == Measure::Characters) {
    std::size_t extra = 0;
    for (std::size_t i = 0; i < record.size(); ++i) {
      auto byte = static_cast<unsigned char>(record[i]);
      if ((byte & 0xC0) != 0xC0) continue;
      std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      wide.push_back(
          {static_cast<std::uint16_t>(i - extra), static_cast<std::uint16_t>(extra + length - 1)});
      extra += length - 1;
    }
    station.length = record.size() - extra;
  }
  wide.push_back({NoPosition, 0});
  station.wide = wide;
  ConvertRecord(station, table, writer);
  writer.Close();
  reference::ItemReader reference_reader(presets, reference::PresetFile);
  EXPECT_EQ(sink.bytes,
            reference::ConvertRecord(record,
                                     measure == Measure::Characters ? reference::Measure::Characters
                                                                    : reference::Measure::Bytes,
                                     reference::LoadPresetTable(reference_reader)))
      << "the reference differs";
  return sink.bytes;
}

TEST(ConvertRecord, FullRowValueByValue) {
  auto lines = Lines(Convert(FullRecord().record, "9500.0 P 7\r\n"));
  ASSERT_EQ(lines.size(), 8u);
  std::vector<std::string> expected = {
      " 9500.0", "Radio Station Name    ", "0600-0700", "1234567", "Language twelve17",
      "..!..!!#..!!##. x....5..!!... ! ..\xb0.....  !....#", "Target_8", "Location twenty_20##",
      "Power_7", "Azi", "Remarks fifteen", "S", "M", "na", "ca", "sa", "eu", "af", "me", "as", "au",
      "pa", "Ciraf zones thirty characters.", "Adm", "Country eighteen18", "Long_6", "Lat_5",
      "Region twenty chars.", "Stn_5", "P", "Programme twenty 20.", "P", "7",
      // HR 00 to HR 24: cells 3, 6, 8, 10, 17 and 23 hold a mark.
      "0", "0", "0", "1", "0", "0", "1", "0", "1", "0", "1", "0", "0", "0", "0", "0", "0", "1", "0",
      "0", "0", "0", "0", "1", "0", "31", "0"};
  EXPECT_EQ(Values(lines), expected);
  EXPECT_EQ(lines[0],
            "\" 9500.0\",\"Radio Station Name    \",\"0600-0700\",\"1234567\",\"Language twe\\");
  EXPECT_EQ(lines[1],
            "lve17\",\"..!..!!#..!!##. x....5..!!... ! ..\xb0.....  !....#\",\"Target_8\",\"L\\");
  EXPECT_EQ(
      lines[2],
      "ocation twenty_20##\",\"Power_7\",\"Azi\",\"Remarks fifteen\",\"S\",\"M\",\"na\",\"ca\\");
  EXPECT_EQ(lines[3],
            "\",\"sa\",\"eu\",\"af\",\"me\",\"as\",\"au\",\"pa\",\"Ciraf zones thirty "
            "characters.\",\"\\");
  EXPECT_EQ(lines[4],
            "Adm\",\"Country eighteen18\",\"Long_6\",\"Lat_5\",\"Region twenty chars.\",\\");
  EXPECT_EQ(lines[5],
            "\"Stn_5\",\"P\",\"Programme twenty "
            "20.\",\"P\",\"7\",\"0\",\"0\",\"0\",\"1\",\"0\",\"0\",\"1\\");
  EXPECT_EQ(lines[6],
            "\",\"0\",\"1\",\"0\",\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"1\",\"0\",\"0\","
            "\"0\",\"0\",\"0\",\"1\",\"\\");
  EXPECT_EQ(lines[7], "0\",\"31\",\"0\"");
}

std::vector<std::size_t> Lengths(const std::vector<std::string>& lines) {
  std::vector<std::size_t> lengths;
  for (const auto& line : lines) lengths.push_back(line.size());
  return lengths;
}

TEST(ConvertRecord, LineLengths) {
  EXPECT_EQ(Lengths(Lines(Convert(FullRecord().record, "9500.0 P 7\r\n"))),
            (std::vector<std::size_t>{71, 72, 72, 72, 67, 70, 72, 11}));
  // No preset, and a key in no band.
  EXPECT_EQ(Lengths(Lines(Convert(FullRecord().Set(1, " 8000.0").record))),
            (std::vector<std::size_t>{71, 72, 72, 72, 67, 72, 72, 9}));
  EXPECT_EQ(Lengths(Lines(Convert(FullRecord().Set(1, " 1800.0").record))).back(), 12u);
}

// PRESET and PAGE: one character each after a comma and in double quotes,
// 8 characters in all, whatever the character; two spaces each, 10
// characters, without a preset. A double quote stands as three in a row.
TEST(ConvertRecord, PresetValuesInLineSix) {
  struct Case {
    const char* presets;
    std::string expected;  // line 6 from the closing quote of PROGRAMME to HR 00
  } cases[] = {
      {"9500.0 P 7\r\n", "\",\"P\",\"7\",\""},
      {"9500.0 \" \\\r\n", "\",\"\"\",\"\\\",\""},
      {"\"9500.0 , ,\"\r\n", "\",\",\",\",\",\""},
      {"6000.0 P 7\r\n", "\",\"  \",\"  \",\""},
      {"", "\",\"  \",\"  \",\""},
  };
  for (const auto& c : cases) {
    auto lines = Lines(Convert(FullRecord().record, c.presets));
    ASSERT_EQ(lines.size(), 8u);
    // STN, P and PROGRAMME before, HR 00 to HR 06 of the graphic after.
    EXPECT_EQ(lines[5], "\"Stn_5\",\"P\",\"Programme twenty 20." + c.expected +
                            "0\",\"0\",\"0\",\"1\",\"0\",\"0\",\"1\\")
        << c.presets;
  }
}

TEST(ConvertRecord, RecordOfExactly280) {
  auto record = FullRecord(280).record;
  auto values = Values(Lines(Convert(record)));
  ASSERT_EQ(values.size(), 60u);
  EXPECT_EQ(values[11], "");                      // STATUS
  EXPECT_EQ(values[30], "Prog                ");  // PROGRAMME: 277 to 280, then spaces
  EXPECT_EQ(Lengths(Lines(Convert(record)))[2], 71u);
}

TEST(ConvertRecord, ColumnsBeyond297AndBetweenValuesAreNotWritten) {
  auto record = FullRecord(400).Set(298, "AFTER").Set(63, "@").Set(140, "%%%%%").record;
  std::string file = Convert(record);
  EXPECT_EQ(file.find("AFTER"), std::string::npos);
  EXPECT_EQ(file.find('@'), std::string::npos);
  EXPECT_EQ(file.find('%'), std::string::npos);
  EXPECT_EQ(Values(Lines(file))[11], "S");
  EXPECT_EQ(Values(Lines(Convert(FullRecord(296).record + "   "))).at(30), "Programme twenty 20.");
}

TEST(ConvertRecord, GraphicOfBlanksGivesZeroFlags) {
  auto record = FullRecord().Set(64, std::string(24, '.') + std::string(24, '!')).record;
  auto values = Values(Lines(Convert(record)));
  EXPECT_EQ(values[5], std::string(24, '.') + std::string(24, '!'));
  for (std::size_t i = 33; i < 58; ++i) EXPECT_EQ(values[i], "0") << i;
}

TEST(ConvertRecord, ValuesKeepTheirSpaces) {
  auto record = FullRecord().Set(8, "Short                 ").Set(155, "  a  ").record;
  auto values = Values(Lines(Convert(record)));
  EXPECT_EQ(values[1], "Short                 ");
  EXPECT_EQ(values[10], "  a  ks fifteen");
  EXPECT_EQ(values.front(), " 9500.0");
  EXPECT_EQ(values.back(), "0");
}

// A record in UTF-8, built character by character: `text` put at column
// `first` (counted from 1) of a record of `length` characters, '~' where
// nothing is set.
class Utf8Record {
 public:
  explicit Utf8Record(std::size_t length) : characters_(length, "~") {}
  Utf8Record& Set(std::size_t first, std::string_view text) {
    for (std::size_t at = first - 1; !text.empty(); ++at) {
      std::size_t size = 1;
      while (size < text.size() && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) ++size;
      characters_.at(at) = std::string(text.substr(0, size));
      text.remove_prefix(size);
    }
    return *this;
  }
  // Characters `first` to `last`.
  std::string Columns(std::size_t first, std::size_t last) const {
    std::string text;
    for (std::size_t i = first - 1; i < last && i < characters_.size(); ++i) text += characters_[i];
    return text;
  }
  std::string text() const { return Columns(1, characters_.size()); }

 private:
  std::vector<std::string> characters_;
};

// Every column of a record in UTF-8 counts characters: the values, the
// places where lines divide a value, the hour graphic, STATUS at the 297th
// character.
TEST(ConvertRecord, RecordInUtf8CountsCharacters) {
  Utf8Record record(300);
  record.Set(1, " 9500.0")
      .Set(8,
           "R\xC3\xA1"
           "dio Monta\xC3\xB1"
           "a Azul   ")
      .Set(46,
           "Language tw\xC3\xA9\xC3\xB1"
           "ve17")                                                    // characters 12 and 13
      .Set(64, "\xE2\x82\xAC." + std::string(44, '.') + ".\xC3\xB1")  // hours 0 and 23
      .Set(120,
           "\xC3\x98"
           "cation twenty_20###")  // a first character of two bytes
      .Set(155,
           "\xF0\x9F\x93\xBB"
           " remarks 15c")  // four bytes
      .Set(297, "\xC3\xA9");
  auto lines = Lines(Convert(record.text(), "9500.0 P 7\r\n", Measure::Characters));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(lines[0].ends_with("\"Language tw\xC3\xA9\\")) << lines[0];
  EXPECT_TRUE(
      lines[1].starts_with("\xC3\xB1"
                           "ve17\",\""))
      << lines[1];
  EXPECT_TRUE(lines[1].ends_with("\",\"\xC3\x98\\")) << lines[1];
  EXPECT_TRUE(lines[2].starts_with("cation twenty_20###\",")) << lines[2];
  auto values = Values(lines);
  ASSERT_EQ(values.size(), 60u);
  const std::size_t columns[][2] = {
      {1, 7},     {8, 29},    {30, 38},   {39, 45},   {46, 62},   {64, 111},  {112, 119},
      {120, 139}, {145, 151}, {152, 154}, {155, 169}, {297, 297}, {170, 170}, {171, 172},
      {173, 174}, {175, 176}, {177, 178}, {179, 180}, {181, 182}, {183, 184}, {185, 186},
      {187, 188}, {189, 218}, {224, 226}, {227, 244}, {245, 250}, {251, 255}, {256, 275},
      {219, 223}, {276, 276}, {277, 296}};
  for (std::size_t i = 0; i < std::size(columns); ++i)
    EXPECT_EQ(values[i], record.Columns(columns[i][0], columns[i][1])) << "value " << i + 1;
  EXPECT_EQ(values[31], "P");
  // The marks of hours 0 and 23 are characters of several bytes.
  EXPECT_EQ(values[33], "1");
  EXPECT_EQ(values[34], "0");
  EXPECT_EQ(values[56], "1");
  EXPECT_EQ(values[57], "1");
  EXPECT_EQ(values[58], "31");
}

// A record in UTF-8 that ends before its 297th character: no STATUS, and
// PROGRAMME filled up to 20 characters.
TEST(ConvertRecord, ShortRecordInUtf8) {
  Utf8Record record(280);
  record.Set(1, " 9500.0").Set(277, "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1");
  auto lines = Lines(Convert(record.text(), "", Measure::Characters));
  auto values = Values(lines);
  ASSERT_EQ(values.size(), 60u);
  EXPECT_EQ(values[11], "");
  EXPECT_EQ(values[30], "\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1" + std::string(16, ' '));
}

// A frequency key with a character of two bytes is 8 bytes long: it finds
// the preset whose key has the same 8 bytes, and none whose key has its
// first 7 or the same 7 characters but one.
TEST(ConvertRecord, KeyOfSeveralBytesFindsItsPreset) {
  const std::string key = "\xC3\xB1" + std::string("9500.0");
  Utf8Record record(300);
  record.Set(1, key);
  struct Case {
    const char* name;
    std::string presets;
    std::string preset, page;
  } cases[] = {
      {"the same bytes", key + " P 7\r\n", "P", "7"},
      // Not well-formed UTF-8, so measured in bytes: a key of its first 7.
      {"after a key of its first 7 bytes", key.substr(0, 7) + " Q \xFF\r\n" + key + " P 7\r\n", "P",
       "7"},
      {"only its first 7 bytes", key.substr(0, 7) + " Q \xFF\r\n", "  ", "  "},
      {"another character first", "\xC3\xB2" + key.substr(2) + " P 7\r\n", "  ", "  "},
      {"the key without the character", key.substr(2) + " P 7\r\n", "  ", "  "},
  };
  for (const auto& c : cases) {
    auto values = Values(Lines(Convert(record.text(), c.presets, Measure::Characters)));
    ASSERT_EQ(values.size(), 60u) << c.name;
    EXPECT_EQ(values[0], key) << c.name;
    EXPECT_EQ(values[31], c.preset) << c.name;
    EXPECT_EQ(values[32], c.page) << c.name;
  }
}

}  // namespace
}  // namespace ravo
