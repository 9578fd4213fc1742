// The meter band of a frequency: the fixed table of short-wave bands.
#pragma once

#include <span>
#include <string_view>

namespace ravo {

// One band: inclusive bounds, 7-character frequency texts compared as
// text, and its label in metres.
struct MeterBandRow {
  std::string_view low;
  std::string_view high;
  std::string_view label;
};

// The table, in its order; where rows overlap the later one wins.
std::span<const MeterBandRow> MeterBandTable();

// The label of the last row whose bounds hold `frequency_key` (7
// characters, compared byte by byte as unsigned), or the empty text.
std::string_view ClassifyMeterBand(std::string_view frequency_key);

}  // namespace ravo
