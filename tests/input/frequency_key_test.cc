#include "input/frequency_key.h"

#include <gtest/gtest.h>

#include <string>

namespace ravo {
namespace {

TEST(AlignmentSpaces, PutsTheFirstFullStopInPositionSix) {
  struct Case {
    const char* item;
    std::size_t spaces;
  } cases[] = {
      {"6000.0", 1}, {"15.5", 3},  {".5", 5}, {"15100.0", 0}, {"123456.0", 0},
      {"9500", 0},   {"1.2.3", 4}, {"", 0},   {"12345", 0},   {"1234.", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(AlignmentSpaces(c.item), c.spaces) << c.item;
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
      "00.0",
      "9\x80"
      "00.0",
      "9\xff"
      "00.0",
      "\xff\xff\xff\xff\xff\xff\xff",
  };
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
