#include "output/hour_flags.h"

#include <gtest/gtest.h>

namespace ravo {
namespace {

std::string Flags(std::string_view graphic) {
  auto flags = DeriveHourFlags(graphic);
  return std::string(flags.begin(), flags.end());
}

// A graphic of blank cells with `cell` at hour `hour`.
std::string WithCell(std::size_t hour, std::string_view cell) {
  std::string graphic(48, '.');
  graphic.replace(2 * hour, 2, cell);
  return graphic;
}

TEST(DeriveHourFlags, BlankCellsInAnyMix) {
  const std::string zeros(25, '0');
  for (std::string_view cell : {"  ", "..", "!!", ".!", "!.", " .", ". ", " !", "! "}) {
    std::string graphic;
    for (int hour = 0; hour < 24; ++hour) graphic += cell;
    EXPECT_EQ(Flags(graphic), zeros) << cell;
  }
}

TEST(DeriveHourFlags, OneMarkedHalfIsEnough) {
  struct Case {
    std::string_view cell;
    char flag;
  } cases[] = {{" x", '1'},    {"5.", '1'},    {"##", '1'}, {"\t\t", '1'}, {"\x01.", '1'},
               {".\xb0", '1'}, {"\xff ", '1'}, {",!", '1'}, {"..", '0'}};
  for (const auto& c : cases) {
    for (std::size_t hour : {1, 12, 23}) {
      std::string expected(25, '0');
      expected[hour] = c.flag;
      EXPECT_EQ(Flags(WithCell(hour, c.cell)), expected) << c.cell << " at " << hour;
    }
  }
}

TEST(DeriveHourFlags, Hour24RepeatsHour00) {
  EXPECT_EQ(Flags(WithCell(0, "#.")), "1" + std::string(23, '0') + "1");
  EXPECT_EQ(Flags(WithCell(23, "##")), std::string(23, '0') + "10");
}

TEST(DeriveHourFlags, EachHourReadsItsOwnCell) {
  // A mark in either character of hour h's cell, characters 2h+1 and
  // 2h+2 counted from 1, sets flag h alone (and HR 24 with HR 00).
  for (std::size_t hour = 0; hour < 24; ++hour) {
    for (std::size_t half = 0; half < 2; ++half) {
      std::string graphic(48, '.');
      graphic[2 * hour + half] = '#';
      std::string expected(25, '0');
      expected[hour] = '1';
      if (hour == 0) expected[24] = '1';
      EXPECT_EQ(Flags(graphic), expected) << "hour " << hour << ", half " << half;
    }
  }
}

}  // namespace
}  // namespace ravo
