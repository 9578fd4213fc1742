// Limits of the text values that the rules work on.
#pragma once

#include <cstddef>

namespace ravo {

// The longest text value: a longer item, or a longer joined record, stops the
// run with "Illegal function call".
inline constexpr std::size_t MaxTextLength = 32767;

}  // namespace ravo
