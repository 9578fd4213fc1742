// The header row, and the row of a station record: values cut from its
// columns by counting characters, the preset codes, the hour flags and the
// meter band, walked through the row's layout table.
#include <algorithm>
#include <array>

#include "output/row_layout.h"
#include "reference.h"

namespace ravo::reference {
namespace {

// The row of the meter band table: inclusive bounds, compared as text.
struct Band {
  std::string_view low;
  std::string_view high;
  std::string_view label;
};
constexpr std::array<Band, 21> MeterBandTable{{
    {" 1800.0", " 2000.0", "160"}, {" 2300.0", " 2495.0", "120"}, {" 3200.0", " 3400.0", "90"},
    {" 3500.0", " 4000.0", "80"},  {" 3900.0", " 4000.0", "75"},  {" 4750.0", " 5060.0", "60"},
    {" 5950.0", " 6200.0", "49"},  {" 7000.0", " 7300.0", "40"},  {" 9500.0", " 9900.0", "31"},
    {"10100.0", "10150.0", "30"},  {"11650.0", "12050.0", "25"},  {"13600.0", "13800.0", "21"},
    {"14000.0", "14235.0", "20"},  {"15100.0", "15600.0", "19"},  {"18068.0", "18168.0", "17"},
    {"17550.0", "17900.0", "16"},  {"21000.0", "21450.0", "15"},  {"21450.0", "21850.0", "13"},
    {"24890.0", "24990.0", "12"},  {"25670.0", "26100.0", "11"},  {"28000.0", "29700.0", "10"},
}};

// Text comparison: byte by byte, each byte unsigned, the first difference
// decides; a text that begins the other is the smaller. -1, 0 or 1.
int Compare(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The characters of `column` that the record has, joined.
std::string Cut(const std::vector<std::string_view>& characters, Column column) {
  std::string value;
  for (std::size_t i = column.first; i < column.first + column.width && i <= characters.size(); ++i)
    value += characters[i - 1];
  return value;
}

std::size_t Positions(const std::vector<std::string_view>& characters, Column column) {
  if (column.first > characters.size()) return 0;
  return std::min(column.width, characters.size() - column.first + 1);
}

}  // namespace

std::string ClassifyMeterBand(std::string_view key) {
  std::string band;
  for (const Band& row : MeterBandTable)
    if (Compare(key, row.low) >= 0 && Compare(key, row.high) <= 0) band = row.label;
  return band;
}

std::vector<std::string> DeriveHourFlags(const std::vector<std::string_view>& graphic) {
  // A working copy: every "." a space, then every "!" a space.
  std::vector<std::string_view> work = graphic;
  for (std::string_view& c : work) {
    if (c == ".") c = " ";
    if (c == "!") c = " ";
  }
  // An hour is "0" when both characters of its cell are spaces; HR 24 is
  // the cell of HR 00 again.
  std::vector<std::string> flags;
  for (std::size_t k = 0; k < 24; ++k)
    flags.push_back(work[2 * k] == " " && work[2 * k + 1] == " " ? "0" : "1");
  flags.push_back(flags[0]);
  return flags;
}

std::string HeaderRow() {
  return "\"FREQ\",\"STATION\",\"UTC\",\"DAYS\",\"LANGUAGE\",\"GRAPHIC\",\"TARGET\",\"LOCATION\","
         "\\\r\n"
         "\"POWER\",\"AZI\",\"REMARKS\",\"STATUS\",\"MOD\",\"NA\",\"CA\",\"SA\",\"EU\",\"AF\","
         "\"ME\",\"A\\\r\n"
         "S\",\"AU\",\"PA\",\"CIRAF\",\"ADM\",\"COUNTRY\",\"LONGI\",\"LATI\",\"REGION\",\"STN\""
         "\\\r\n"
         ",\"P\",\"PROGRAMME\",\"PRESET\",\"PAGE\",\"HR 00\",\"HR 01\",\"HR 02\",\"HR 03\","
         "\"HR 04\\\r\n"
         "\",\"HR 05\",\"HR 06\",\"HR 07\",\"HR 08\",\"HR 09\",\"HR 10\",\"HR 11\",\"HR 12\","
         "\"HR 1\\\r\n"
         "3\",\"HR 14\",\"HR 15\",\"HR 16\",\"HR 17\",\"HR 18\",\"HR 19\",\"HR 20\",\"HR 21\","
         "\"HR \\\r\n"
         "22\",\"HR 23\",\"HR 24\",\"METER BAND\",\"QSL\"\r\n";
}

std::string ConvertRecord(std::string_view record, Measure measure, const PresetTable& presets) {
  const std::vector<std::string_view> characters = CharactersOf(record, measure);
  const std::string key = Cut(characters, Freq);

  // PRESET and PAGE: the first entry whose key equals the record's, or two
  // spaces each.
  std::string preset = "  ", page = "  ";
  for (const PresetEntry& entry : presets) {
    if (Compare(entry.key, key) == 0) {
      preset = entry.preset;
      page = entry.page;
      break;
    }
  }
  // The hour flags of the graphic's 48 characters, and the band of the key.
  std::vector<std::string_view> graphic(characters.begin() + Graphic.first - 1,
                                        characters.begin() + Graphic.first - 1 + Graphic.width);
  const std::vector<std::string> flags = DeriveHourFlags(graphic);
  const std::string band = ClassifyMeterBand(key);

  std::string row;
  for (const Piece& piece : Row) {
    switch (piece.kind) {
      case Piece::Text: row += piece.text; break;
      case Piece::Cut:
        row += Cut(characters, piece.column);
        // PROGRAMME, which the record may end in, is filled up with spaces.
        if (piece.column.first == Programme.first)
          row.append(Programme.width - Positions(characters, Programme), ' ');
        break;
      case Piece::StatusValue: row += Cut(characters, Status); break;
      case Piece::PresetValue: row += preset; break;
      case Piece::PageValue: row += page; break;
      case Piece::HourFlag: row += flags[piece.hour]; break;
      case Piece::MeterBand: row += band; break;
    }
  }
  return row;
}

Conversion Convert(std::string_view list, std::string_view presets) {
  Conversion conversion;
  try {
    ItemReader preset_file(presets, PresetFile);
    const PresetTable table = LoadPresetTable(preset_file);
    conversion.load_file += HeaderRow();
    ItemReader station_list(list, StationListFile);
    while (!station_list.AtEnd()) {
      const std::string record = AssembleStationRecord(station_list);
      conversion.load_file += ConvertRecord(record, MeasureOf(record), table);
    }
  } catch (const Failure& failure) {
    conversion.failure = failure;
  }
  return conversion;
}

}  // namespace ravo::reference
