// The layout of a load-file row: the columns of a station record that make
// its values, and the row's pieces in order, line by line. Both ways of
// writing a row (row_fast.h, the program's, and the reference converter
// of the tests, the rules as they read) walk this one table and share
// nothing else: it holds only the table, and includes nothing of the
// program's.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ravo {

// The columns of a record, counted from 1, that make the row's values
// (Transmitter is LOCATION, the transmitter's site).
struct Column {
  std::size_t first;
  std::size_t width;
};
constexpr Column Freq{1, 7}, Station{8, 22}, Utc{30, 9}, Days{39, 7}, Language{46, 17},
    Graphic{64, 48}, Target{112, 8}, Transmitter{120, 20}, Power{145, 7}, Azi{152, 3},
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

namespace row_pieces {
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
}  // namespace row_pieces

// The row, line by line. STATUS stands between REMARKS and MOD although it
// is the record's last column; a record that does not reach it has none.
// Every column but PROGRAMME and STATUS lies within the shortest record.
// clang-format off
inline constexpr std::array Row = [] {
  using namespace row_pieces;
  return std::array{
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
}();
// clang-format on

// Whether a piece ends a physical line.
constexpr bool EndsLine(const Piece& piece) {
  return piece.kind == Piece::Text && piece.text.ends_with("\r\n");
}
inline constexpr std::size_t RowLines = 8;

}  // namespace ravo
