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

// The places of a text's bytes above 127, as the item reader gives them.
std::vector<std::uint16_t> HighBytes(std::string_view text) {
  std::vector<std::uint16_t> places;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) > 127) places.push_back(static_cast<std::uint16_t>(i));
  return places;
}

// The characters noted, less the mark of their end, which must be there.
std::vector<WideCharacter> Noted(const GrowingMeasure& measure) {
  auto wide = measure.Wide();
  EXPECT_FALSE(wide.empty());
  if (wide.empty()) return {};
  EXPECT_EQ(wide.back(), (WideCharacter{NoPosition, 0}));
  return {wide.begin(), wide.end() - 1};
}

// The lead bytes at the edges of each sequence length: a character of it
// measured as one between two of ASCII, its place and the number of bytes
// after its first noted.
TEST(GrowingMeasure, LeadBytesOfEachLength) {
  struct Case {
    std::string character;
  } cases[] = {
      {"\xC2\x80"},     {"\xDF\xBF"},         {"\xE0\xA0\x80"},
      {"\xEF\xBF\xBD"}, {"\xF0\x90\x80\x80"}, {"\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    auto lead = static_cast<unsigned char>(c.character[0]);
    std::string text = "a" + c.character + "b";
    WideCharacter room[4];
    GrowingMeasure measure(room);
    measure.Add(text, HighBytes(text));
    EXPECT_EQ(measure.measure(), Measure::Characters) << std::hex << int(lead);
    EXPECT_EQ(measure.Length(), 3u) << std::hex << int(lead);
    auto extra = static_cast<std::uint16_t>(c.character.size() - 1);
    EXPECT_EQ(Noted(measure), (std::vector<WideCharacter>{{1, extra}})) << std::hex << int(lead);
  }
}

// Pieces joined one after the other: the whole is measured in characters
// as long as every piece is well-formed and one holds a byte above 127.
// Only the bytes above 127 are looked at, where they are said to stand.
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
      {{"\xE2\x82z"}, Measure::Bytes, 3},
  };
  for (const auto& c : cases) {
    GrowingMeasure measure;
    for (const auto& piece : c.pieces) measure.Add(piece, HighBytes(piece));
    EXPECT_EQ(measure.measure(), c.measure) << c.pieces.size();
    EXPECT_EQ(measure.Length(), c.length) << c.pieces.size();
  }
}

// Where the characters of several bytes stand in the whole, spaces in
// front of them included, and how many bytes follow the first of a
// character in each and in those before it; places of other bytes among
// those said are passed over.
TEST(GrowingMeasure, PlacesOfTheWideCharacters) {
  WideCharacter room[4];
  GrowingMeasure measure(room);
  measure.AddAscii(2);
  std::string first = "a\xC3\xB1\"b\xF0\x9F\x93\xBB";
  measure.Add(first, HighBytes(first));
  measure.AddAscii(1);
  measure.Add("\xE2\x82\xAC", HighBytes("\xE2\x82\xAC"));
  // "  a" n-tilde '"' "b" radio " " euro: positions 3, 6 and 8.
  EXPECT_EQ(Noted(measure), (std::vector<WideCharacter>{{3, 1}, {6, 4}, {8, 6}}));
  EXPECT_EQ(measure.Length(), 9u);
}

// A room of n + 1 gets the first n characters of several bytes, every one
// before position n among them, and the end mark; the measure goes on.
TEST(GrowingMeasure, NotesAsManyAsTheRoomHolds) {
  WideCharacter room[3];
  GrowingMeasure measure(room);
  std::string text = "\xC3\xA9\xC3\xA9 \xC3\xA9";
  measure.Add(text, HighBytes(text));
  EXPECT_EQ(Noted(measure), (std::vector<WideCharacter>{{0, 1}, {1, 2}}));
  EXPECT_EQ(measure.measure(), Measure::Characters);
  EXPECT_EQ(measure.Length(), 4u);
}

}  // namespace
}  // namespace ravo
