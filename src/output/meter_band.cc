#include "output/meter_band.h"

#include <array>

#include "input/station_record.h"

namespace ravo {
namespace {

// One band: inclusive bounds, 7-character frequency texts compared as
// text, and its label in metres.
struct MeterBandRow {
  std::string_view low;
  std::string_view high;
  std::string_view label;
};

// The bands in their order; where they overlap the later one wins.
constexpr std::array<MeterBandRow, 21> Table = {{
    {" 1800.0", " 2000.0", "160"}, {" 2300.0", " 2495.0", "120"}, {" 3200.0", " 3400.0", "90"},
    {" 3500.0", " 4000.0", "80"},  {" 3900.0", " 4000.0", "75"},  {" 4750.0", " 5060.0", "60"},
    {" 5950.0", " 6200.0", "49"},  {" 7000.0", " 7300.0", "40"},  {" 9500.0", " 9900.0", "31"},
    {"10100.0", "10150.0", "30"},  {"11650.0", "12050.0", "25"},  {"13600.0", "13800.0", "21"},
    {"14000.0", "14235.0", "20"},  {"15100.0", "15600.0", "19"},  {"18068.0", "18168.0", "17"},
    {"17550.0", "17900.0", "16"},  {"21000.0", "21450.0", "15"},  {"21450.0", "21850.0", "13"},
    {"24890.0", "24990.0", "12"},  {"25670.0", "26100.0", "11"},  {"28000.0", "29700.0", "10"},
}};

// The bounds as numbers that compare as the texts do.
struct Bounds {
  std::uint64_t low;
  std::uint64_t high;
};
constexpr auto TableBounds = [] {
  std::array<Bounds, Table.size()> bounds{};
  for (std::size_t i = 0; i < Table.size(); ++i)
    bounds[i] = {FrequencyKeyValue(Table[i].low), FrequencyKeyValue(Table[i].high)};
  return bounds;
}();

}  // namespace

std::string_view ClassifyMeterBand(std::string_view frequency_key) {
  std::uint64_t key = FrequencyKeyValue(frequency_key);
  std::string_view band;
  for (std::size_t i = 0; i < Table.size(); ++i) {
    if (key >= TableBounds[i].low && key <= TableBounds[i].high) band = Table[i].label;
  }
  return band;
}

}  // namespace ravo
