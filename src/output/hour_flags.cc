#include "output/hour_flags.h"

#include <array>

namespace ravo {
namespace {

// Characters that leave half an hour blank; every other byte marks it.
bool IsBlank(char c) { return c == ' ' || c == '.' || c == '!'; }

}  // namespace

HourFlags DeriveHourFlags(std::string_view graphic) {
  // 1 for a blank character, 0 for a mark.
  std::array<unsigned char, HourGraphicLength> blank;
  for (std::size_t i = 0; i < HourGraphicLength; ++i) blank[i] = IsBlank(graphic[i]);
  // '0' when both halves of the hour are blank, '1' when either is marked.
  HourFlags flags;
  for (std::size_t hour = 0; hour < HoursInDay; ++hour)
    flags[hour] = static_cast<char>('1' - (blank[2 * hour] & blank[2 * hour + 1]));
  flags[HoursInDay] = flags[0];
  return flags;
}

}  // namespace ravo
