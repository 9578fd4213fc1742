// The listener's receiver presets from PRESETS.TXT: for a frequency, a
// one-character preset code and a one-character page code.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "failure/failure.h"
#include "input/frequency_key.h"
#include "input/item_reader.h"
#include "text/short_text.h"
#include "text/utf8.h"

namespace ravo {

inline constexpr std::string_view PresetFileName = "PRESETS.TXT";
// The table holds at most this many entries; one more stops the run.
inline constexpr std::size_t MaxPresets = 200;
// Preset items are right-aligned on this many characters.
inline constexpr std::size_t PresetItemWidth = 11;
// The characters of a preset item, counted from 1, that hold its codes.
inline constexpr std::size_t PresetCodeColumn = 9;
inline constexpr std::size_t PageCodeColumn = 11;
inline constexpr std::string_view TooManyPresetsNotice = "*** More than 200 presets - Aborting ***";

// Whether `notice` names `count`, as "More than <count> presets".
constexpr bool NoticeNames(std::string_view notice, std::size_t count) {
  constexpr std::string_view before = "More than ";
  std::size_t at = notice.find(before);
  if (at == std::string_view::npos) return false;
  std::size_t number = 0;
  for (at += before.size(); at < notice.size() && notice[at] >= '0' && notice[at] <= '9'; ++at)
    number = number * 10 + static_cast<std::size_t>(notice[at] - '0');
  return number == count;
}
static_assert(NoticeNames(TooManyPresetsNotice, MaxPresets));

// The PRESET and PAGE values of a frequency: one character each, or
// NoPreset when the table has no entry for it.
struct PresetValues {
  ShortText preset;
  ShortText page;
};
inline constexpr PresetValues NoPreset{ShortText("  "), ShortText("  ")};

class PresetTable {
 public:
  // Adds an entry from a preset item: right-aligned on PresetItemWidth
  // characters, it gives the key from characters 1 to 7, the preset code
  // from PresetCodeColumn and the page code from PageCodeColumn. An item
  // that holds a byte above 127 and is well-formed UTF-8 counts its
  // characters, each code then one character of one to four bytes; every
  // other item counts bytes. `high_bytes` are the places of the item's
  // bytes above 127, as the item reader gives them.
  void Add(std::string_view item, std::span<const std::uint16_t> high_bytes = {});
  // The number of entries added, including those whose key an earlier
  // entry has.
  std::size_t size() const { return size_; }

  // The codes of the first entry, in file order, whose key is `key`.
  const PresetValues& LookupPreset(FrequencyKey key) const;
  // The same for a key given by its bytes: those of the first 7 characters
  // of a record, as many as they are; seven of them a FrequencyKey.
  const PresetValues& LookupPreset(std::string_view key) const;

 private:
  // The first entry of each key, in the slot of the key's hash or, when
  // an earlier key has that slot, in the first free one after it. More
  // than twice as many slots as entries keep the searches short. Found so,
  // not by a search of the entries in file order, which gives the same
  // codes, a preset costs 964 instructions a record less with the 200
  // presets of bench/instructions.sh (909 a record with them, 1,873
  // without).
  struct Slot {
    bool used = false;
    FrequencyKey key{"       "};
    PresetValues codes;
  };
  static constexpr std::size_t Slots = 512;
  static_assert(Slots > 2 * MaxPresets && std::has_single_bit(Slots));
  // The hash's top bits that number a slot.
  static constexpr int SlotBits = std::countr_zero(Slots);
  static std::size_t FirstSlot(FrequencyKey key);

  std::array<Slot, Slots> slots_;
  // The first entry of each key of more than 7 bytes, a key of characters
  // of several bytes, in file order: rare enough to be searched in turn.
  struct LongKeyEntry {
    std::string key;
    PresetValues codes;
  };
  std::vector<LongKeyEntry> long_keys_;
  std::size_t size_ = 0;
};

// Opens PRESETS.TXT while the open load file, `load_file`, is not emptied
// yet. Fails with "File already open", before anything is read or
// emptied, when it is the load file under another name (a link made to a
// load file that did not exist yet when it was checked): the file opened
// tells, or the file the name denotes where it cannot be opened. Another
// failure to open it is not thrown but given back in `failure`, without a
// reader, to be reported once the load file is emptied: a run without its
// preset file leaves an empty load file.
std::optional<ItemReader> OpenPresetFile(Files& files, std::optional<FileId> load_file,
                                         std::optional<Failure>& failure);

// Reads the open preset file to its end: items beginning with ';' are
// comments, every other item (an empty one too) is an entry. The entry
// after MaxPresets stops the run with "STOP" and TooManyPresetsNotice.
void LoadPresetTable(ItemReader& preset_file, PresetTable& table);

}  // namespace ravo
