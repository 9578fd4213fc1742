#include "output/row_fast.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "input/frequency_key.h"
#include "input/station_record.h"
#include "output/hour_flags.h"
#include "output/meter_band.h"
#include "output/row_fast_columns.h"
#include "text/text.h"
#include "text/utf8.h"

namespace ravo {
namespace {

// The most bytes a piece takes, its columns taking `bytes_per_column`
// each and a code of PRESETS.TXT `bytes_per_code`: PRESET and PAGE are the
// longer of a code and NoPreset, the band its longest label.
constexpr std::size_t MostBytesOf(const Piece& piece, std::size_t bytes_per_column,
                                  std::size_t bytes_per_code) {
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

// The graphic is the hour flags' own.
static_assert(Graphic.width == HourGraphicLength);

// The longest each physical line can be, its continuation mark counted and
// its line end not, each column and code a byte: the lengths of the load
// file's layout.
static_assert([] {
  std::array<std::size_t, RowLines> lines{};
  std::size_t line = 0;
  for (const Piece& piece : Row) {
    lines[line] += MostBytesOf(piece, 1, 1);
    if (EndsLine(piece)) lines[line++] -= 2;
  }
  return line == RowLines &&
         lines == std::array<std::size_t, RowLines>{71, 72, 72, 72, 67, 72, 72, 12};
}());

// The longest row: its columns one byte each in a record measured in
// bytes, up to a whole sequence in one measured in the characters of UTF-8;
// a code of a preset file in UTF-8 up to a whole sequence in either.
constexpr std::size_t MaxRowBytes(std::size_t bytes_per_column) {
  std::size_t size = 0;
  for (const Piece& piece : Row)
    size += MostBytesOf(piece, bytes_per_column, MaxUtf8SequenceLength);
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
    if (c.first - 1 + (WordsReadFit(c) ? StoredBytes(c.width) : c.width) > MinRecordLength)
      return false;
  }
  return true;
}());

// A short text (a preset or page code, the band's label) in the fast form:
// its whole word in one store, the bytes after the text to be covered by
// the pieces that follow.
[[gnu::always_inline]] inline char* PutShortWord(char* at, const ShortText& text) {
  std::memcpy(at, text.word().data(), ShortText::Room);
  return at + text.size();
}

// The fast form: each piece stored in its turn at its place in stores of a
// whole word or more (StoredBytes), so that a text between two values is
// one store of 4 and a column one or two of StoreBytes; what a store puts past its
// piece, the pieces after it cover. Each piece is known when the program
// is built, so that every copy has a size known then.
template <std::size_t I>
constexpr auto TextInWords = [] {
  constexpr std::string_view text = Row[I].text;
  static_assert(text.size() <= StoreBytes);
  std::array<char, StoredBytes(text.size())> stored{};
  for (std::size_t k = 0; k < text.size(); ++k) stored[k] = text[k];
  return stored;
}();

template <std::size_t I, class Columns>
[[gnu::always_inline]] inline char* PutPiece(char* at, const RowValues& values, Columns& columns) {
  constexpr Piece piece = Row[I];
  if constexpr (piece.kind == Piece::Text) {
    std::memcpy(at, TextInWords<I>.data(), TextInWords<I>.size());
    return at + piece.text.size();
  } else if constexpr (piece.kind == Piece::Cut) {
    return columns.template PutInWords<piece.column>(at);
  } else if constexpr (piece.kind == Piece::StatusValue) {
    return values.has_status ? columns.template PutInWords<Status>(at) : at;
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
constexpr std::array<std::size_t, RowLines + 1> LineStarts = [] {
  std::array<std::size_t, RowLines + 1> starts{};
  std::size_t line = 0;
  for (std::size_t i = 0; i < std::size(Row); ++i) {
    if (EndsLine(Row[i])) starts[++line] = i + 1;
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
  if constexpr (std::is_same_v<Columns, CharacterColumns> && ColumnsEnd(begin, end) > 0) {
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

// The row of a record measured in bytes.
void ConvertByteRecord(std::string_view record, const PresetTable& presets,
                       LoadFileWriter& writer) {
  // A record that ends before STATUS, the last column, is read from a copy
  // filled up with spaces, which completes PROGRAMME to its width; STATUS
  // is written only when the record reaches it. The copy is of its bytes
  // from ByteColumns::TailStart on, as a record is never shorter than
  // MinRecordLength: copying only those buys 28 instructions a record of
  // the 889 on a list in Latin-1 (3.1 %), where some records end early.
  static_assert(ByteColumns::TailStart <= MinRecordLength);
  ByteColumns columns{record.data(), record.data() + ByteColumns::TailStart};
  std::array<char, Status.first> padded;
  bool has_status = record.size() >= Status.first;
  if (!has_status) {
    constexpr std::size_t from = ByteColumns::TailStart;
    std::fill(padded.begin() + from, padded.end(), ' ');
    std::memcpy(padded.data() + from, record.data() + from, record.size() - from);
    columns.tail = padded.data() + from;
  }
  static_assert(Freq.first == 1 && Freq.width == FrequencyKeyLength);
  const FrequencyKey key = FrequencyKey(std::string_view(columns.text, FrequencyKeyLength));
  RowValues values{
      .has_status = has_status,
      .presets = presets.LookupPreset(key),
      .flags = DeriveHourFlags(std::string_view(columns.text + Graphic.first - 1, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  WriteFast(values, columns, writer);
}

// The row of a record measured in characters: the same, every column
// counted in characters. A frequency key with a character of more than one
// byte has more than 7 bytes, all of which the preset table looks up; its
// first 7 bytes order it among the bands as its whole text does, since the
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
  bool has_status = record.length >= Status.first;
  std::array<char, MaxUtf8SequenceLength * Status.first> padded;
  if (!has_status) {
    std::memcpy(padded.data(), text.data(), text.size());
    std::memset(padded.data() + text.size(), ' ', Status.first - record.length);
    columns.text = padded.data();
  }
  // A character of the graphic is a mark or a blank by its first byte: the
  // graphic's bytes as they stand when it holds no character of several
  // bytes, else the first byte of each character. Not walking a graphic of
  // single bytes buys 564 instructions a record of 1,496 in UTF-8.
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
  // A key of 7 bytes, nearly every one, is looked up as the key it is
  // built for the band anyway: by its bytes it costs a record in UTF-8 44
  // instructions more (2.8 %).
  std::size_t key_bytes = bounds[CharacterColumns::FreqEnd];
  const FrequencyKey key = FrequencyKey(std::string_view(columns.text, FrequencyKeyLength));
  RowValues values{
      .has_status = has_status,
      .presets = key_bytes == Freq.width ? presets.LookupPreset(key)
                                         : presets.LookupPreset({columns.text, key_bytes}),
      .flags = DeriveHourFlags(std::string_view(graphic_text, Graphic.width)),
      .band = ClassifyMeterBand(key),
  };
  WriteFast(values, columns, writer);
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
