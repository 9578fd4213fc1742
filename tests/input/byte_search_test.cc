#include "input/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravo {
namespace {

// The search and its plain form, which must agree.
const struct {
  const char* name;
  const char* (*find)(const char*, const char*, const ByteSet&);
} Searches[] = {{"vector", &FindFirstOf}, {"byte by byte", &FindFirstOfByByte}};

// Sets of every size, of low bytes, of bytes above 127, and of both.
const ByteSet Sets[] = {
    ByteSet("\""),
    ByteSet("\"\\"),
    ByteSet(std::string_view("\"\0\x1a", 3)),
    ByteSet("\xe9\x80\xff\x7f"),
    ByteSet(std::string_view(",\r\n\0\x1a", 5)),
};

// Bytes that are in none of the sets: the fill of the runs, all of them
// above 127 or next to a byte of a set, where a signed compare or a search
// for a range instead of the bytes themselves would find one.
const std::string Fill = "\x81\xfe\xe8\xea\x01\x1b\x1c\x0c\x0b\x82\x7e\x2b\x23\x5b\x5d\x09";

bool InAnySet(char c) {
  for (const auto& set : Sets)
    if (set.Contains(c)) return true;
  return false;
}

TEST(FindFirstOf, FillHoldsNoByteOfTheSets) {
  for (char c : Fill) EXPECT_FALSE(InAnySet(c)) << int(static_cast<unsigned char>(c));
}

// Every set, on every length of run up to a few vectors, with a byte of
// the set at every place and at none; a later byte of the set is not the
// first; nothing outside the run is found.
TEST(FindFirstOf, EveryPlaceInRunsOfEveryLength) {
  for (const auto& set : Sets) {
    for (std::size_t length = 0; length <= 100; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        for (std::size_t which = 0; which < set.size(); ++which) {
          // A byte of the set just before and just after the run.
          std::string buffer(length + 2, set[0]);
          for (std::size_t i = 0; i < length; ++i) buffer[i + 1] = Fill[(i * 7 + length) % 16];
          if (at < length) buffer[at + 1] = set[which];
          if (at + 5 < length) buffer[at + 6] = set[0];
          const char* from = buffer.data() + 1;
          for (const auto& search : Searches) {
            EXPECT_EQ(search.find(from, from + length, set) - from, static_cast<std::ptrdiff_t>(at))
                << search.name << ", set of " << set.size() << ", length " << length << ", at "
                << at << ", byte " << int(static_cast<unsigned char>(set[which]));
          }
        }
      }
    }
  }
}

// Every byte value: found when it is in the set, passed over when not.
TEST(FindFirstOf, EveryByteValue) {
  const ByteSet set(std::string_view(",\r\n\0\x1a", 5));
  for (int value = 0; value < 256; ++value) {
    std::string run(40, 'x');
    run[37] = static_cast<char>(value);
    bool in_set = value == ',' || value == '\r' || value == '\n' || value == 0 || value == 26;
    for (const auto& search : Searches) {
      EXPECT_EQ(search.find(run.data(), run.data() + run.size(), set) - run.data(),
                in_set ? 37 : 40)
          << search.name << ", byte " << value;
    }
  }
}

// The search for a byte of a set or above 127, and its plain form: at every
// place of runs of every length, the byte sought a byte of the set or one
// above 127, the run filled with bytes below 128 beside both.
TEST(FindFirstOfOrAbove127, EveryPlaceInRunsOfEveryLength) {
  const ByteSet set("\"\\");
  for (std::size_t length = 0; length <= 100; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (char sought : {'"', '\\', '\x80', '\xff'}) {
        std::string buffer(length + 2, '"');
        for (std::size_t i = 0; i < length; ++i) buffer[i + 1] = "\x7f!#[]a"[i % 6];
        if (at < length) buffer[at + 1] = sought;
        const char* from = buffer.data() + 1;
        EXPECT_EQ(FindFirstOfOrAbove127(from, from + length, set) - from,
                  static_cast<std::ptrdiff_t>(at))
            << "length " << length << ", at " << at;
        EXPECT_EQ(FindFirstOfOrAbove127ByByte(from, from + length, set) - from,
                  static_cast<std::ptrdiff_t>(at))
            << "length " << length << ", at " << at;
      }
    }
  }
}

// The search for a byte above 127 and its plain form, at every place of
// runs of every length, the run filled with the bytes just below.
TEST(FindFirstAbove127, EveryPlaceInRunsOfEveryLength) {
  for (std::size_t length = 0; length <= 100; ++length) {
    for (std::size_t at = 0; at <= length; ++at) {
      for (char high : {'\x80', '\xc3', '\xff'}) {
        std::string buffer(length + 2, '\x80');
        for (std::size_t i = 0; i < length; ++i) buffer[i + 1] = "\x7f\x00 a"[i % 4];
        if (at < length) buffer[at + 1] = high;
        const char* from = buffer.data() + 1;
        EXPECT_EQ(FindFirstAbove127(from, from + length) - from, static_cast<std::ptrdiff_t>(at))
            << "length " << length << ", at " << at;
        EXPECT_EQ(FindFirstAbove127ByByte(from, from + length) - from,
                  static_cast<std::ptrdiff_t>(at))
            << "length " << length << ", at " << at;
      }
    }
  }
}

}  // namespace
}  // namespace ravo
