#include "output/row_writer.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "input/station_record.h"
#include "output/meter_band.h"

namespace ravo {
namespace {

// A piece of a row: text that stands as it is, the characters of a column
// of the record, or one of the values that do not come from a column.
struct Piece {
  enum Kind { Text, Cut, StatusValue, PresetValue, PageValue, HourFlag, MeterBand };
  Kind kind;
  std::string_view text = {};
  Column column = {0, 0};
  std::size_t hour = 0;
};

// The pieces by kind: a fixed text, the cut of a column, the flag of an
// hour.
constexpr Piece Fixed(std::string_view text) { return {Piece::Text, text}; }
constexpr Piece Cut(Column column) { return {Piece::Cut, {}, column}; }
constexpr Piece Flag(std::size_t hour) { return {Piece::HourFlag, {}, {}, hour}; }
constexpr Piece StatusCut{Piece::StatusValue}, PresetCode{Piece::PresetValue},
    PageCode{Piece::PageValue}, Band{Piece::MeterBand};
constexpr Piece Between = Fixed("\",\"");     // between two values
constexpr Piece LineBreak = Fixed("\\\r\n");  // a line break inside a row
constexpr Piece RowEnd = Fixed("0\"\r\n");    // QSL, always "0", and the end of the row

// The row, line by line. STATUS stands between REMARKS and MOD although it
// is the record's last column; a record that does not reach it has none.
// clang-format off
constexpr Piece Row[] = {
    Fixed("\""), Cut(Freq), Between, Cut(Station), Between, Cut(Utc), Between, Cut(Days),
        Between, Cut(Head(Language, 12)), LineBreak,
    Cut(Tail(Language, 5)), Between, Cut(Graphic), Between, Cut(Target), Between,
        Cut(Head(Transmitter, 1)), LineBreak,
    Cut(Tail(Transmitter, 19)), Between, Cut(Power), Between, Cut(Azi), Between, Cut(Remarks),
        Between, StatusCut, Between, Cut(Mod), Between, Cut(Na), Between, Cut(Ca), LineBreak,
    Between, Cut(Sa), Between, Cut(Eu), Between, Cut(Af), Between, Cut(Me), Between, Cut(As),
        Between, Cut(Au), Between, Cut(Pa), Between, Cut(Ciraf), Between, LineBreak,
    Cut(Adm), Between, Cut(Country), Between, Cut(Longi), Between, Cut(Lati), Between,
        Cut(Region), Fixed("\","), LineBreak,
    Fixed("\""), Cut(Stn), Between, Cut(P), Between, Cut(Programme), Fixed("\",\""), PresetCode,
        Between, PageCode, Fixed("\",\""), Flag(0), Between, Flag(1), Between, Flag(2), Between,
        Flag(3), Between, Flag(4), Between, Flag(5), Between, Flag(6), LineBreak,
    Between, Flag(7), Between, Flag(8), Between, Flag(9), Between, Flag(10), Between, Flag(11),
        Between, Flag(12), Between, Flag(13), Between, Flag(14), Between, Flag(15), Between,
        Flag(16), Between, Flag(17), Between, Flag(18), Between, Flag(19), Between, Flag(20),
        Between, Flag(21), Between, Flag(22), Between, Flag(23), Between, LineBreak,
    Flag(24), Between, Band, Between, RowEnd,
};
// clang-format on

// The most bytes a piece takes, its columns taking `bytes_per_column`
// each and a code of PRESETS.TXT `bytes_per_code`: PRESET and PAGE are the
// longer of a code and NoPreset, the band its longest label. With one byte
// each, the measure is that of the layout's characters.
constexpr std::size_t LongestOf(const Piece& piece, std::size_t bytes_per_column = 1,
                                std::size_t bytes_per_code = 1) {
  switch (piece.kind) {
    case Piece::Text: return piece.text.size();
    case Piece::Cut: return piece.column.width * bytes_per_column;
    case Piece::StatusValue: return Status.width * bytes_per_column;
    case Piece::PresetValue: return std::max(bytes_per_code, NoPreset.preset.size());
    case Piece::PageValue: return std::max(bytes_per_code, NoPreset.page.size());
    case Piece::HourFlag: return 1;
    case Piece::MeterBand: return LongestBandLabel;
  }
  return 0;
}

// The longest each physical line can be, its continuation mark counted and
// its line end not.
constexpr std::array<std::size_t, 8> LongestLines() {
  std::array<std::size_t, 8> lines{};
  std::size_t line = 0;
  for (const Piece& piece : Row) {
    lines[line] += LongestOf(piece);
    if (piece.kind == Piece::Text && piece.text.ends_with("\r\n")) lines[line++] -= 2;
  }
  return lines;
}
static_assert(LongestLines() == std::array<std::size_t, 8>{71, 72, 72, 72, 67, 72, 72, 12},
              "the lines of a row have the lengths of the load file's layout");

// The longest row: its columns one byte each in a record measured in
// bytes, up to a whole sequence in one measured in the characters of UTF-8;
// a code of a preset file in UTF-8 up to a whole sequence in either.
constexpr std::size_t MaxRowBytes(std::size_t bytes_per_column) {
  std::size_t size = 0;
  for (const Piece& piece : Row) size += LongestOf(piece, bytes_per_column, MaxUtf8SequenceLength);
  return size;
}
static_assert(MaxRowBytes(MaxUtf8SequenceLength) + MaxStoredPast <= LoadFileWriter::MaxLineRoom);

// The columns of the row in the record's order but for STATUS and STN,
// which the cursor of a record measured in characters relies on.
static_assert([] {
  std::size_t end = 0;
  for (const Piece& piece : Row) {
    if (piece.kind != Piece::Cut || OutOfOrder(piece.column)) continue;
    if (piece.column.first - 1 < end) return false;
    end = piece.column.first - 1 + piece.column.width;
  }
  return true;
}());

// What the fast form reads of a column before ByteColumns::TailStart lies
// within the shortest record.
static_assert([] {
  for (const Piece& piece : Row) {
    if (piece.kind != Piece::Cut || piece.column.first - 1 >= ByteColumns::TailStart) continue;
    Column c = piece.column;
    if (c.first - 1 + (WideReadFits(c) ? StoredBytes(c.width) : c.width) > MinRecordLength)
      return false;
  }
  return true;
}());

// Puts a short value, a code or a band label, byte by byte.
char* PutShort(char* at, const ShortText& text) {
  for (char c : text.view()) *at++ = c;
  return at;
}

// The same in the fast form: its whole word in one store, the bytes after
// the text to be covered by the pieces that follow.
[[gnu::always_inline]] inline char* PutShortWord(char* at, const ShortText& text) {
  std::memcpy(at, text.word().data(), ShortText::Room);
  return at + text.size();
}

// Puts one piece, whichever it is, exactly: the plain form.
template <class Columns>
char* PutOne(char* at, const Piece& piece, const RowValues& values, Columns& columns) {
  switch (piece.kind) {
    case Piece::Text:
      std::memcpy(at, piece.text.data(), piece.text.size());
      return at + piece.text.size();
    case Piece::Cut: return columns.Put(at, piece.column);
    case Piece::StatusValue: return values.has_status ? columns.Put(at, Status) : at;
    case Piece::PresetValue: return PutShort(at, values.presets.preset);
    case Piece::PageValue: return PutShort(at, values.presets.page);
    case Piece::HourFlag: *at = values.flags[piece.hour]; return at + 1;
    case Piece::MeterBand: return PutShort(at, values.band);
  }
  return at;
}

// The fast form: each piece stored in its turn at its place in stores of a
// whole word or more (StoredBytes), so that a text between two values is
// one store of 4 and a column one or two of 16; what a store puts past its
// piece, the pieces after it cover. Each piece is known when the program
// is built, so that every copy has a size known then.
template <std::size_t I>
constexpr auto WideText = [] {
  constexpr std::string_view text = Row[I].text;
  static_assert(text.size() <= 16);
  std::array<char, StoredBytes(text.size())> stored{};
  for (std::size_t k = 0; k < text.size(); ++k) stored[k] = text[k];
  return stored;
}();

template <std::size_t I, class Columns>
[[gnu::always_inline]] inline char* PutPiece(char* at, const RowValues& values, Columns& columns) {
  constexpr Piece piece = Row[I];
  if constexpr (piece.kind == Piece::Text) {
    std::memcpy(at, WideText<I>.data(), WideText<I>.size());
    return at + piece.text.size();
  } else if constexpr (piece.kind == Piece::Cut) {
    return columns.template PutWide<piece.column>(at);
  } else if constexpr (piece.kind == Piece::StatusValue) {
    return values.has_status ? columns.template PutWide<Status>(at) : at;
  } else if constexpr (piece.kind == Piece::HourFlag) {
    *at = values.flags[piece.hour];
    return at + 1;
  } else if constexpr (piece.kind == Piece::PresetValue) {
    return PutShortWord(at, values.presets.preset);
  } else if constexpr (piece.kind == Piece::PageValue) {
    return PutShortWord(at, values.presets.page);
  } else {
    static_assert(piece.kind == Piece::MeterBand);
    return PutShortWord(at, values.band);
  }
}
static_assert(ShortText::Room <= MaxStoredPast);

// The row's physical lines: where each begins among the pieces, and where
// the last one ends.
constexpr std::size_t RowLines = 8;
constexpr std::array<std::size_t, RowLines + 1> LineStarts = [] {
  std::array<std::size_t, RowLines + 1> starts{};
  std::size_t line = 0;
  for (std::size_t i = 0; i < std::size(Row); ++i) {
    const Piece& piece = Row[i];
    if (piece.kind == Piece::Text && piece.text.ends_with("\r\n")) starts[++line] = i + 1;
  }
  return starts;
}();
static_assert(LineStarts[RowLines] == std::size(Row));

// Where the columns in the record's order that the pieces from `begin` to
// `end` are cut from end, counted from 0: 0 when there is none.
constexpr std::size_t ColumnsEnd(std::size_t begin, std::size_t end) {
  std::size_t last = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const Piece& piece = Row[i];
    if (piece.kind == Piece::Cut && !OutOfOrder(piece.column))
      last = std::max(last, piece.column.first - 1 + piece.column.width);
  }
  return last;
}

template <std::size_t Begin, class Columns, std::size_t... I>
[[gnu::always_inline]] inline char* PutPieces(char* at, const RowValues& values, Columns& columns,
                                              std::index_sequence<I...>) {
  ((at = PutPiece<Begin + I>(at, values, columns)), ...);
  return at;
}

// A line of the row. In a record measured in characters, when the line's
// columns lie where they would in a record of bytes but for one shift,
// they are copied so, with no look at the cursor.
template <std::size_t Line, class Columns>
[[gnu::always_inline]] inline char* PutLine(char* at, const RowValues& values, Columns& columns) {
  constexpr std::size_t begin = LineStarts[Line], end = LineStarts[Line + 1];
  constexpr auto pieces = std::make_index_sequence<end - begin>();
  if constexpr (std::is_same_v<Columns, CharacterColumns>) {
    if (columns.Shifted(ColumnsEnd(begin, end))) {
      CharacterColumns::ShiftedColumns shifted{columns};
      return PutPieces<begin>(at, values, shifted, pieces);
    }
  }
  return PutPieces<begin>(at, values, columns, pieces);
}

// The columns are a copy of their own here, whose address no store of the
// row's bytes can reach; inlined, so that the copy is not made on the stack
// for a call.
template <class Columns, std::size_t... L>
[[gnu::always_inline]] inline char* PutFast(char* at, const RowValues& values, Columns columns,
                                            std::index_sequence<L...>) {
  ((at = PutLine<L>(at, values, columns)), ...);
  return at;
}

// The row's bytes go through a char pointer, which may alias anything the
// columns hold: they are worked on as a copy whose address nothing else
// knows, so that they stay in registers.
template <class Columns>
void WriteFast(const RowValues& values, const Columns& columns, LoadFileWriter& writer) {
  char* row = writer.LineRoom(MaxRowBytes(Columns::BytesPerColumn) + MaxStoredPast);
  char* at = PutFast(row, values, columns, std::make_index_sequence<RowLines>());
  writer.CommitLines(static_cast<std::size_t>(at - row));
}

template <class Columns>
void WritePlain(const RowValues& values, Columns columns, LoadFileWriter& writer) {
  char* row = writer.LineRoom(MaxRowBytes(Columns::BytesPerColumn));
  char* at = row;
  for (const Piece& piece : Row) at = PutOne(at, piece, values, columns);
  writer.CommitLines(static_cast<std::size_t>(at - row));
}

template <class Columns>
void Write(const RowValues& values, const Columns& columns, LoadFileWriter& writer, RowForm form) {
  if (form == RowForm::Fast) {
    WriteFast(values, columns, writer);
  } else {
    WritePlain(values, columns, writer);
  }
}

}  // namespace

void WriteRow(const RowValues& values, const ByteColumns& columns, LoadFileWriter& writer,
              RowForm form) {
  Write(values, columns, writer, form);
}

void WriteRow(const RowValues& values, const CharacterColumns& columns, LoadFileWriter& writer,
              RowForm form) {
  Write(values, columns, writer, form);
}

}  // namespace ravo
