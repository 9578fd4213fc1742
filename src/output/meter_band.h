// The meter band of a frequency: the fixed table of short-wave bands.
#pragma once

#include <cstddef>

#include "input/frequency_key.h"
#include "text/short_text.h"

namespace ravo {

// The label of the last band of the table whose inclusive bounds hold
// `key`, the bounds compared with it as text; the empty text when none
// does.
const ShortText& ClassifyMeterBand(FrequencyKey key);

// The most characters a band label has.
inline constexpr std::size_t LongestBandLabel = 3;
static_assert(LongestBandLabel <= ShortText::MaxSize);

}  // namespace ravo
