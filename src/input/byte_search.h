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

// The marks of a block: bit i of word i / 64 for byte i.
class BlockMarks {
 public:
  static constexpr std::size_t Words = BlockSize / 64;
  static_assert(BlockSize % 64 == 0);

  // Marks the first `size` bytes of `block`; the bits after them are clear.
  // Returns whether one of them is the byte `seen`, which is marked: so a
  // byte that ends the data is found in the same look.
  bool Mark(const std::array<char, BlockSize>& block, std::size_t size, char seen);
  // The same, byte by byte, and with SSE2 only: the forms that Mark must
  // agree with.
  bool MarkByByte(const std::array<char, BlockSize>& block, std::size_t size, char seen);
  bool MarkWithSse2(const std::array<char, BlockSize>& block, std::size_t size, char seen);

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
  // Whether a marked byte of the first `size` is `seen`: the vectors also
  // look at the bytes past `size`, which are no part of the block.
  bool Holds(const std::array<char, BlockSize>& block, std::size_t size, char seen) const;

  std::array<std::uint64_t, Words> words_{};
};

}  // namespace ravo
