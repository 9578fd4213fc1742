#include "output/hour_flags.h"

namespace ravo {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '.' || c == '!'; }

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
