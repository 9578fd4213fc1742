// How the rules count the positions of a station record. A record in a
// single-byte character set counts one byte as one position. A record that
// holds a byte above 127 and is well-formed UTF-8 throughout counts one
// character as one, so that a list saved as UTF-8 keeps its columns; its
// bytes are written unchanged all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "text/utf8.h"

namespace ravo {

enum class Measure { Bytes, Characters };

// A character of more than one byte in a text measured in characters: the
// position it stands at, counted from 0, and how many bytes follow its
// first.
struct WideCharacter {
  std::uint16_t position;
  std::uint8_t extra;
  friend bool operator==(const WideCharacter&, const WideCharacter&) = default;
};

// The number of characters of `text` when it is well-formed UTF-8: every
// byte above 127 belongs to a sequence of 2 to 4 bytes that is not
// overlong, no surrogate (U+D800 to U+DFFF) and not above U+10FFFF; no
// continuation byte stands alone and no sequence is cut off. Nothing when
// it is not. (It looks at every byte: the rule as it reads, which the
// measure below, looking only at the bytes above 127, must agree with.)
std::optional<std::size_t> Utf8Characters(std::string_view text);

// The measure and length of a text that grows at its end, as a record does
// while its items are joined with spaces between them. A piece that is not
// well-formed UTF-8 by itself makes the whole text so, since the spaces
// keep the pieces apart. Only the bytes above 127 are looked at, where the
// caller says they stand.
class GrowingMeasure {
 public:
  // `wide`, where given, gets every character of more than one byte of the
  // whole text, in order, as long as the text is well-formed.
  explicit GrowingMeasure(std::vector<WideCharacter>* wide = nullptr) : wide_(wide) {}

  // Adds a piece; `high_bytes` are the places in it of its bytes above
  // 127, in order (places of other bytes among them are passed over).
  void Add(std::string_view piece, std::span<const std::uint16_t> high_bytes) {
    if (high_bytes.empty()) {
      AddAscii(piece.size());
    } else {
      AddWithHighBytes(piece, high_bytes);
    }
  }
  // Bytes of ASCII added, spaces among them: each one character.
  void AddAscii(std::size_t count) {
    bytes_ += count;
    characters_ += count;
  }
  // Bytes of ASCII put in front of the text.
  void AddAsciiInFront(std::size_t count) {
    AddAscii(count);
    if (wide_ && !wide_->empty()) MoveWide(count);
  }

  Measure measure() const {
    return above_127_ && well_formed_ ? Measure::Characters : Measure::Bytes;
  }
  // The text's length by its measure.
  std::size_t Length() const { return measure() == Measure::Characters ? characters_ : bytes_; }

 private:
  // Moves the characters of several bytes `count` positions on.
  void MoveWide(std::size_t count);
  void AddWithHighBytes(std::string_view piece, std::span<const std::uint16_t> high_bytes);

  std::size_t bytes_ = 0;
  std::size_t characters_ = 0;
  bool above_127_ = false;
  bool well_formed_ = true;
  std::vector<WideCharacter>* wide_;
};

}  // namespace ravo
