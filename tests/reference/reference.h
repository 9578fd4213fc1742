// The reference converter: the whole conversion of a station list and a
// preset file, bytes in and bytes out, written as the rules read, top to
// bottom, with no thought of speed. It shares with the program the layout
// table of a row (output/row_layout.h) and nothing else, so that a fault in
// one of the program's helpers makes the two differ. The tests and the
// fuzzers hold the program to it; the program never links it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ravo::reference {

// ---- Text values ----------------------------------------------------------

// The longest text value: a longer item or record is "Illegal function call".
inline constexpr std::size_t MaxTextLength = 32767;

// How positions are counted: a byte each, or a UTF-8 character each.
enum class Measure { Bytes, Characters };

// The number of characters of `text` when it is well-formed UTF-8 (every
// sequence of the shortest form, no surrogate, nothing above U+10FFFF);
// nothing when it is not.
std::optional<std::size_t> Utf8Characters(std::string_view text);

// Characters when `text` holds a byte above 127 and is well-formed UTF-8
// throughout; bytes otherwise.
Measure MeasureOf(std::string_view text);

// The characters of `text` by `measure`, each as its bytes.
std::vector<std::string_view> CharactersOf(std::string_view text, Measure measure);

// ---- Failures -------------------------------------------------------------

// Where a conversion can stop: the site, and for a site of an input file,
// the file (1 the station list, 3 the preset file).
enum class Site { ItemPastEnd, ItemTooLong, RecordTooLong, TooManyPresets };
inline constexpr int StationListFile = 1;
inline constexpr int PresetFile = 3;

struct Failure {
  std::string_view message;  // "Input past end of file", "Illegal function call", "STOP"
  Site site;
  int file = 0;  // 0 for a site that is not one of an input file
};

// ---- The item reader ------------------------------------------------------

// One input file read item by item, a byte at a time, with one byte of
// look-ahead. Failures are thrown as Failure.
class ItemReader {
 public:
  ItemReader(std::string_view bytes, int file);

  // Whether the data have ended: no byte left, or the next byte is Ctrl-Z.
  bool AtEnd();
  // The next item.
  std::string ReadItem();

 private:
  static constexpr int NoByte = -1;
  int Peek();
  void Take();
  void TakeRestOfLineEnd(int first);
  void CheckLength(const std::string& value) const;
  void TakeQuoted(std::string& value);
  void TakeUnquoted(std::string& value);
  void TakeAfterQuote(std::string& value);
  void SkipRestOfItem();

  std::string_view bytes_;
  int file_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

// ---- The station record ---------------------------------------------------

inline constexpr std::size_t MinRecordLength = 280;

// The next record of the list: the first item aligned on its full stop,
// further items joined after one space each until it is MinRecordLength
// long by its measure, then double quotes made apostrophes and backslashes
// hyphens.
std::string AssembleStationRecord(ItemReader& list);

// ---- The preset table -----------------------------------------------------

inline constexpr std::size_t MaxPresets = 200;

struct PresetEntry {
  std::string key;     // characters 1 to 7 of the padded item
  std::string preset;  // character 9
  std::string page;    // character 11
};
// The entries in file order.
using PresetTable = std::vector<PresetEntry>;

// Reads the preset file to its end.
PresetTable LoadPresetTable(ItemReader& preset_file);
// Adds one preset item to `table`, as the loader does with an item that is
// no comment (the count not checked).
void AddPreset(PresetTable& table, std::string item);

// ---- The load file --------------------------------------------------------

// The header row's 7 lines, each with its CR LF.
std::string HeaderRow();

// The 8 lines of the row of `record`, each with its CR LF, its positions
// counted by `measure`.
std::string ConvertRecord(std::string_view record, Measure measure, const PresetTable& presets);

// The meter band of a frequency key, and the hour flags of a graphic of 48
// characters: "0" or "1" for HR 00 to HR 24.
std::string ClassifyMeterBand(std::string_view key);
std::vector<std::string> DeriveHourFlags(const std::vector<std::string_view>& graphic);

// ---- A whole conversion ---------------------------------------------------

struct Conversion {
  // The bytes of the load file as the run leaves it.
  std::string load_file;
  // The failure that stopped the run, if one did.
  std::optional<Failure> failure;
};

// The preset table loaded, the header row written, then a row for every
// record of the list until its end.
Conversion Convert(std::string_view list, std::string_view presets);

}  // namespace ravo::reference
