#include "output/row_builder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <utility>

#include "input/frequency_key.h"
#include "input/text_measure.h"
#include "output/hour_flags.h"
#include "output/meter_band.h"
#include "text/text.h"
#include "text/utf8.h"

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
        Cut(Head(Location, 1)), LineBreak,
    Cut(Tail(Location, 19)), Between, Cut(Power), Between, Cut(Azi), Between, Cut(Remarks),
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
// each: PRESET and PAGE are the longer of a code and NoPreset, the band
// its longest label.
constexpr std::size_t LongestOf(const Piece& piece, std::size_t bytes_per_column = 1) {
  switch (piece.kind) {
    case Piece::Text: return piece.text.size();
    case Piece::Cut: return piece.column.width * bytes_per_column;
    case Piece::StatusValue: return Status.width * bytes_per_column;
    case Piece::PresetValue: return std::max<std::size_t>(1, NoPreset.preset.size());
    case Piece::PageValue: return std::max<std::size_t>(1, NoPreset.page.size());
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
// bytes, up to a whole sequence in one measured in the characters of UTF-8.
constexpr std::size_t MaxRowBytes(std::size_t bytes_per_column) {
  std::size_t size = 0;
  for (const Piece& piece : Row) size += LongestOf(piece, bytes_per_column);
  return size;
}
static_assert(MaxRowBytes(MaxUtf8SequenceLength) <= LoadFileWriter::MaxLineRoom);

// What a row's pieces that are not cut from columns are filled from.
struct RowValues {
  bool has_status;
  PresetValues presets;
  HourFlags flags;
  std::string_view band;
};

// The columns of a record measured in bytes: each at its fixed place in
// `text`, which has at least Status.first bytes, so that each is copied
// with a size known when the program is built.
struct ByteColumns {
  static constexpr std::size_t BytesPerColumn = 1;
  template <Column C>
  char* Put(char* at) const {
    std::memcpy(at, text + C.first - 1, C.width);
    return at + C.width;
  }
  const char* text;
};

// Where the positions of a record measured in characters begin in its
// bytes: a position begins as many bytes after its own number (counted
// from 0) as the characters before it have continuation bytes. Found by
// walking forward over the record's characters of several bytes, `wide`;
// past the end of the text every position is one byte further on, as if
// the text were filled up with spaces.
class CharacterPlaces {
 public:
  CharacterPlaces(std::string_view text, std::span<const std::uint16_t> wide)
      : text_(text.data()), wide_(wide) {}

  // The byte where `position` begins; no earlier position than the last
  // one asked for.
  std::size_t Forward(std::size_t position) {
    while (WideBefore(position)) {
      shift_ += Utf8SequenceLength(static_cast<unsigned char>(text_[wide_[next_]])) - 1;
      ++next_;
    }
    return position + shift_;
  }
  // Whether a character of several bytes not yet passed stands before
  // `position`.
  bool WideBefore(std::size_t position) const {
    return next_ < wide_.size() && wide_[next_] - shift_ < position;
  }

 private:
  const char* text_;
  std::span<const std::uint16_t> wide_;
  std::size_t next_ = 0;
  std::size_t shift_ = 0;
};

// The columns that the row takes out of the order of the record: STATUS
// and STN. Every other column begins where the one before it in the row
// ends, or later.
constexpr bool OutOfOrder(Column c) { return c.first == Status.first || c.first == Stn.first; }
static_assert([] {
  std::size_t end = 0;
  for (const Piece& piece : Row) {
    if (piece.kind != Piece::Cut || OutOfOrder(piece.column)) continue;
    if (piece.column.first - 1 < end) return false;
    end = piece.column.first - 1 + piece.column.width;
  }
  return true;
}());

// The columns of a record measured in characters, put in the order of the
// row: each in-order column is placed by walking forward; STATUS and STN,
// and what else the row needs to know, are placed beforehand. A column that
// holds no character of several bytes is copied as in a record measured in
// bytes.
struct CharacterColumns {
  static constexpr std::size_t BytesPerColumn = MaxUtf8SequenceLength;

  // The places found beforehand, in ascending order.
  enum Bound { FreqEnd, GraphicStart, GraphicEnd, StnStart, StnEnd, StatusStart, StatusEnd };
  static constexpr std::size_t BoundPositions[] = {
      Freq.width,
      Graphic.first - 1,
      Graphic.first - 1 + Graphic.width,
      Stn.first - 1,
      Stn.first - 1 + Stn.width,
      Status.first - 1,
      Status.first - 1 + Status.width,
  };

  CharacterColumns(std::string_view record, std::span<const std::uint16_t> wide)
      : text(record.data()), places(record, wide) {
    CharacterPlaces ahead(record, wide);
    for (std::size_t i = 0; i < std::size(BoundPositions); ++i)
      bounds[i] = ahead.Forward(BoundPositions[i]);
  }

  template <Column C>
  char* Put(char* at) {
    std::size_t from, to;
    if constexpr (C.first == Status.first) {
      from = bounds[StatusStart];
      to = bounds[StatusEnd];
    } else if constexpr (C.first == Stn.first) {
      from = bounds[StnStart];
      to = bounds[StnEnd];
    } else {
      from = places.Forward(C.first - 1);
      to = places.WideBefore(C.first - 1 + C.width) ? places.Forward(C.first - 1 + C.width)
                                                    : from + C.width;
    }
    if (to - from == C.width) {
      std::memcpy(at, text + from, C.width);
      return at + C.width;
    }
    // Short values byte by byte, the others with a call.
    if constexpr (C.width <= 4) {
      for (std::size_t i = from; i < to; ++i) *at++ = text[i];
      return at;
    } else {
      std::memcpy(at, text + from, to - from);
      return at + (to - from);
    }
  }

  const char* text;
  CharacterPlaces places;
  std::array<std::size_t, std::size(BoundPositions)> bounds;
};

// Puts a short value, a code or a band label, byte by byte.
char* PutShort(char* at, std::string_view text) {
  for (char c : text) *at++ = c;
  return at;
}

// Whether a piece has a size known when the program is built: a text, a
// flag, and the cut of a column when every column is one byte.
constexpr bool FixedSize(const Piece& piece, bool columns_of_bytes) {
  return piece.kind == Piece::Text || piece.kind == Piece::HourFlag ||
         (piece.kind == Piece::Cut && columns_of_bytes);
}

// The runs of the row's pieces of fixed size, and where each piece stands
// in its run. A run's texts are put in one copy, and the other pieces of
// the run then fill their places in it.
constexpr std::size_t RunStart(std::size_t i, bool columns_of_bytes) {
  while (i > 0 && FixedSize(Row[i - 1], columns_of_bytes)) --i;
  return i;
}
constexpr std::size_t PlaceInRun(std::size_t i, bool columns_of_bytes) {
  std::size_t place = 0;
  for (std::size_t j = RunStart(i, columns_of_bytes); j < i; ++j) place += LongestOf(Row[j]);
  return place;
}
constexpr bool EndsRun(std::size_t i, bool columns_of_bytes) {
  return i + 1 == std::size(Row) || !FixedSize(Row[i + 1], columns_of_bytes);
}
constexpr std::size_t RunSize(std::size_t start, bool columns_of_bytes) {
  std::size_t size = 0;
  for (std::size_t j = start; j < std::size(Row) && FixedSize(Row[j], columns_of_bytes); ++j)
    size += LongestOf(Row[j]);
  return size;
}
template <std::size_t Start, bool ColumnsOfBytes>
constexpr auto RunText = [] {
  std::array<char, RunSize(Start, ColumnsOfBytes)> text{};
  for (std::size_t j = Start, at = 0; at < text.size(); at += LongestOf(Row[j++]))
    for (std::size_t k = 0; k < Row[j].text.size(); ++k) text[at + k] = Row[j].text[k];
  return text;
}();

// Puts the Ith piece of the row at `at` and returns where the next goes;
// in a run of pieces of fixed size `at` stays at the run's start until the
// run ends. The piece is known when the program is built, so that every
// copy of a fixed size is made as such.
template <std::size_t I, class Columns>
char* PutPiece(char* at, const RowValues& values, Columns& columns) {
  constexpr Piece piece = Row[I];
  constexpr bool columns_of_bytes = Columns::BytesPerColumn == 1;
  if constexpr (FixedSize(piece, columns_of_bytes)) {
    constexpr std::size_t start = RunStart(I, columns_of_bytes);
    constexpr const auto& text = RunText<start, columns_of_bytes>;
    if constexpr (I == start) std::memcpy(at, text.data(), text.size());
    char* place = at + PlaceInRun(I, columns_of_bytes);
    if constexpr (piece.kind == Piece::Cut) columns.template Put<piece.column>(place);
    if constexpr (piece.kind == Piece::HourFlag) *place = values.flags[piece.hour];
    if constexpr (EndsRun(I, columns_of_bytes)) return at + text.size();
    return at;
  } else if constexpr (piece.kind == Piece::Cut) {
    return columns.template Put<piece.column>(at);
  } else if constexpr (piece.kind == Piece::StatusValue) {
    return values.has_status ? columns.template Put<Status>(at) : at;
  } else if constexpr (piece.kind == Piece::PresetValue) {
    return PutShort(at, values.presets.preset);
  } else if constexpr (piece.kind == Piece::PageValue) {
    return PutShort(at, values.presets.page);
  } else {
    return PutShort(at, values.band);
  }
}

template <class Columns, std::size_t... I>
void PutRow(const RowValues& values, Columns& columns, LoadFileWriter& writer,
            std::index_sequence<I...>) {
  char* row = writer.LineRoom(MaxRowBytes(Columns::BytesPerColumn));
  char* at = row;
  ((at = PutPiece<I>(at, values, columns)), ...);
  writer.CommitLines(at - row);
}

void PutRow(const RowValues& values, auto& columns, LoadFileWriter& writer) {
  PutRow(values, columns, writer, std::make_index_sequence<std::size(Row)>());
}

// The row of a record measured in bytes.
void ConvertByteRecord(std::string_view record, const PresetTable& presets,
                       LoadFileWriter& writer) {
  // A record that ends before STATUS, the last column, is read from a copy
  // filled up with spaces, which completes PROGRAMME to its width; STATUS
  // is written only when the record reaches it. (A record is never shorter
  // than MinRecordLength; one that was would have spaces for its missing
  // columns.)
  ByteColumns columns{record.data()};
  std::array<char, Status.first> padded;
  bool has_status = record.size() >= Status.first;
  if (!has_status) {
    padded.fill(' ');
    std::memcpy(padded.data(), record.data(), record.size());
    columns.text = padded.data();
  }
  FrequencyKey key(std::string_view(columns.text, Freq.width));
  RowValues values{
      .has_status = has_status,
      .presets = presets.LookupPreset(key),
      .flags = DeriveHourFlags(std::string_view(columns.text + Graphic.first - 1, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  PutRow(values, columns, writer);
}

// The row of a record measured in characters: the same, every column
// counted in characters. A frequency key with a character of more than one
// byte is longer than the keys of PRESETS.TXT and equals none of them; its
// first bytes order it among the bands as its whole text does, since the
// bytes of such a character lie above those of every bound.
void ConvertCharacterRecord(const StationRecord& record, const PresetTable& presets,
                            LoadFileWriter& writer) {
  static_assert(MaxTextLength < 1 << 16);
  const std::string_view text = record.text;
  CharacterColumns columns(text, record.wide);
  const auto& bounds = columns.bounds;
  // A record that ends before STATUS is read from a copy filled up with
  // spaces, as one measured in bytes is. It has at most a whole sequence
  // for each of its characters.
  bool has_status = bounds[CharacterColumns::StatusStart] < text.size();
  std::array<char, MaxUtf8SequenceLength * Status.first> padded;
  if (!has_status) {
    std::memcpy(padded.data(), text.data(), text.size());
    std::memset(padded.data() + text.size(), ' ',
                bounds[CharacterColumns::StatusEnd] - text.size());
    columns.text = padded.data();
  }
  // A character of the graphic is a mark or a blank by its first byte: the
  // graphic's bytes as they stand when it holds no character of several
  // bytes, else the first byte of each character.
  const char* graphic_text = columns.text + bounds[CharacterColumns::GraphicStart];
  std::size_t graphic_bytes =
      bounds[CharacterColumns::GraphicEnd] - bounds[CharacterColumns::GraphicStart];
  std::array<char, Graphic.width> graphic;
  if (graphic_bytes != Graphic.width) {
    for (std::size_t i = 0, at = 0; i < Graphic.width; ++i) {
      graphic[i] = graphic_text[at];
      do ++at;
      while (at < graphic_bytes && IsUtf8Continuation(graphic_text[at]));
    }
    graphic_text = graphic.data();
  }
  std::size_t key_bytes = bounds[CharacterColumns::FreqEnd];
  FrequencyKey key(std::string_view(columns.text, key_bytes));
  RowValues values{
      .has_status = has_status,
      .presets = key_bytes == Freq.width ? presets.LookupPreset(key) : NoPreset,
      .flags = DeriveHourFlags(std::string_view(graphic_text, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  PutRow(values, columns, writer);
}

}  // namespace

void ConvertRecord(const StationRecord& record, const PresetTable& presets,
                   LoadFileWriter& writer) {
  if (record.measure == Measure::Characters) {
    ConvertCharacterRecord(record, presets, writer);
  } else {
    ConvertByteRecord(record.text, presets, writer);
  }
}

}  // namespace ravo
