#include "output/hour_flags.h"

#include <array>

namespace ravo {
namespace {

constexpr auto Blank = [] {
  std::array<bool, 256> blank{};
  blank[' '] = blank['.'] = blank['!'] = true;
  return blank;
}();

bool IsBlank(char c) { return Blank[static_cast<unsigned char>(c)]; }

}  // namespace

HourFlags DeriveHourFlags(std::string_view graphic) {
  HourFlags flags;
  for (std::size_t hour = 0; hour < 24; ++hour) {
    bool blank = IsBlank(graphic[2 * hour]) && IsBlank(graphic[2 * hour + 1]);
    flags[hour] = blank ? '0' : '1';
  }
  flags[24] = flags[0];
  return flags;
}

}  // namespace ravo
