#include "input/byte_search.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace ravo {
namespace {

using Block = std::array<char, BlockSize>;
using Words = std::array<std::uint64_t, BlockSize / 64>;

// The forms of the mark finder, which must agree: byte by byte, with SSE2,
// with AVX2 where the processor has it, and the one chosen for it.
struct Form {
  const char* name;
  MarkFinder find;
};
std::vector<Form> Forms() {
  std::vector<Form> forms = {
      {"chosen", &FindMarks}, {"SSE2", &FindMarksWithSse2}, {"byte by byte", &FindMarksByByte}};
  if (ProcessorHasAvx2()) forms.push_back({"AVX2", &FindMarksWithAvx2});
  return forms;
}

// The marked bytes, from the rule: below 32, above 127, '"', ',' and '\'.
bool MarkedByTheRule(int value) {
  return value < 32 || value > 127 || value == '"' || value == ',' || value == '\\';
}

// The marks of the first `size` bytes of a block by a form, into words
// that are all ones before: a word after the one of the last byte must be
// left as it was.
Words Marks(MarkFinder find, const Block& block, std::size_t size) {
  Words words;
  words.fill(~std::uint64_t{0});
  find(block.data(), size, words.data());
  for (std::size_t word = (size + 63) / 64; word < words.size(); ++word) {
    EXPECT_EQ(words[word], ~std::uint64_t{0}) << "word " << word << " of size " << size;
    words[word] = 0;
  }
  return words;
}

// The places whose bits are set.
std::vector<std::size_t> Walk(const Words& words) {
  std::vector<std::size_t> places;
  for (std::size_t word = 0; word < words.size(); ++word)
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1)
      places.push_back(word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
  return places;
}

// Every byte value at every place of a block: marked exactly where the rule
// says, in every form; a byte past the size is never marked.
TEST(FindMarks, EveryByteValueAtEveryPlace) {
  const std::vector<Form> forms = Forms();
  for (int value = 0; value < 256; ++value) {
    Block block;
    block.fill('x');
    for (std::size_t at = 0; at < BlockSize; ++at) {
      block[at] = static_cast<char>(value);
      for (std::size_t size : {BlockSize, at + 1, at}) {
        std::vector<std::size_t> expected;
        if (at < size && MarkedByTheRule(value)) expected.push_back(at);
        for (const auto& form : forms) {
          ASSERT_EQ(Walk(Marks(form.find, block, size)), expected)
              << form.name << ", byte " << value << " at " << at << ", size " << size;
        }
      }
      block[at] = 'x';
    }
  }
}

// The form chosen for a processor with AVX2, and for one without.
TEST(FindMarks, ChoosesTheFormForTheProcessor) {
  EXPECT_EQ(ChooseMarkFinder(true), &FindMarksWithAvx2);
  EXPECT_EQ(ChooseMarkFinder(false), &FindMarksWithSse2);
}

// A block full of marks and of none, and mixed runs: the forms agree on
// every bit, and mark what the rule marks.
TEST(FindMarks, FormsAgreeOnMixedBlocks) {
  const std::string fill = "\x81\xfe,\"\\\x1a\r\n a.Z~\x7f\x1f\x20\x21\x2b\x2d\x5b\x5d\x09";
  for (std::size_t size = 0; size <= BlockSize; ++size) {
    Block block;
    for (std::size_t i = 0; i < BlockSize; ++i) block[i] = fill[(i * 5 + size) % fill.size()];
    Words plain = Marks(&FindMarksByByte, block, size);
    for (const auto& form : Forms())
      EXPECT_EQ(Marks(form.find, block, size), plain) << form.name << " " << size;
    std::vector<std::size_t> expected;
    for (std::size_t i = 0; i < size; ++i)
      if (MarkedByTheRule(static_cast<unsigned char>(block[i]))) expected.push_back(i);
    EXPECT_EQ(Walk(plain), expected) << size;
  }
}

}  // namespace
}  // namespace ravo
