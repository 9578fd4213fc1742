#include "output/meter_band.h"

#include <gtest/gtest.h>

namespace ravo {
namespace {

TEST(ClassifyMeterBand, EveryBoundOfEveryRow) {
  // Where rows overlap the later one wins, so the bounds that fall inside
  // a later row carry its label.
  const std::map<std::string_view, std::string_view> later_row = {{" 4000.0", "75"},
                                                                  {"21450.0", "13"}};
  for (const auto& row : MeterBandTable()) {
    for (auto bound : {row.low, row.high}) {
      auto expected = later_row.count(bound) ? later_row.at(bound) : row.label;
      EXPECT_EQ(ClassifyMeterBand(bound), expected) << bound;
    }
  }
  EXPECT_EQ(MeterBandTable().size(), 21u);
}

TEST(ClassifyMeterBand, Keys) {
  struct Case {
    std::string_view key;
    std::string_view band;
  } cases[] = {
      {" 1800.0", "160"},
      {" 2000.0", "160"},
      {" 2300.0", "120"},
      {" 2495.0", "120"},
      {" 3500.0", "80"},
      {" 3899.9", "80"},
      {" 3900.0", "75"},
      {" 3950.0", "75"},
      {" 4000.0", "75"},
      {" 6000.0", "49"},
      {" 7000.0", "40"},
      {" 7100.0", "40"},
      {" 7200.0", "40"},
      {" 7300.0", "40"},
      {" 9500.0", "31"},
      {"21000.0", "15"},
      {"21449.9", "15"},
      {"21450.0", "13"},
      {"21850.0", "13"},
      {"18068.0", "17"},
      {"18168.0", "17"},
      {"17550.0", "16"},
      {"17900.0", "16"},
      {"29700.0", "10"},
      // Between rows, below the first, above the last.
      {" 2100.0", ""},
      {" 5500.0", ""},
      {" 7300.1", ""},
      {"12050.1", ""},
      {"18000.0", ""},
      {"  153.0", ""},
      {" 1799.9", ""},
      {"29700.1", ""},
      {"30000.0", ""},
      // Keys not in the aligned layout are compared as text all the same.
      {"9500   ", ""},
      {"3900.00", ""},
      {"1800.0 ", ""},
      {"       ", ""},
      // Bytes above 127 sort above the digits.
      {" 9\xe9"
       "00.0",
       ""},
      {"\xff"
       "0000.0",
       ""},
      {"1015\x80.0", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyMeterBand(c.key), c.band) << c.key;
}

}  // namespace
}  // namespace ravo
