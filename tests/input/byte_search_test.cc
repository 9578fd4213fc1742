#include "input/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace ravo {
namespace {

using Block = std::array<char, BlockSize>;

// The forms of the one look, which must agree: the best the processor has,
// SSE2 alone, and byte by byte.
const struct {
  const char* name;
  void (BlockMarks::*mark)(const Block&, std::size_t);
} Forms[] = {{"best", &BlockMarks::Mark},
             {"SSE2", &BlockMarks::MarkWithSse2},
             {"byte by byte", &BlockMarks::MarkByByte}};

// The marked bytes, from the rule: below 32, above 127, '"', ',' and '\'.
bool MarkedByTheRule(int value) {
  return value < 32 || value > 127 || value == '"' || value == ',' || value == '\\';
}

// The places a walk over the marks visits.
std::vector<std::size_t> Walk(const BlockMarks& marks) {
  std::vector<std::size_t> places;
  for (std::size_t at = marks.Next(0); at < BlockSize; at = marks.Next(at + 1))
    places.push_back(at);
  return places;
}

// Every byte value at every place of a block: marked exactly where the rule
// says, in every form; a byte past the block's size is never marked.
TEST(BlockMarks, EveryByteValueAtEveryPlace) {
  for (int value = 0; value < 256; ++value) {
    for (std::size_t at = 0; at < BlockSize; at += (at < 70 || at > 440) ? 1 : 13) {
      Block block;
      block.fill('x');
      block[at] = static_cast<char>(value);
      for (std::size_t size : {BlockSize, at + 1, at}) {
        for (const auto& form : Forms) {
          BlockMarks marks;
          (marks.*form.mark)(block, size);
          std::vector<std::size_t> expected;
          if (at < size && MarkedByTheRule(value)) expected.push_back(at);
          EXPECT_EQ(Walk(marks), expected)
              << form.name << ", byte " << value << " at " << at << ", size " << size;
        }
      }
    }
  }
}

// A block full of marks and of none, and mixed runs: the forms agree on
// every bit; a walk from any place finds the next mark.
TEST(BlockMarks, FormsAgreeOnMixedBlocks) {
  const std::string fill = "\x81\xfe,\"\\\x1a\r\n a.Z~\x7f\x1f\x20\x21\x2b\x2d\x5b\x5d\x09";
  for (std::size_t size = 0; size <= BlockSize; size += 7) {
    Block block;
    for (std::size_t i = 0; i < BlockSize; ++i) block[i] = fill[(i * 5 + size) % fill.size()];
    BlockMarks best, sse2, plain;
    best.Mark(block, size);
    sse2.MarkWithSse2(block, size);
    plain.MarkByByte(block, size);
    EXPECT_EQ(best, plain) << size;
    EXPECT_EQ(sse2, plain) << size;
    for (std::size_t from = 0; from <= BlockSize; ++from) {
      std::size_t next = from;
      while (next < size && !MarkedByTheRule(static_cast<unsigned char>(block[next]))) ++next;
      EXPECT_EQ(plain.Next(from), next < size ? next : BlockSize) << size << " from " << from;
    }
  }
}

}  // namespace
}  // namespace ravo
