#include "input/preset_table.h"

#include "platform/failure.h"

namespace ravo {

namespace {

// Where the search for a key begins: its hash cut to the number of slots.
std::size_t FirstSlot(std::uint64_t key, std::size_t slots) {
  return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & (slots - 1);
}

}  // namespace

PresetTable::PresetTable() : slots_(IndexSlots) {}

void PresetTable::Add(std::string_view item) {
  std::string padded;
  if (item.size() < PresetItemWidth) padded.assign(PresetItemWidth - item.size(), ' ');
  padded += item;
  entries_.push_back({.preset_code = padded[8], .page_code = padded[10]});
  std::uint64_t key = FrequencyKeyValue(padded);
  for (std::size_t i = FirstSlot(key, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].entry == 0) {
      slots_[i] = {key, static_cast<std::uint32_t>(entries_.size())};
      return;
    }
    if (slots_[i].key == key) return;  // an earlier entry has the key
  }
}

PresetValues PresetTable::LookupPreset(std::string_view frequency_key) const {
  std::uint64_t key = FrequencyKeyValue(frequency_key);
  for (std::size_t i = FirstSlot(key, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i].entry == 0) return {"  ", "  "};
    if (slots_[i].key == key) {
      const PresetEntry& entry = entries_[slots_[i].entry - 1];
      return {{&entry.preset_code, 1}, {&entry.page_code, 1}};
    }
  }
}

void LoadPresetTable(ItemReader& preset_file, PresetTable& table) {
  std::string item;
  while (!preset_file.AtEnd()) {
    preset_file.ReadItem(item);
    if (!item.empty() && item.front() == ';') continue;
    if (table.size() == MaxPresets)
      throw Failure{Message::Stop, site::TooManyPresets, std::string(TooManyPresetsNotice)};
    table.Add(item);
  }
}

}  // namespace ravo
