#include "input/file_name.h"

#include <gtest/gtest.h>

#include <string>

namespace ravo {
namespace {

TEST(IsValidFileName, RefusesWildcardsControlsAndReservedCharacters) {
  struct Case {
    std::string name;
    bool valid;
  } cases[] = {
      {"list.txt", true},
      {"", true},
      {"../lists/Liste ñ 2.txt", true},
      {"C:list.txt", true},  // a colon after a drive letter
      {"z:\\lists\\a", true},
      {"a*.txt", false},
      {"a?.txt", false},
      {"a\"b", false},
      {"a+b", false},
      {"a,b", false},
      {"a;b", false},
      {"a<b", false},
      {"a=b", false},
      {"a>b", false},
      {"a[b", false},
      {"a]b", false},
      {"a|b", false},
      {"ab:c", false},  // a colon elsewhere
      {"1:b", false},   // after no letter
      {":b", false},
      {"a::", false},
      {"a\tb", false},
      {std::string("a\0b", 3), false},
      {"a\x1f", false},
      {"a\x7f", false},
      {" !#$%&'()-@^_`{}~.", true},  // the printable characters that are no trouble
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidFileName(c.name), c.valid) << c.name;
}

}  // namespace
}  // namespace ravo
