// How the rules count the positions of a station record. A record in a
// single-byte character set counts one byte as one position. A record that
// holds a byte above 127 and is well-formed UTF-8 throughout counts one
// character as one, so that a list saved as UTF-8 keeps its columns; its
// bytes are written unchanged all the same.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "text/utf8.h"

namespace ravo {

enum class Measure { Bytes, Characters };

// The first byte of `text` above 127 from `from` on; text.size() when none.
std::size_t NextAbove127(std::string_view text, std::size_t from);

// The number of characters of `text` when it is well-formed UTF-8: every
// byte above 127 belongs to a sequence of 2 to 4 bytes that is not
// overlong, no surrogate (U+D800 to U+DFFF) and not above U+10FFFF; no
// continuation byte stands alone and no sequence is cut off. Nothing when
// it is not.
std::optional<std::size_t> Utf8Characters(std::string_view text);

// Where each of the first Count positions of `text` begins, `text` being
// well-formed UTF-8 no longer than a text value: `starts[i]` is the byte at
// which the character at position i + 1 begins. Past the end of `text`,
// every position is taken to be one more byte further on, as if `text`
// were filled up with spaces.
template <std::size_t Count>
void CharacterStarts(std::string_view text, std::array<std::uint16_t, Count>& starts);

// The measure and length of a text that grows at its end, as a record does
// while its items are joined with spaces between them. A piece that is not
// well-formed UTF-8 by itself makes the whole text so, since the spaces
// keep the pieces apart.
class GrowingMeasure {
 public:
  void Add(std::string_view piece);
  // Bytes of ASCII added, spaces among them: each one character.
  void AddAscii(std::size_t count) {
    bytes_ += count;
    characters_ += count;
  }
  Measure measure() const {
    return above_127_ && well_formed_ ? Measure::Characters : Measure::Bytes;
  }
  // The text's length by its measure.
  std::size_t Length() const { return measure() == Measure::Characters ? characters_ : bytes_; }

 private:
  std::size_t bytes_ = 0;
  std::size_t characters_ = 0;
  bool above_127_ = false;
  bool well_formed_ = true;
};

// The places of a text of Count bytes: 0, 1, 2 and so on.
template <std::size_t Count>
constexpr std::array<std::uint16_t, Count> BytePlaces = [] {
  std::array<std::uint16_t, Count> places{};
  for (std::size_t i = 0; i < Count; ++i) places[i] = static_cast<std::uint16_t>(i);
  return places;
}();

// A position begins as many bytes after its own number (counted from 0) as
// the characters before it have continuation bytes: `shift`, which grows
// at each character of several bytes.
template <std::size_t Count>
void CharacterStarts(std::string_view text, std::array<std::uint16_t, Count>& starts) {
  std::size_t position = 0;  // the first position not yet placed
  std::size_t at = 0;        // the byte where it begins
  std::uint16_t shift = 0;
  for (;;) {
    // Only the bytes of the first Count positions are looked at.
    std::size_t end = std::min(text.size(), Count + shift);
    std::size_t high = NextAbove127(text.substr(0, end), at);
    // Up to the character at `high`, every position is one byte.
    std::size_t last = high == end ? Count : high - shift + 1;
    for (std::size_t i = position; i < last; ++i)
      starts[i] = static_cast<std::uint16_t>(BytePlaces<Count>[i] + shift);
    if (last == Count) return;
    std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[high]));
    shift = static_cast<std::uint16_t>(shift + length - 1);
    position = last;
    at = high + length;
  }
}

}  // namespace ravo
