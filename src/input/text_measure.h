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

#include "text/utf8.h"

namespace ravo {

enum class Measure { Bytes, Characters };

// A character of more than one byte in a text measured in characters: the
// position it stands at, counted from 0, and how many bytes follow the
// first of a character in it and in every one before it, so that every
// position after it up to the next such character begins that many bytes
// after its own number.
struct WideCharacter {
  std::uint16_t position;
  std::uint16_t shift;
  friend bool operator==(const WideCharacter&, const WideCharacter&) = default;
};
// The position of none: the last of a list of wide characters has it, to
// mark the list's end.
inline constexpr std::uint16_t NoPosition = UINT16_MAX;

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
// caller says they stand: the item reader has found them in its one look
// at each block. Not looking at every byte again buys 1,522 instructions a
// record on the plain list of bench/instructions.sh (909 a record with it,
// 2,431 without), 1,551 on its UTF-8 twin (1,567 and 3,118).
class GrowingMeasure {
 public:
  // `wide`, a room of one or more, where given, gets the characters of
  // more than one byte of the whole text, in order, as long as the text is
  // well-formed, and after them the mark of their end: as many as it has
  // room for but one, so that a room of n + 1 gets every one that stands
  // before position n.
  GrowingMeasure() = default;
  explicit GrowingMeasure(std::span<WideCharacter> wide)
      : wide_(wide.data()), wide_end_(wide.data()), wide_full_(wide.data() + wide.size() - 1) {}

  // Adds a piece; `high_bytes` are the places in it of its bytes above
  // 127, in order, and of no other byte.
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
  // The characters of more than one byte noted, and the mark of their end,
  // in a text measured in characters.
  std::span<const WideCharacter> Wide() const {
    return {wide_, static_cast<std::size_t>(wide_end_ - wide_) + 1};
  }

  Measure measure() const { return measure_; }
  // The text's length by its measure.
  std::size_t Length() const { return measure() == Measure::Characters ? characters_ : bytes_; }

 private:
  void AddWithHighBytes(std::string_view piece, std::span<const std::uint16_t> high_bytes);
  // The rest of it, once the piece's bytes are counted: its characters of
  // several bytes noted, with a look at the room or without. `bytes_before`
  // and `shift` are the text's bytes before the piece, and those less its
  // characters.
  template <bool CheckRoom>
  void AddCharacters(std::string_view piece, std::span<const std::uint16_t> high_bytes,
                     std::size_t bytes_before, std::size_t shift);

  std::size_t bytes_ = 0;
  std::size_t characters_ = 0;
  Measure measure_ = Measure::Bytes;
  bool well_formed_ = true;
  WideCharacter* wide_ = nullptr;
  WideCharacter* wide_end_ = nullptr;
  // Where the room is full: the place of the end mark.
  WideCharacter* wide_full_ = nullptr;
};

}  // namespace ravo
