#include "input/byte_search.h"

#include <gtest/gtest.h>

#include <string>

namespace ravo {
namespace {

// Every way of searching, on every length of run up to a few vectors, with
// the byte sought at every place and at none.
TEST(FindEither, EveryPlaceInRunsOfEveryLength) {
  for (std::size_t length = 0; length <= 100; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (char sought : {'"', '\\'}) {
        std::string run(length, 'x');
        if (at < length) run[at] = sought;
        if (at + 5 < length) run[at + 5] = '"';  // a later one is not the first
        for (const auto& search : ByteSearches()) {
          const char* found = search.find_either(run.data(), run.data() + length, '"', '\\');
          EXPECT_EQ(found - run.data(), static_cast<std::ptrdiff_t>(at))
              << "length " << length << ", at " << at;
        }
      }
    }
  }
}

TEST(FindStop, EveryPlaceInRunsOfEveryLength) {
  for (std::size_t length = 0; length <= 100; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (char stop : {'\0', '\r', '\x1a', ',', '"', '\\'}) {
        // What lies past the run is never found; 27 is just above the limit.
        std::string buffer(length + SearchPadding, '\0');
        std::fill_n(buffer.begin(), length + 1, 'x');
        if (at > 0) buffer[at - 1] = 27;
        if (at < length) buffer[at] = stop;
        for (const auto& search : ByteSearches()) {
          const char* found =
              search.find_stop(buffer.data(), buffer.data() + length, {26, ',', '"', '\\'});
          EXPECT_EQ(found - buffer.data(), static_cast<std::ptrdiff_t>(at))
              << "length " << length << ", at " << at << ", byte " << int(stop);
        }
      }
    }
  }
}

}  // namespace
}  // namespace ravo
