// A short value of a row: a code of PRESETS.TXT or a meter band label.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/utf8.h"

namespace ravo {

// At most ShortText::MaxSize bytes, held in a word of Room bytes whose
// bytes after the text are spaces: so that a row puts the whole word with
// one store and then steps on by the size. That is one of the fast row's
// stores of whole words, which together buy what StoredBytes
// (output/row_fast_columns.h) says.
class ShortText {
 public:
  // A code is one character, of up to a whole UTF-8 sequence; a band label
  // has up to 3.
  static constexpr std::size_t MaxSize = MaxUtf8SequenceLength;
  static constexpr std::size_t Room = 8;

  constexpr ShortText() = default;
  // `text` has at most MaxSize bytes.
  constexpr ShortText(std::string_view text)
      : size_(static_cast<std::uint8_t>(std::min(text.size(), MaxSize))) {
    std::copy_n(text.begin(), size_, bytes_.begin());
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }
  constexpr std::size_t size() const { return size_; }
  // All Room bytes, the text first.
  constexpr const std::array<char, Room>& word() const { return bytes_; }

  friend constexpr bool operator==(const ShortText& a, std::string_view b) { return a.view() == b; }

 private:
  std::array<char, Room> bytes_{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  std::uint8_t size_ = 0;
};

}  // namespace ravo
