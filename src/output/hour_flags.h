// The 25 hour-of-day flags of a schedule entry, from its graphic of the day.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ravo {

inline constexpr std::size_t HoursInDay = 24;
// The graphic: two characters for each hour of the day.
inline constexpr std::size_t HourGraphicLength = 2 * HoursInDay;
// A flag for each hour, and HR 24 after them.
inline constexpr std::size_t HourFlagCount = HoursInDay + 1;

// "0" or "1" for HR 00 to HR 23, and HR 24, which repeats HR 00.
using HourFlags = std::array<char, HourFlagCount>;

// An hour's flag is '0' when both characters of its cell are blank (space,
// '.' or '!', in any mix) and '1' when at least one is a mark: any other
// byte. `graphic` holds HourGraphicLength characters.
HourFlags DeriveHourFlags(std::string_view graphic);

}  // namespace ravo
