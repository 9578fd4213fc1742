// The fast form's columns of a record and its copies: the columns of a
// record measured in bytes at their fixed places, those of one measured in
// characters found by a cursor over its characters of several bytes, and
// copies in stored words that put bytes past their piece for the pieces
// after it to cover. Only row_fast.cc uses them; the reference converter
// (tests/reference/row.cc) writes the same row by the rules alone.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "input/preset_table.h"
#include "input/station_record.h"
#include "input/text_measure.h"
#include "output/hour_flags.h"
#include "output/load_file_writer.h"
#include "output/row_layout.h"
#include "text/utf8.h"

namespace ravo {

// The widest store of the fast form: 16 bytes, a vector register's.
inline constexpr std::size_t StoreBytes = 16;

// How the fast form stores a piece of `size` bytes: in one word of 4, 8 or
// StoreBytes bytes, or in words of StoreBytes the last of which ends with
// the piece. What
// it stores past the piece, the pieces after it cover, as each is stored
// in its turn at its place; the row has room for it. Storing so, not byte
// for byte exactly, buys 127 instructions a record of 889 on a list in
// Latin-1 (14 %), 226 of 1,496 in UTF-8 (15 %).
constexpr std::size_t StoredBytes(std::size_t size) {
  return size <= 4 ? 4 : size <= 8 ? 8 : size <= StoreBytes ? StoreBytes : size;
}
// The most bytes that a store of the fast form puts past its piece.
inline constexpr std::size_t MaxStoredPast = StoreBytes;

// Copies `Size` bytes so, when `from` has StoredBytes(Size) bytes to read;
// else exactly.
template <std::size_t Size, bool Readable>
[[gnu::always_inline]] inline void CopyInWords(char* to, const char* from) {
  if constexpr (!Readable) {
    std::memcpy(to, from, Size);
  } else if constexpr (Size <= StoreBytes) {
    std::memcpy(to, from, StoredBytes(Size));
  } else {
    for (std::size_t at = 0; at + StoreBytes < Size; at += StoreBytes)
      std::memcpy(to + at, from + at, StoreBytes);
    std::memcpy(to + Size - StoreBytes, from + Size - StoreBytes, StoreBytes);
  }
}

// Copies `count` bytes, at least StoreBytes, of a size known only when a
// row is written, reading none past them: in words of StoreBytes from the
// first and one
// that ends with the last. It stores nothing past them.
[[gnu::always_inline]] inline void CopyLongInWords(char* to, const char* from, std::size_t count) {
  for (std::size_t at = 0; at + StoreBytes < count; at += StoreBytes)
    std::memcpy(to + at, from + at, StoreBytes);
  std::memcpy(to + count - StoreBytes, from + count - StoreBytes, StoreBytes);
}

// Whether what the fast form reads of a column lies within the record's
// first Status.first positions, which every record that a row is written
// from has (one that ends before is filled up with spaces).
constexpr bool WordsReadFit(Column c, std::size_t stored) {
  return c.first - 1 + stored <= Status.first;
}
constexpr bool WordsReadFit(Column c) { return WordsReadFit(c, StoredBytes(c.width)); }

// How many bytes the fast form copies of a column of a record in UTF-8
// that holds characters of several bytes: its width and AccentRoom bytes
// more, rounded up to whole stores of StoreBytes, but no more than
// MaxStoredPast past its width, so that the stores of most such columns
// take all of their bytes. Copying those in words, not exactly, buys 64
// instructions a record of 1,496 on a list in UTF-8 (4.3 %).
// AccentRoom: the bytes beyond one a character that a column copied so
// still takes whole, as four accented letters of two bytes each, or one
// character of four bytes and one of two; a column with more is copied
// exactly.
inline constexpr std::size_t AccentRoom = 4;
constexpr std::size_t CopySize(Column c) {
  return std::min((c.width + AccentRoom + StoreBytes - 1) / StoreBytes * StoreBytes,
                  c.width + MaxStoredPast);
}

// Puts column C, whose bytes begin at `from`, in the fast form's stores.
template <Column C>
[[gnu::always_inline]] inline char* PutColumnInWords(char* at, const char* from) {
  CopyInWords<C.width, WordsReadFit(C)>(at, from);
  return at + C.width;
}

// What a row's pieces that are not cut from columns are filled from.
struct RowValues {
  bool has_status;
  const PresetValues& presets;
  HourFlags flags;
  const ShortText& band;
};

// The columns of a record measured in bytes: each at its fixed place, so
// that a column known when the program is built is copied with a size
// known then. `text` has the record's first TailStart bytes and `tail` its
// bytes from there to Status.first, so that a record that ends before is
// filled up with spaces in a copy of its last bytes only.
struct ByteColumns {
  static constexpr std::size_t BytesPerColumn = 1;
  // Where PROGRAMME begins: what the fast form reads of every column before
  // it lies within the shortest record.
  static constexpr std::size_t TailStart = Programme.first - 1;

  // Where the bytes of a column begin.
  const char* From(Column c) const {
    return c.first - 1 < TailStart ? text + c.first - 1 : tail + (c.first - 1 - TailStart);
  }
  // Puts column C in the fast form's stores.
  template <Column C>
  [[gnu::always_inline]] char* PutInWords(char* at) {
    static_assert(C.first - 1 >= TailStart || C.first - 1 + C.width <= TailStart);
    return PutColumnInWords<C>(at, From(C));
  }
  const char* text;
  const char* tail;
};

// Where the positions of a record measured in characters begin in its
// bytes: a position begins as many bytes after its own number (counted
// from 0) as the characters before it have continuation bytes, the shift
// of the last character of several bytes before it. Found by walking
// forward over the record's characters of several bytes, `wide`; past the
// end of the text every position is one byte further on, as if the text
// were filled up with spaces.
class CharacterPlaces {
 public:
  // `wide` ends with the mark of its end.
  explicit CharacterPlaces(std::span<const WideCharacter> wide)
      : next_(wide.data()), next_position_(next_->position) {}

  // The byte where `position` begins; no earlier position than the last
  // one asked for.
  [[gnu::always_inline]] std::size_t Forward(std::size_t position) {
    while (WideBefore(position)) {
      shift_ = next_->shift;
      ++next_;
      next_position_ = next_->position;
    }
    return position + shift_;
  }
  // Whether a character of several bytes not yet passed stands before
  // `position`.
  bool WideBefore(std::size_t position) const { return next_position_ < position; }
  // How many bytes on from its number a position begins that no such
  // character stands before.
  std::size_t Shift() const { return shift_; }

 private:
  // The next character of several bytes not yet passed, or the end mark,
  // and its position.
  const WideCharacter* next_;
  std::size_t next_position_;
  std::size_t shift_ = 0;
};
static_assert(Status.first - 1 + Status.width <= WideNotedBefore && WideNotedBefore < NoPosition,
              "every character of several bytes before a position asked for is noted");

// The columns that the row takes out of the order of the record: STATUS
// and STN. Every other column begins where the one before it in the row
// ends, or later.
constexpr bool OutOfOrder(Column c) { return c.first == Status.first || c.first == Stn.first; }
// The columns of a record measured in characters, put in the order of the
// row: each column in order is placed by walking forward; STN, and what
// else the row needs to know, are placed beforehand, and STATUS, which
// lies after every column in order, when it is put. A column that holds
// no character of several bytes is copied as in a record measured in
// bytes.
struct CharacterColumns {
  static constexpr std::size_t BytesPerColumn = MaxUtf8SequenceLength;

  // The places found beforehand, in ascending order.
  enum Bound { FreqEnd, GraphicStart, GraphicEnd, StnStart, StnEnd };
  static constexpr std::size_t BoundPositions[] = {
      Freq.width,    Graphic.first - 1,         Graphic.first - 1 + Graphic.width,
      Stn.first - 1, Stn.first - 1 + Stn.width,
  };

  CharacterColumns(std::string_view record, std::span<const WideCharacter> wide)
      : text(record.data()), places(wide) {
    CharacterPlaces ahead(wide);
    for (std::size_t i = 0; i < std::size(BoundPositions); ++i)
      bounds[i] = ahead.Forward(BoundPositions[i]);
  }

  // Puts STATUS or STN, the columns out of the record's order.
  [[gnu::always_inline]] char* PutOutOfOrder(char* at, Column c) {
    std::size_t from, to;
    if (c.first == Status.first) {
      // From where the cursor stands: no column in order that is put
      // before STATUS lies after it.
      CharacterPlaces ahead = places;
      from = ahead.Forward(Status.first - 1);
      to = ahead.Forward(Status.first - 1 + Status.width);
    } else {
      from = bounds[StnStart];
      to = bounds[StnEnd];
    }
    // A size known here, for a column of single bytes, buys 33
    // instructions a record of 1,531 on a list in UTF-8 (2.1 %).
    if (to - from == c.width) {
      std::memcpy(at, text + from, c.width);
      return at + c.width;
    }
    std::memcpy(at, text + from, to - from);
    return at + (to - from);
  }

  // Puts column C in the fast form's stores. A column before which no
  // character of several bytes is left to pass is copied as in a record of
  // bytes, from as many bytes further on as the characters before it have
  // bytes after their first. (A record in UTF-8 has a byte for each of its
  // first Status.first positions and more, so that what is read from a
  // position lies within it if it would in a record of bytes.) That, not
  // walking the cursor to both ends of every column, buys 79 instructions
  // a record of 1,496 on a list in UTF-8 (5.3 %). For the others, a few in
  // a row, the cursor walks on to the column's ends.
  template <Column C>
  [[gnu::always_inline]] char* PutInWords(char* at) {
    if constexpr (OutOfOrder(C)) {
      return PutOutOfOrder(at, C);
    } else {
      if (!places.WideBefore(C.first - 1 + C.width)) [[likely]]
        return PutColumnInWords<C>(at, text + places.Shift() + C.first - 1);
      std::size_t from = places.Forward(C.first - 1);
      std::size_t count = places.Forward(C.first - 1 + C.width) - from;
      // What is not copied so has more than CopySize(C) bytes, or at least
      // C.width where the words would read past the record's columns.
      // A column so narrow that its characters cannot have more bytes
      // never is.
      static_assert(CopySize(C) >= StoreBytes &&
                    (WordsReadFit(C, CopySize(C)) || C.width >= StoreBytes));
      constexpr bool always_fits = MaxUtf8SequenceLength * C.width <= CopySize(C);
      if (WordsReadFit(C, CopySize(C)) && (always_fits || count <= CopySize(C))) [[likely]] {
        CopyInWords<CopySize(C), true>(at, text + from);
      } else {
        CopyLongInWords(at, text + from, count);
      }
      return at + count;
    }
  }

  // Whether every column in order before `position` that is still to be
  // put lies one shift further on than in a record of bytes: no character
  // of several bytes is left to pass before it.
  bool Shifted(std::size_t position) const { return !places.WideBefore(position); }
  // Those columns, copied so without a look at the cursor; the others as
  // the columns put them. A whole line copied so buys 38 instructions a
  // record of 1,496 on a list in UTF-8 (2.6 %).
  struct ShiftedColumns {
    explicit ShiftedColumns(CharacterColumns& of)
        : text(of.text + of.places.Shift()), columns(of) {}
    template <Column C>
    [[gnu::always_inline]] char* PutInWords(char* at) {
      if constexpr (OutOfOrder(C)) {
        return columns.PutOutOfOrder(at, C);
      } else {
        return PutColumnInWords<C>(at, text + C.first - 1);
      }
    }
    const char* text;
    CharacterColumns& columns;
  };

  const char* text;
  CharacterPlaces places;
  std::array<std::size_t, std::size(BoundPositions)> bounds;
};

}  // namespace ravo
