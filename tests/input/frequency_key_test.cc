#include "input/frequency_key.h"

#include <gtest/gtest.h>

#include <string>

namespace ravo {
namespace {

// Positions 1 to 5 are tested: the first full stop among them goes to
// position 6. An item measured in characters counts a character of several
// bytes as one position.
TEST(AlignmentSpaces, PutsTheFirstFullStopInPositionSix) {
  const Measure Bytes = Measure::Bytes, Characters = Measure::Characters;
  struct Case {
    const char* item;
    Measure measure;
    std::size_t spaces;
  } cases[] = {
      {"6000.0", Bytes, 1},
      {"15.5", Bytes, 3},
      {".5", Bytes, 5},
      {"15100.0", Bytes, 0},
      {"123456.0", Bytes, 0},
      {"9500", Bytes, 0},
      {"1.2.3", Bytes, 4},
      {"", Bytes, 0},
      {"12345", Bytes, 0},
      {"1234.", Bytes, 1},
      {"\xC3\xB1.5", Characters, 4},
      {"\xC3\xB1.5", Bytes, 3},
      {"\xF0\x9F\x93\xBB\xC3\xB1\xC3\xB1\xC3\xB1.0", Characters, 1},
      {"\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1\xC3\xB1.0", Characters, 0},
      {"12\xC3\xB1", Characters, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AlignmentSpaces(c.item, c.measure), c.spaces) << c.item;
}

// Keys compare as their first 7 characters do, byte by byte as unsigned
// numbers: the space below the full stop below the digits, bytes above 127
// above all of them; the 8th character and beyond do not count.
TEST(FrequencyKey, OrdersAsItsText) {
  const std::string ascending[] = {
      "       ",
      "     .5",
      " 1800.0",
      " 1800.1",
      " 9500.0",
      "10100.0",
      "29700.0",
      "9500   ",
      "9\x7f"
      "000.0",
      "9\x80"
      "000.0",
      "9\xff"
      "000.0",
      "\xff\xff\xff\xff\xff\xff\xff",
  };
  for (const auto& key : ascending) ASSERT_EQ(key.size(), FrequencyKeyLength) << key;
  for (std::size_t i = 0; i < std::size(ascending); ++i) {
    for (std::size_t j = 0; j < std::size(ascending); ++j) {
      FrequencyKey a(ascending[i]), b(ascending[j]);
      EXPECT_EQ(a < b, i < j) << ascending[i] << " < " << ascending[j];
      EXPECT_EQ(a == b, i == j) << ascending[i] << " == " << ascending[j];
    }
  }
  EXPECT_EQ(FrequencyKey(" 9500.0 rest"), FrequencyKey(" 9500.0"));
}

}  // namespace
}  // namespace ravo
