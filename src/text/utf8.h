// The shape of UTF-8: which bytes continue a character, and how long the
// sequence is that a lead byte begins.
#pragma once

#include <cstddef>

namespace ravo {

// The most bytes a character takes in UTF-8.
inline constexpr std::size_t MaxUtf8SequenceLength = 4;

// Whether `c` continues a character (10xxxxxx) rather than beginning one.
constexpr bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The length of the sequence that `lead`, a byte above 127 that begins a
// character, begins: 2 for 110xxxxx, 3 for 1110xxxx, 4 for 11110xxx.
constexpr std::size_t Utf8SequenceLength(unsigned char lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

}  // namespace ravo
