#include "output/meter_band.h"

#include <array>

namespace ravo {
namespace {

constexpr std::array<MeterBandRow, 21> Table = {{
    {" 1800.0", " 2000.0", "160"},
    {" 2300.0", " 2495.0", "120"},
    {" 3200.0", " 3400.0", "90"},
    {" 3500.0", " 4000.0", "80"},
    {" 3900.0", " 4000.0", "75"},
    {" 4750.0", " 5060.0", "60"},
    {" 5950.0", " 6200.0", "49"},
    {" 7000.0", " 7300.0", "40"},
    {" 9500.0", " 9900.0", "31"},
    {"10100.0", "10150.0", "30"},
    {"11650.0", "12050.0", "25"},
    {"13600.0", "13800.0", "21"},
    {"14000.0", "14235.0", "20"},
    {"15100.0", "15600.0", "19"},
    {"18068.0", "18168.0", "17"},
    {"17550.0", "17900.0", "16"},
    {"21000.0", "21450.0", "15"},
    {"21450.0", "21850.0", "13"},
    {"24890.0", "24990.0", "12"},
    {"25670.0", "26100.0", "11"},
    {"28000.0", "29700.0", "10"},
}};

}  // namespace

std::span<const MeterBandRow> MeterBandTable() { return Table; }

std::string_view ClassifyMeterBand(std::string_view frequency_key) {
  // string_view compares its characters as unsigned bytes.
  std::string_view band;
  for (const auto& row : Table) {
    if (frequency_key >= row.low && frequency_key <= row.high) band = row.label;
  }
  return band;
}

}  // namespace ravo
