#include "output/meter_band.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "input/station_record.h"

namespace ravo {
namespace {

// One band: inclusive bounds, 7-character frequency texts compared as
// text, and its label in metres.
struct MeterBandRow {
  std::string_view low;
  std::string_view high;
  std::string_view label;
};

// The bands in their order; where they overlap the later one wins.
constexpr std::array<MeterBandRow, 21> Table = {{
    {" 1800.0", " 2000.0", "160"}, {" 2300.0", " 2495.0", "120"}, {" 3200.0", " 3400.0", "90"},
    {" 3500.0", " 4000.0", "80"},  {" 3900.0", " 4000.0", "75"},  {" 4750.0", " 5060.0", "60"},
    {" 5950.0", " 6200.0", "49"},  {" 7000.0", " 7300.0", "40"},  {" 9500.0", " 9900.0", "31"},
    {"10100.0", "10150.0", "30"},  {"11650.0", "12050.0", "25"},  {"13600.0", "13800.0", "21"},
    {"14000.0", "14235.0", "20"},  {"15100.0", "15600.0", "19"},  {"18068.0", "18168.0", "17"},
    {"17550.0", "17900.0", "16"},  {"21000.0", "21450.0", "15"},  {"21450.0", "21850.0", "13"},
    {"24890.0", "24990.0", "12"},  {"25670.0", "26100.0", "11"},  {"28000.0", "29700.0", "10"},
}};

// The keys as numbers that compare as the texts do. The table then cuts
// them into pieces: every low bound starts a piece, and so does the key just
// above every high bound. All keys of a piece lie in the same bands, so the
// piece carries the label of the last of them, or none.
struct Piece {
  std::uint64_t start;
  std::string_view label;
};
constexpr std::size_t MaxPieces = 2 * Table.size() + 1;

// The pieces in order of their starts, as many as a search in halves
// visits: the last piece repeats up to a power of two.
constexpr std::size_t SearchedPieces = std::bit_ceil(MaxPieces);
using PieceList = std::array<Piece, SearchedPieces>;

constexpr PieceList CutIntoPieces() {
  std::array<std::uint64_t, 2 * Table.size()> starts{};
  for (std::size_t i = 0; i < Table.size(); ++i) {
    starts[2 * i] = FrequencyKeyValue(Table[i].low);
    starts[2 * i + 1] = FrequencyKeyValue(Table[i].high) + 1;
  }
  std::sort(starts.begin(), starts.end());
  PieceList pieces{};
  std::size_t count = 0;
  pieces[count++] = {0, ""};  // below every band
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (i > 0 && starts[i] == starts[i - 1]) continue;
    std::string_view label = "";
    for (const auto& row : Table) {
      if (starts[i] >= FrequencyKeyValue(row.low) && starts[i] <= FrequencyKeyValue(row.high))
        label = row.label;
    }
    pieces[count++] = {starts[i], label};
  }
  for (std::size_t i = count; i < pieces.size(); ++i) pieces[i] = pieces[count - 1];
  return pieces;
}

constexpr PieceList Pieces = CutIntoPieces();

}  // namespace

std::string_view ClassifyMeterBand(std::string_view frequency_key) {
  std::uint64_t key = FrequencyKeyValue(frequency_key);
  // The last piece that starts at or below the key, found in halves, each
  // step a choice without a jump.
  std::size_t at = 0;
  for (std::size_t half = SearchedPieces / 2; half > 0; half /= 2)
    at = Pieces[at + half].start <= key ? at + half : at;
  return Pieces[at].label;
}

}  // namespace ravo
