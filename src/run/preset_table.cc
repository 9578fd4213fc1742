/*
 * Loads preset items into a table by fixed character positions, then looks up a record's leading
 * frequency key and appends the codes found to its row.
 */
#include "run/preset_table.h"

#include <algorithm>

#include "platform/failure.h"

namespace ravo {

void PresetTable::Add(std::string_view item) {
  std::string padded;
  // Right-aligns a short item, so that the fixed positions below still hold.
  if (item.size() < PresetItemWidth) padded.assign(PresetItemWidth - item.size(), ' ');
  padded += item;
  PresetEntry entry;
  std::copy_n(padded.begin(), FrequencyKeyLength, entry.frequency_key.begin());
  entry.preset_code = padded[8];
  entry.page_code = padded[10];
  entries_.push_back(entry);
}

PresetValues PresetTable::LookupPreset(std::string_view frequency_key) const {
  // The first of duplicate keys wins; no match gives two spaces for each value.
  for (const auto& entry : entries_) {
    if (frequency_key == std::string_view(entry.frequency_key.data(), FrequencyKeyLength))
      return {{&entry.preset_code, 1}, {&entry.page_code, 1}};
  }
  return {"  ", "  "};
}

void LoadPresetTable(ItemReader& preset_file, PresetTable& table) {
  std::string item;
  while (!preset_file.AtEnd()) {
    preset_file.ReadItem(item);
    if (!item.empty() && item.front() == ';') continue;
    // Comments are skipped before this check and don't count; exactly MaxPresets items still fit.
    if (table.size() == MaxPresets)
      throw Failure{Message::Stop, site::TooManyPresets, std::string(TooManyPresetsNotice)};
    table.Add(item);
  }
}

void AppendPresetValues(const PresetTable& table, const StationRecord& record,
                        std::string& line) {
  auto values = table.LookupPreset(std::string_view(record).substr(0, FrequencyKeyLength));
  // Codes A and 3 append ,"A","3" to the line.
  line += ",\"";
  line += values.preset;
  line += "\",\"";
  line += values.page;
  line += '"';
}

}  // namespace ravo
