#include "input/text_measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ravo {
namespace {

TEST(Utf8Characters, WellFormedOrNot) {
  struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> characters;  // nothing: not well-formed
  } cases[] = {
      {"empty", "", 0},
      {"ASCII", "9500.0 Radio", 12},
      {"two bytes, the lowest and the highest", "\xC2\x80\xDF\xBF", 2},
      {"three bytes, the lowest and the highest", "\xE0\xA0\x80\xEF\xBF\xBF", 2},
      {"just below and above the surrogates", "\xED\x9F\xBF\xEE\x80\x80", 2},
      {"four bytes, the lowest and U+10FFFF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", 2},
      {"mixed with ASCII",
       "Monta\xC3\xB1"
       "a \xF0\x9F\x93\xBB!",
       10},
      {"overlong two bytes", "\xC0\xAF", std::nullopt},
      {"overlong two bytes, highest", "\xC1\xBF", std::nullopt},
      {"overlong three bytes", "\xE0\x9F\xBF", std::nullopt},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", std::nullopt},
      {"surrogate, lowest", "\xED\xA0\x80", std::nullopt},
      {"surrogate, highest", "\xED\xBF\xBF", std::nullopt},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
      {"lead byte of no sequence", "a\xF5\x80\x80\x80", std::nullopt},
      {"byte 255", "\xFF", std::nullopt},
      {"stray continuation byte", "a\x80z", std::nullopt},
      {"continuation after a whole sequence", "\xC3\xB1\xB1", std::nullopt},
      {"cut off at the end", "Monta\xC3", std::nullopt},
      {"cut off by ASCII", "\xE2\x82z", std::nullopt},
      {"a lone Latin-1 byte",
       "Monta\xF1"
       "a",
       std::nullopt},
      {"UTF-8 beside a Latin-1 byte", "\xC3\xB1 \xF1", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8Characters(c.text), c.characters) << c.name;
}

TEST(CharacterStarts, WhereEachPositionBegins) {
  std::array<std::uint16_t, 8> starts;
  CharacterStarts(
      "a\xC3\xB1"
      "b\xF0\x9F\x93\xBB"
      "c",
      starts);
  // Past the end, one byte a position.
  EXPECT_EQ(starts, (std::array<std::uint16_t, 8>{0, 1, 3, 4, 8, 9, 10, 11}));
  std::array<std::uint16_t, 3> first;
  CharacterStarts("\xE2\x82\xAC\xC3\xB1\xC3\xB1\xC3\xB1", first);
  EXPECT_EQ(first, (std::array<std::uint16_t, 3>{0, 3, 5}));
}

// The lead bytes at the edges of each sequence length: a character, then
// two of ASCII.
TEST(CharacterStarts, LeadBytesOfEachLength) {
  struct Case {
    std::string character;
  } cases[] = {
      {"\xC2\x80"},     {"\xDF\xBF"},         {"\xE0\xA0\x80"},
      {"\xEF\xBF\xBD"}, {"\xF0\x90\x80\x80"}, {"\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::array<std::uint16_t, 3> starts;
    CharacterStarts(c.character + "ab", starts);
    auto length = static_cast<std::uint16_t>(c.character.size());
    EXPECT_EQ(starts,
              (std::array<std::uint16_t, 3>{0, length, static_cast<std::uint16_t>(length + 1)}))
        << std::hex << static_cast<int>(static_cast<unsigned char>(c.character[0]));
  }
}

// Pieces joined one after the other: the whole is measured in characters
// as long as every piece is well-formed and one holds a byte above 127.
TEST(GrowingMeasure, MeasureAndLengthOfTheWhole) {
  struct Case {
    std::vector<std::string> pieces;
    Measure measure;
    std::size_t length;
  } cases[] = {
      {{}, Measure::Bytes, 0},
      {{"abc", " ", "de"}, Measure::Bytes, 6},
      {{"abc", " ", "d\xC3\xA9"}, Measure::Characters, 6},
      {{"\xC3\xA9", " ", "abc"}, Measure::Characters, 5},
      {{"\xC3\xA9", " ", "\xE9"}, Measure::Bytes, 4},
      {{"\xE9", " ", "\xC3\xA9"}, Measure::Bytes, 4},
      {{"\xC3", " ", "\xA9"}, Measure::Bytes, 3},
  };
  for (const auto& c : cases) {
    GrowingMeasure measure;
    for (const auto& piece : c.pieces) measure.Add(piece);
    EXPECT_EQ(measure.measure(), c.measure) << c.pieces.size();
    EXPECT_EQ(measure.Length(), c.length) << c.pieces.size();
  }
}

}  // namespace
}  // namespace ravo
