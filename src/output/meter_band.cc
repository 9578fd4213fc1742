#include "output/meter_band.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>

namespace ravo {
namespace {

// One band: inclusive bounds, 7-character frequency texts, and its label
// in metres.
struct MeterBandRow {
  FrequencyKey low;
  FrequencyKey high;
  std::string_view label;
};

constexpr MeterBandRow Band(std::string_view low, std::string_view high, std::string_view label) {
  return {FrequencyKey(low), FrequencyKey(high), label};
}

// The bands in their order. Rows 4 and 5, and rows 17 and 18, overlap;
// rows 15 and 16 stand out of ascending order.
constexpr MeterBandRow Table[] = {
    Band(" 1800.0", " 2000.0", "160"), Band(" 2300.0", " 2495.0", "120"),
    Band(" 3200.0", " 3400.0", "90"),  Band(" 3500.0", " 4000.0", "80"),
    Band(" 3900.0", " 4000.0", "75"),  Band(" 4750.0", " 5060.0", "60"),
    Band(" 5950.0", " 6200.0", "49"),  Band(" 7000.0", " 7300.0", "40"),
    Band(" 9500.0", " 9900.0", "31"),  Band("10100.0", "10150.0", "30"),
    Band("11650.0", "12050.0", "25"),  Band("13600.0", "13800.0", "21"),
    Band("14000.0", "14235.0", "20"),  Band("15100.0", "15600.0", "19"),
    Band("18068.0", "18168.0", "17"),  Band("17550.0", "17900.0", "16"),
    Band("21000.0", "21450.0", "15"),  Band("21450.0", "21850.0", "13"),
    Band("24890.0", "24990.0", "12"),  Band("25670.0", "26100.0", "11"),
    Band("28000.0", "29700.0", "10"),
};

constexpr std::size_t LongestLabel() {
  std::size_t longest = 0;
  for (const MeterBandRow& row : Table) longest = std::max(longest, row.label.size());
  return longest;
}
static_assert(LongestLabel() == LongestBandLabel);

// The table as the keys see it: the points where the band of a key may
// change, ascending, and for the keys from each point up to the next, the
// label of the last row of the table that holds them (the later row wins
// where rows overlap), or none. A search of these, not a test of the 21
// rows in turn, buys 131 instructions a record on the plain list of
// bench/instructions.sh (909 a record, 1,040 testing the rows; 13 %), 130
// on its UTF-8 twin (1,567 and 1,697).
constexpr std::size_t MaxPoints = 2 * std::size(Table);
// The points fill a power of two, those after the last beyond every key.
struct Segments {
  std::array<std::uint64_t, std::bit_ceil(MaxPoints + 1)> starts{};
  std::array<ShortText, MaxPoints> labels{};
  std::size_t count = 0;
};

constexpr std::string_view LabelOf(std::uint64_t key) {
  for (auto row = std::rbegin(Table); row != std::rend(Table); ++row)
    if (row->low.value() <= key && key <= row->high.value()) return row->label;
  return "";
}

constexpr Segments Segmented = [] {
  Segments segments;
  auto add = [&](std::uint64_t point) {
    for (std::size_t i = 0; i < segments.count; ++i)
      if (segments.starts[i] == point) return;
    segments.starts[segments.count++] = point;
  };
  for (const MeterBandRow& row : Table) {
    add(row.low.value());
    add(row.high.value() + 1);
  }
  std::sort(segments.starts.begin(), segments.starts.begin() + segments.count);
  for (std::size_t i = 0; i < segments.count; ++i) segments.labels[i] = LabelOf(segments.starts[i]);
  std::fill(segments.starts.begin() + segments.count, segments.starts.end(), UINT64_MAX);
  return segments;
}();
// A key has 7 bytes: no key reaches the filling.
static_assert(FrequencyKeyLength < sizeof(std::uint64_t));

}  // namespace

const ShortText& ClassifyMeterBand(FrequencyKey key) {
  // The last point at or below the key begins its segment; below the
  // first point no band holds it. A search of halves of the power of two
  // that the points fill: each step the same few instructions.
  std::size_t at = 0;  // the points before `at` are at or below the key
  for (std::size_t half = Segmented.starts.size() / 2; half > 0; half /= 2)
    if (Segmented.starts[at + half - 1] <= key.value()) at += half;
  static constexpr ShortText None;
  return at == 0 ? None : Segmented.labels[at - 1];
}

}  // namespace ravo
