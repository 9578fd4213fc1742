#include "input/preset_table.h"

#include <string>

#include "failure/failure.h"

namespace ravo {

std::size_t PresetTable::FirstSlot(FrequencyKey key) {
  // Fibonacci hashing: the key times 2^64 divided by the golden ratio, its
  // top bits taken.
  return static_cast<std::size_t>((key.value() * 0x9E3779B97F4A7C15u) >> (64 - SlotBits));
}

void PresetTable::Add(std::string_view item) {
  std::string padded;
  if (item.size() < PresetItemWidth) padded.assign(PresetItemWidth - item.size(), ' ');
  padded += item;
  ++size_;
  FrequencyKey key(padded);
  for (std::size_t i = FirstSlot(key);; i = (i + 1) % Slots) {
    Slot& slot = slots_[i];
    if (!slot.used) {
      slot = {.used = true,
              .key = key,
              .preset_code = padded[PresetCodeColumn - 1],
              .page_code = padded[PageCodeColumn - 1]};
      return;
    }
    if (slot.key == key) return;  // an earlier entry has the key
  }
}

PresetValues PresetTable::LookupPreset(FrequencyKey key) const {
  for (std::size_t i = FirstSlot(key);; i = (i + 1) % Slots) {
    const Slot& slot = slots_[i];
    if (!slot.used) return NoPreset;
    if (slot.key == key) return {{&slot.preset_code, 1}, {&slot.page_code, 1}};
  }
}

ItemReader OpenPresetFile(Files& files, std::optional<FileId> load_file) {
  const std::string name(PresetFileName);
  const Location where = ForFile(site::InputIsLoadFile, PresetFile);
  // Before it is opened, where a system would refuse to share the load
  // file with a reader; and the file opened, which is the one that counts.
  if (load_file && files.IdOf(name) == load_file) Fail(Message::FileAlreadyOpen, where);
  ItemReader preset_file = OpenForReading(files, name, PresetFile);
  if (load_file && preset_file.Id() == load_file) Fail(Message::FileAlreadyOpen, where);
  return preset_file;
}

void LoadPresetTable(ItemReader& preset_file, PresetTable& table) {
  std::string item;
  while (!preset_file.AtEnd()) {
    preset_file.ReadItem(item);
    if (!item.empty() && item.front() == ';') continue;
    if (table.size() == MaxPresets)
      throw Failure{Message::Stop, site::TooManyPresets, TooManyPresetsNotice};
    table.Add(item);
  }
}

}  // namespace ravo
