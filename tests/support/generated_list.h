// Station lists made up for the tests that hold the program to the
// reference converter over many records.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace ravo::testing {

// A list of `lines` lines of the layout's length or near it (250 to 329
// bytes, so that some entries take two lines), of letters, digits, blanks,
// tabs, commas, quotes, backslashes and bytes above 127, the frequency in
// front (from 1000.0 to 29999.0, in the bands and outside them); CR LF
// line ends and a bare LF now and then. The same seed gives the same list.
inline std::string GeneratedList(unsigned seed, std::size_t lines) {
  std::mt19937 random(seed);
  const std::string pool =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789     ..!!#\t"
      "\xe9\xf1\xfc\xc5\xd8\xa0\xa4\xa5\xb0\xb7,\"\\";
  std::string list;
  for (std::size_t i = 0; i < lines; ++i) {
    std::string line = std::to_string(1000 + random() % 29000);
    line.insert(0, 5 - line.size(), ' ');
    line += ".0";
    std::size_t length = 250 + random() % 80;
    while (line.size() < length) line += pool[random() % pool.size()];
    list += line + (random() % 8 ? "\r\n" : "\n");
  }
  return list;
}

}  // namespace ravo::testing
