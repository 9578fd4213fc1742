// The shape of UTF-8: which bytes continue a character, and how long a
// character may be.
#pragma once

#include <cstddef>

namespace ravo {

// The most bytes a character takes in UTF-8.
inline constexpr std::size_t MaxUtf8SequenceLength = 4;

// Whether `c` continues a character (10xxxxxx) rather than beginning one.
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace ravo
