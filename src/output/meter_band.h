// The meter band of a frequency: the fixed table of short-wave bands.
#pragma once

#include <string_view>

namespace ravo {

// The label of the last band of the table whose inclusive bounds hold
// `frequency_key` (7 characters, compared with the bounds byte by byte as
// unsigned), or the empty text.
std::string_view ClassifyMeterBand(std::string_view frequency_key);

}  // namespace ravo
