// The one look at the bytes of a block: when a block of an input file is
// read, one pass marks every byte that a rule of the item reader or of the
// station record cares about, and the rules then walk the marks instead of
// looking at the bytes again. Where the processor has AVX2 the pass looks
// at 32 bytes at a time, chosen when the program starts; with SSE2 (every
// x86-64 processor) at 16; elsewhere it goes byte by byte, as chosen when
// the program is built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ravo {

// Whether a byte is marked: every byte below 32 (the controls, among them
// NUL, the tab, CR, LF and the end-of-file mark), the double quote, the
// comma, the backslash, and every byte above 127. What each means is for
// the rules to tell.
constexpr bool IsMarked(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte > 127 || c == '"' || c == ',' || c == '\\';
}

// Marks the first `size` bytes at `bytes`: bit i % 64 of words[i / 64]
// for byte i, the words up to the one of the last byte written, its bits
// after `size` clear. The vectors look at every byte of those words, so
// that `bytes` must have (size + 63) / 64 * 64 bytes to be read.
void MarkBytes(const char* bytes, std::size_t size, std::uint64_t* words);
// The same, byte by byte, and with SSE2 only: the forms that MarkBytes
// must agree with.
void MarkBytesByByte(const char* bytes, std::size_t size, std::uint64_t* words);
void MarkBytesWithSse2(const char* bytes, std::size_t size, std::uint64_t* words);

}  // namespace ravo
