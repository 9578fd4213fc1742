#include "input/preset_table.h"

#include <algorithm>

#include "platform/failure.h"

namespace ravo {

void PresetTable::Add(std::string_view item) {
  std::string padded;
  if (item.size() < PresetItemWidth) padded.assign(PresetItemWidth - item.size(), ' ');
  padded += item;
  entries_.push_back({.preset_code = padded[8], .page_code = padded[10]});
  std::uint64_t key = FrequencyKeyValue(padded);
  auto at = std::lower_bound(index_.begin(), index_.end(), key,
                             [](const IndexEntry& e, std::uint64_t k) { return e.key < k; });
  if (at == index_.end() || at->key != key) index_.insert(at, {key, entries_.size() - 1});
}

PresetValues PresetTable::LookupPreset(std::string_view frequency_key) const {
  std::uint64_t key = FrequencyKeyValue(frequency_key);
  auto at = std::lower_bound(index_.begin(), index_.end(), key,
                             [](const IndexEntry& e, std::uint64_t k) { return e.key < k; });
  if (at == index_.end() || at->key != key) return {"  ", "  "};
  const PresetEntry& entry = entries_[at->entry];
  return {{&entry.preset_code, 1}, {&entry.page_code, 1}};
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
