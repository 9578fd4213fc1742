#include "output/row_builder.h"

#include <array>
#include <cstring>
#include <utility>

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

// A piece of a row: a text that stands as it is, or the characters of a
// column of the record.
struct Piece {
  std::string_view text;
  Column column{0, 0};
};
constexpr Piece Cut(Column column) { return {{}, column}; }

constexpr std::string_view Next = "\",\"";    // between two values
constexpr std::string_view Break = "\\\r\n";  // a line break inside a row

// The row from its start to the opening quote of STATUS, and from the
// closing quote of STATUS to the closing quote of PROGRAMME. STATUS, which
// a short record lacks, stands between them.
constexpr Piece BeforeStatus[] = {
    {"\""},  Cut(Freq),
    {Next},  Cut(Station),
    {Next},  Cut(Utc),
    {Next},  Cut(Days),
    {Next},  Cut(Head(Language, 12)),
    {Break}, Cut(Tail(Language, 5)),
    {Next},  Cut(Graphic),
    {Next},  Cut(Target),
    {Next},  Cut(Head(Location, 1)),
    {Break}, Cut(Tail(Location, 19)),
    {Next},  Cut(Power),
    {Next},  Cut(Azi),
    {Next},  Cut(Remarks),
    {Next},
};
constexpr Piece AfterStatus[] = {
    {Next},  Cut(Mod),       {Next},  Cut(Na),      {Next},  Cut(Ca),    {Break},    {Next},
    Cut(Sa), {Next},         Cut(Eu), {Next},       Cut(Af), {Next},     Cut(Me),    {Next},
    Cut(As), {Next},         Cut(Au), {Next},       Cut(Pa), {Next},     Cut(Ciraf), {Next},
    {Break}, Cut(Adm),       {Next},  Cut(Country), {Next},  Cut(Longi), {Next},     Cut(Lati),
    {Next},  Cut(Region),    {"\","}, {Break},      {"\""},  Cut(Stn),   {Next},     Cut(P),
    {Next},  Cut(Programme), {"\""},
};

// A run of pieces laid out when the program is built: the texts in place,
// and where each column goes.
template <std::size_t Size, std::size_t Cuts>
struct Layout {
  std::array<char, Size> text{};
  std::array<Column, Cuts> columns{};
  std::array<std::size_t, Cuts> at{};
};

template <std::size_t N>
constexpr std::size_t SizeOf(const Piece (&pieces)[N]) {
  std::size_t size = 0;
  for (const auto& piece : pieces) size += piece.column.width + piece.text.size();
  return size;
}

template <std::size_t N>
constexpr std::size_t CutsOf(const Piece (&pieces)[N]) {
  std::size_t cuts = 0;
  for (const auto& piece : pieces) cuts += piece.column.width > 0;
  return cuts;
}

template <const auto& Pieces>
constexpr auto LayOut() {
  Layout<SizeOf(Pieces), CutsOf(Pieces)> layout;
  std::size_t size = 0, cuts = 0;
  for (const auto& piece : Pieces) {
    if (piece.column.width > 0) {
      layout.columns[cuts] = piece.column;
      layout.at[cuts++] = size;
      size += piece.column.width;
    }
    for (char c : piece.text) layout.text[size++] = c;
  }
  return layout;
}

constexpr auto BeforeStatusLayout = LayOut<BeforeStatus>();
constexpr auto AfterStatusLayout = LayOut<AfterStatus>();

// The part of a row from the comma before HR 00 to the opening quote of
// METER BAND, each flag's place holding a '0', and where those places are.
struct FlagsLayout {
  std::array<char, 108> text{};
  std::array<std::size_t, HourFlagCount> at{};
};

constexpr FlagsLayout HourFlagsLayout = [] {
  FlagsLayout part;
  std::size_t size = 0;
  auto put = [&](std::string_view piece) {
    for (char c : piece) part.text[size++] = c;
  };
  auto flag = [&](std::size_t hour) {
    part.at[hour] = size;
    put("0");
  };
  put(",\"");
  flag(0);
  for (std::size_t hour = 1; hour <= 6; ++hour) {
    put(Next);
    flag(hour);
  }
  put(Break);
  for (std::size_t hour = 7; hour <= 23; ++hour) {
    put(Next);
    flag(hour);
  }
  put(Next);
  put(Break);
  flag(24);
  put(Next);
  if (size != part.text.size()) throw "the flags' part of a row has another size";
  return part;
}();

// The longest row: 8 physical lines of at most 72 characters, each with its
// line end.
constexpr std::size_t MaxRowBytes = 8 * (72 + 2);
static_assert(MaxRowBytes <= LoadFileWriter::MaxLineRoom);

// The row as it is built, front to back, in the load file's buffer, in room
// for the longest row. Every piece but the short values has a size known
// when the program is built, so that putting it is a copy of fixed size.
class RowText {
 public:
  explicit RowText(char* room) : start_(room), end_(room) {}

  // A layout, its columns from `record`.
  template <const auto& L>
  void Put(const char* record) {
    PutLayout<L>(record, std::make_index_sequence<L.columns.size()>());
  }
  template <std::size_t N>
  void Put(const char (&text)[N]) {
    std::memcpy(end_, text, N - 1);
    end_ += N - 1;
  }
  void Put(char c) { *end_++ = c; }
  // The short values of a row, its codes and band labels, byte by byte.
  void Put(std::string_view text) {
    switch (text.size()) {
      case 3: end_[2] = text[2]; [[fallthrough]];
      case 2: end_[1] = text[1]; [[fallthrough]];
      case 1: end_[0] = text[0]; [[fallthrough]];
      case 0: end_ += text.size(); return;
      default: std::memcpy(end_, text.data(), text.size()); end_ += text.size();
    }
  }
  // Puts a character only when `present`.
  void PutIf(bool present, char c) {
    *end_ = c;
    end_ += present;
  }
  // As a line that AppendPresetValues builds on takes pieces.
  template <class Piece>
  RowText& operator+=(const Piece& piece) {
    Put(piece);
    return *this;
  }
  void PutHourFlags(const HourFlags& flags) {
    PutFlags(flags, std::make_index_sequence<HourFlagCount>());
  }

  std::size_t size() const { return static_cast<std::size_t>(end_ - start_); }

 private:
  template <const auto& L, std::size_t... I>
  void PutLayout(const char* record, std::index_sequence<I...>) {
    std::memcpy(end_, L.text.data(), L.text.size());
    (std::memcpy(end_ + L.at[I], record + L.columns[I].first - 1, L.columns[I].width), ...);
    end_ += L.text.size();
  }

  template <std::size_t... Hour>
  void PutFlags(const HourFlags& flags, std::index_sequence<Hour...>) {
    std::memcpy(end_, HourFlagsLayout.text.data(), HourFlagsLayout.text.size());
    ((end_[HourFlagsLayout.at[Hour]] = flags[Hour]), ...);
    end_ += HourFlagsLayout.text.size();
  }

  char* start_;
  char* end_;
};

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
  HourFlags flags = DeriveHourFlags(std::string_view(columns + Graphic.first - 1, Graphic.width));

  RowText row(writer.LineRoom(MaxRowBytes));
  row.Put<BeforeStatusLayout>(columns);
  row.PutIf(has_status, columns[Status.first - 1]);
  row.Put<AfterStatusLayout>(columns);
  AppendPresetValues(presets, record, row);
  row.PutHourFlags(flags);
  row.Put(ClassifyMeterBand(std::string_view(columns, Freq.width)));
  row.Put("\",\"0\"\r\n");
  writer.CommitLines(row.size());
}

}  // namespace ravo
