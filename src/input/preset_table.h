// The listener's receiver presets from PRESETS.TXT: for a frequency, a
// one-character preset code and a one-character page code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/item_reader.h"
#include "input/station_record.h"

namespace ravo {

inline constexpr std::string_view PresetFileName = "PRESETS.TXT";
// The table holds at most this many entries; one more stops the run.
inline constexpr std::size_t MaxPresets = 200;
// Preset items are right-aligned on this many characters.
inline constexpr std::size_t PresetItemWidth = 11;
inline constexpr std::string_view TooManyPresetsNotice = "*** More than 200 presets - Aborting ***";

// The codes of one entry; its frequency key is in the table's index.
struct PresetEntry {
  char preset_code;
  char page_code;
};

// The PRESET and PAGE values of a frequency: one character each, or two
// spaces each when the table has no entry for it.
struct PresetValues {
  std::string_view preset;
  std::string_view page;
};

class PresetTable {
 public:
  PresetTable();

  // Adds an entry from a preset item: right-aligned on PresetItemWidth
  // characters, it gives the key from characters 1 to 7, the preset code
  // from character 9 and the page code from character 11.
  void Add(std::string_view item);
  std::size_t size() const { return entries_.size(); }

  // The codes of the first entry, in file order, whose key equals
  // `frequency_key` (FrequencyKeyLength characters) byte for byte.
  PresetValues LookupPreset(std::string_view frequency_key) const;

 private:
  // The first entry of each key, found by the key's hash: a slot holds a
  // key and the entry's number counted from 1, or 0 when it is free. More
  // than twice as many slots as entries keep the searches short.
  struct Slot {
    std::uint64_t key;
    std::uint32_t entry;
  };
  static constexpr std::size_t IndexSlots = 512;
  static_assert(IndexSlots > 2 * MaxPresets && (IndexSlots & (IndexSlots - 1)) == 0);

  std::vector<PresetEntry> entries_;
  std::vector<Slot> slots_;
};

// Reads the open preset file to its end: items beginning with ';' are
// comments, every other item (an empty one too) is an entry. The entry
// after MaxPresets stops the run with "STOP" and TooManyPresetsNotice.
void LoadPresetTable(ItemReader& preset_file, PresetTable& table);

// Appends to `line`, a load-file line being built, the record's PRESET and
// PAGE values, each after a comma and in double quotes: 8 characters when
// the table has the record's frequency key, 10 when it has not.
template <class Line>
void AppendPresetValues(const PresetTable& table, const StationRecord& record, Line& line) {
  auto values = table.LookupPreset(std::string_view(record).substr(0, FrequencyKeyLength));
  line += ",\"";
  line += values.preset;
  line += "\",\"";
  line += values.page;
  line += '"';
}

}  // namespace ravo
