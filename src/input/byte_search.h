// The one look at the bytes of a block: when a block of an input file is
// read, one pass marks every byte that a rule of the item reader or of the
// station record cares about, and the rules then walk the marks instead of
// looking at the bytes again. Where the processor has AVX2 the pass looks
// at 32 bytes at a time, chosen when the program starts; with SSE2 (every
// x86-64 processor) at 16; elsewhere it goes byte by byte, as chosen when
// the program is built.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "platform/byte_io.h"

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

// The marks of a block: bit i of word i / 64 for byte i.
class BlockMarks {
 public:
  static constexpr std::size_t Words = BlockSize / 64;
  static_assert(BlockSize % 64 == 0);

  // Marks the first `size` bytes of `block`; the bits after them are clear.
  void Mark(const std::array<char, BlockSize>& block, std::size_t size) {
    MarkBytes(block.data(), size, words_.data());
    ClearAfter(size);
  }
  void MarkByByte(const std::array<char, BlockSize>& block, std::size_t size) {
    MarkBytesByByte(block.data(), size, words_.data());
    ClearAfter(size);
  }
  void MarkWithSse2(const std::array<char, BlockSize>& block, std::size_t size) {
    MarkBytesWithSse2(block.data(), size, words_.data());
    ClearAfter(size);
  }

  // The first marked byte from `from` on; BlockSize when there is none.
  std::size_t Next(std::size_t from) const {
    if (from >= BlockSize) return BlockSize;
    std::size_t word = from / 64;
    std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++word == Words) return BlockSize;
      bits = words_[word];
    }
    return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }

  // The marks of bytes 64 * word to 64 * word + 63, bit by bit.
  std::uint64_t Word(std::size_t word) const { return words_[word]; }

  friend bool operator==(const BlockMarks&, const BlockMarks&) = default;

 private:
  // Clears the words after those of the first `size` bytes.
  void ClearAfter(std::size_t size) {
    for (std::size_t word = (size + 63) / 64; word < Words; ++word) words_[word] = 0;
  }

  std::array<std::uint64_t, Words> words_{};
};

}  // namespace ravo
