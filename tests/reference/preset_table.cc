// The preset table: a list of entries in file order, searched from the
// first.
#include "reference.h"

namespace ravo::reference {
namespace {

// Items are right-aligned on this many characters.
constexpr std::size_t PresetItemWidth = 11;

}  // namespace

void AddPreset(PresetTable& table, std::string item) {
  // Right-aligned on 11 characters of its own measure; nothing cut off.
  const Measure measure = MeasureOf(item);
  while (CharactersOf(item, measure).size() < PresetItemWidth) item.insert(0, 1, ' ');
  std::vector<std::string_view> characters = CharactersOf(item, measure);
  PresetEntry entry;
  for (std::size_t i = 1; i <= 7; ++i) entry.key += characters[i - 1];
  entry.preset = characters[9 - 1];
  entry.page = characters[11 - 1];
  table.push_back(entry);
}

PresetTable LoadPresetTable(ItemReader& preset_file) {
  PresetTable table;
  while (!preset_file.AtEnd()) {
    std::string item = preset_file.ReadItem();
    // A comment; an empty item is none.
    if (!item.empty() && item[0] == ';') continue;
    if (table.size() + 1 > MaxPresets) throw Failure{"STOP", Site::TooManyPresets};
    AddPreset(table, item);
  }
  return table;
}

}  // namespace ravo::reference
