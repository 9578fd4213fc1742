// The frequency key of a station record: its first seven characters, the
// frequency right-aligned so that its decimal point stands in position 6,
// as in " 9500.0" or "15100.0". Presets and meter bands are found by it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/text_measure.h"
#include "text/utf8.h"

namespace ravo {

inline constexpr std::size_t FrequencyKeyLength = 7;
inline constexpr std::size_t FrequencyPointPosition = 6;

// A key as a number that orders as its text does, byte by byte as
// unsigned: two keys compare exactly as their texts. The meter band's
// segments and the preset table's hash work on it, in a compare each, and
// what it buys is in theirs (meter_band.cc, preset_table.h).
class FrequencyKey {
 public:
  // The key of the first FrequencyKeyLength characters of `text`, which
  // has at least that many.
  constexpr explicit FrequencyKey(std::string_view text) {
    for (std::size_t i = 0; i < FrequencyKeyLength; ++i)
      value_ = value_ << 8 | static_cast<unsigned char>(text[i]);
  }

  friend constexpr auto operator<=>(const FrequencyKey&, const FrequencyKey&) = default;
  // The number: the key's bytes from the first, most significant, on.
  constexpr std::uint64_t value() const { return value_; }

 private:
  std::uint64_t value_ = 0;
};

// The most spaces that AlignmentSpaces gives: for a full stop in the first
// position.
inline constexpr std::size_t MaxAlignmentSpaces = FrequencyPointPosition - 1;

// The spaces to put in front of a record's first item so that its first
// full stop within the first FrequencyPointPosition - 1 positions stands
// at FrequencyPointPosition; 0 when there is none there. The positions are
// those of `measure`, the measure of the item by itself.
constexpr std::size_t AlignmentSpaces(std::string_view first_item, Measure measure) {
  if (measure == Measure::Bytes) {
    // The positions in question are all there, as a rule: a loop of fixed
    // length.
    if (first_item.size() >= MaxAlignmentSpaces) {
      for (std::size_t i = 0; i < MaxAlignmentSpaces; ++i)
        if (first_item[i] == '.') return MaxAlignmentSpaces - i;
      return 0;
    }
    for (std::size_t i = 0; i < first_item.size(); ++i)
      if (first_item[i] == '.') return MaxAlignmentSpaces - i;
    return 0;
  }
  std::size_t at = 0;  // the byte where the position begins
  for (std::size_t position = 1; position < FrequencyPointPosition && at < first_item.size();
       ++position) {
    if (first_item[at] == '.') return FrequencyPointPosition - position;
    ++at;
    // The bytes that continue a character belong to its position.
    while (at < first_item.size() && IsUtf8Continuation(first_item[at])) ++at;
  }
  return 0;
}

}  // namespace ravo
