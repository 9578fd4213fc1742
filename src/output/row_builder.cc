#include "output/row_builder.h"

#include <array>
#include <cstring>
#include <utility>

#include "input/frequency_key.h"
#include "output/hour_flags.h"
#include "output/meter_band.h"

namespace ravo {
namespace {

// The columns of a record, counted from 1, that make the row's values.
struct Column {
  std::size_t first;
  std::size_t width;
};
constexpr Column Freq{1, 7}, Station{8, 22}, Utc{30, 9}, Days{39, 7}, Language{46, 17},
    Graphic{64, 48}, Target{112, 8}, Location{120, 20}, Power{145, 7}, Azi{152, 3},
    Remarks{155, 15}, Status{297, 1}, Mod{170, 1}, Na{171, 2}, Ca{173, 2}, Sa{175, 2}, Eu{177, 2},
    Af{179, 2}, Me{181, 2}, As{183, 2}, Au{185, 2}, Pa{187, 2}, Ciraf{189, 30}, Adm{224, 3},
    Country{227, 18}, Longi{245, 6}, Lati{251, 5}, Region{256, 20}, Stn{219, 5}, P{276, 1},
    Programme{277, 20};

// The first and the last characters of a value that a line break divides.
constexpr Column Head(Column c, std::size_t width) { return {c.first, width}; }
constexpr Column Tail(Column c, std::size_t width) { return {c.first + c.width - width, width}; }

// A piece of a row: text that stands as it is, the characters of a column
// of the record, or one of the values that do not come from a column.
struct Piece {
  enum Kind { Text, Cut, StatusValue, PresetValue, PageValue, HourFlag, MeterBand };
  Kind kind;
  std::string_view text = {};
  Column column = {0, 0};
  std::size_t hour = 0;
};

constexpr Piece T(std::string_view text) { return {Piece::Text, text}; }
constexpr Piece C(Column column) { return {Piece::Cut, {}, column}; }
constexpr Piece Hr(std::size_t hour) { return {Piece::HourFlag, {}, {}, hour}; }
constexpr Piece StatusCut{Piece::StatusValue}, PresetCode{Piece::PresetValue},
    PageCode{Piece::PageValue}, Band{Piece::MeterBand};
constexpr Piece Next = T("\",\"");      // between two values
constexpr Piece Break = T("\\\r\n");    // a line break inside a row
constexpr Piece RowEnd = T("0\"\r\n");  // QSL, always "0", and the end of the row

// The row, line by line. STATUS stands between REMARKS and MOD although it
// is the record's last column; a record that does not reach it has none.
constexpr Piece Row[] = {
    T("\""),    C(Freq),
    Next,       C(Station),
    Next,       C(Utc),
    Next,       C(Days),
    Next,       C(Head(Language, 12)),
    Break,      C(Tail(Language, 5)),
    Next,       C(Graphic),
    Next,       C(Target),
    Next,       C(Head(Location, 1)),
    Break,      C(Tail(Location, 19)),
    Next,       C(Power),
    Next,       C(Azi),
    Next,       C(Remarks),
    Next,       StatusCut,
    Next,       C(Mod),
    Next,       C(Na),
    Next,       C(Ca),
    Break,      Next,
    C(Sa),      Next,
    C(Eu),      Next,
    C(Af),      Next,
    C(Me),      Next,
    C(As),      Next,
    C(Au),      Next,
    C(Pa),      Next,
    C(Ciraf),   Next,
    Break,      C(Adm),
    Next,       C(Country),
    Next,       C(Longi),
    Next,       C(Lati),
    Next,       C(Region),
    T("\","),   Break,
    T("\""),    C(Stn),
    Next,       C(P),
    Next,       C(Programme),
    T("\",\""), PresetCode,
    Next,       PageCode,
    T("\",\""), Hr(0),
    Next,       Hr(1),
    Next,       Hr(2),
    Next,       Hr(3),
    Next,       Hr(4),
    Next,       Hr(5),
    Next,       Hr(6),
    Break,      Next,
    Hr(7),      Next,
    Hr(8),      Next,
    Hr(9),      Next,
    Hr(10),     Next,
    Hr(11),     Next,
    Hr(12),     Next,
    Hr(13),     Next,
    Hr(14),     Next,
    Hr(15),     Next,
    Hr(16),     Next,
    Hr(17),     Next,
    Hr(18),     Next,
    Hr(19),     Next,
    Hr(20),     Next,
    Hr(21),     Next,
    Hr(22),     Next,
    Hr(23),     Next,
    Break,      Hr(24),
    Next,       Band,
    Next,       RowEnd,
};

// The most bytes a piece takes: PRESET and PAGE are two spaces when the
// table has no entry, the longest band label has three characters.
constexpr std::size_t LongestOf(const Piece& piece) {
  switch (piece.kind) {
    case Piece::Text: return piece.text.size();
    case Piece::Cut: return piece.column.width;
    case Piece::StatusValue: return Status.width;
    case Piece::PresetValue:
    case Piece::PageValue: return 2;
    case Piece::HourFlag: return 1;
    case Piece::MeterBand: return 3;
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

constexpr std::size_t MaxRowBytes = [] {
  std::size_t size = 0;
  for (const Piece& piece : Row) size += LongestOf(piece);
  return size;
}();

// What a row's pieces are filled from.
struct RowValues {
  const char* columns;  // the record, at least Status.first characters
  bool has_status;
  PresetValues presets;
  HourFlags flags;
  std::string_view band;
};

// Puts a short value, a code or a band label, byte by byte.
char* PutShort(char* at, std::string_view text) {
  for (char c : text) *at++ = c;
  return at;
}

// Puts the Ith piece of the row at `at` and returns where the next goes.
// The piece is known when the program is built, so that each copy has a
// fixed size.
template <std::size_t I>
char* PutPiece(char* at, const RowValues& values) {
  constexpr Piece piece = Row[I];
  if constexpr (piece.kind == Piece::Text) {
    std::memcpy(at, piece.text.data(), piece.text.size());
    return at + piece.text.size();
  } else if constexpr (piece.kind == Piece::Cut) {
    std::memcpy(at, values.columns + piece.column.first - 1, piece.column.width);
    return at + piece.column.width;
  } else if constexpr (piece.kind == Piece::StatusValue) {
    *at = values.columns[Status.first - 1];
    return at + values.has_status;
  } else if constexpr (piece.kind == Piece::PresetValue) {
    return PutShort(at, values.presets.preset);
  } else if constexpr (piece.kind == Piece::PageValue) {
    return PutShort(at, values.presets.page);
  } else if constexpr (piece.kind == Piece::HourFlag) {
    *at = values.flags[piece.hour];
    return at + 1;
  } else {
    return PutShort(at, values.band);
  }
}

template <std::size_t... I>
char* PutRow(char* at, const RowValues& values, std::index_sequence<I...>) {
  ((at = PutPiece<I>(at, values)), ...);
  return at;
}

}  // namespace

void ConvertRecord(const StationRecord& record, const PresetTable& presets,
                   LoadFileWriter& writer) {
  // A record that ends before STATUS, the last column, is read from a copy
  // filled up with spaces, which completes PROGRAMME to its width; STATUS
  // is written only when the record reaches it. (A record is never shorter
  // than MinRecordLength; one that was would have spaces for its missing
  // columns.)
  const char* columns = record.data();
  std::array<char, Status.first> padded;
  bool has_status = record.size() >= Status.first;
  if (!has_status) {
    padded.fill(' ');
    std::memcpy(padded.data(), record.data(), record.size());
    columns = padded.data();
  }
  FrequencyKey key(std::string_view(columns, Freq.width));
  RowValues values{
      .columns = columns,
      .has_status = has_status,
      .presets = presets.LookupPreset(key),
      .flags = DeriveHourFlags(std::string_view(columns + Graphic.first - 1, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  char* row = writer.LineRoom(MaxRowBytes);
  char* end = PutRow(row, values, std::make_index_sequence<std::size(Row)>());
  writer.CommitLines(end - row);
}

}  // namespace ravo
