#include "output/row_plain.h"

#include <cstddef>

#include "input/frequency_key.h"
#include "output/hour_flags.h"
#include "output/meter_band.h"
#include "output/row_layout.h"
#include "text/utf8.h"

namespace ravo {
namespace {

// Whether `c` is the first byte of a position: every byte in a text
// measured in bytes, a byte that does not continue a UTF-8 character in
// one measured in characters.
bool BeginsPosition(char c, Measure measure) {
  return measure == Measure::Bytes || !IsUtf8Continuation(c);
}

// The byte at which position `position` (counted from 1) of `text`
// begins, counted from 0: the text's size when it has fewer positions.
std::size_t ByteOfPosition(std::string_view text, Measure measure, std::size_t position) {
  std::size_t passed = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (!BeginsPosition(text[at], measure)) continue;
    if (++passed == position) return at;
  }
  return text.size();
}

// How many positions `text` has.
std::size_t Positions(std::string_view text, Measure measure) {
  std::size_t count = 0;
  for (char c : text) count += BeginsPosition(c, measure);
  return count;
}

// The characters of column `c` that the record has: all of them, fewer or
// none when it ends first.
std::string_view Cut(std::string_view record, Measure measure, Column c) {
  std::size_t from = ByteOfPosition(record, measure, c.first);
  std::size_t to = ByteOfPosition(record, measure, c.first + c.width);
  return record.substr(from, to - from);
}

}  // namespace

std::string PlainRow(std::string_view record, Measure measure, const PresetTable& presets) {
  // PRESET and PAGE: the entry whose key has the bytes of the record's.
  const std::string_view key = Cut(record, measure, Freq);
  const PresetValues& codes = presets.LookupPreset(key);
  // The hour flags: a character of the graphic is a blank or a mark by its
  // first byte.
  std::string graphic;
  for (char c : Cut(record, measure, Graphic))
    if (BeginsPosition(c, measure)) graphic += c;
  graphic.resize(Graphic.width, ' ');
  const HourFlags flags = DeriveHourFlags(graphic);
  // The band compares the key with bounds of ASCII as text. A key of more
  // than 7 bytes has one above 127 among its first 7, where it differs
  // from every bound: its first 7 bytes order it as the whole key does.
  std::string band_key(record.substr(0, FrequencyKeyLength));
  band_key.resize(FrequencyKeyLength, ' ');
  const ShortText& band = ClassifyMeterBand(FrequencyKey(band_key));

  std::string row;
  for (const Piece& piece : Row) {
    switch (piece.kind) {
      case Piece::Text: row += piece.text; break;
      case Piece::Cut: {
        // A column that the record ends in, as PROGRAMME may, is filled up
        // with spaces to its width.
        std::string_view value = Cut(record, measure, piece.column);
        row += value;
        row.append(piece.column.width - Positions(value, measure), ' ');
        break;
      }
      case Piece::StatusValue: row += Cut(record, measure, Status); break;
      case Piece::PresetValue: row += codes.preset.view(); break;
      case Piece::PageValue: row += codes.page.view(); break;
      case Piece::HourFlag: row += flags[piece.hour]; break;
      case Piece::MeterBand: row += band.view(); break;
    }
  }
  return row;
}

}  // namespace ravo
