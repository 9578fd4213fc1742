#include "input/preset_table.h"

#include <algorithm>
#include <string>

#include "failure/failure.h"
#include "input/text_measure.h"

namespace ravo {

std::size_t PresetTable::FirstSlot(FrequencyKey key) {
  // Fibonacci hashing: the key times 2^64 divided by the golden ratio, its
  // top bits taken.
  return static_cast<std::size_t>((key.value() * 0x9E3779B97F4A7C15u) >> (64 - SlotBits));
}

namespace {

// The bytes of character `position` (counted from 1) of `text`, which is
// measured by `measure`; empty past its end.
std::string_view CharacterAt(std::string_view text, std::size_t position, Measure measure) {
  std::size_t at = 0;
  for (std::size_t i = 1; i < position && at < text.size(); ++i) {
    ++at;
    while (measure == Measure::Characters && at < text.size() && IsUtf8Continuation(text[at])) ++at;
  }
  std::size_t end = std::min(text.size(), at + 1);
  while (measure == Measure::Characters && end < text.size() && IsUtf8Continuation(text[end]))
    ++end;
  return text.substr(std::min(at, text.size()), end - std::min(at, text.size()));
}

}  // namespace

void PresetTable::Add(std::string_view item, std::span<const std::uint16_t> high_bytes) {
  GrowingMeasure measure;
  measure.Add(item, high_bytes);
  std::string padded;
  if (measure.Length() < PresetItemWidth) padded.assign(PresetItemWidth - measure.Length(), ' ');
  padded += item;
  ++size_;
  const Measure by = measure.measure();
  auto code = [&](std::size_t position) { return ShortText(CharacterAt(padded, position, by)); };
  // The key is the bytes of the first 7 characters, more than 7 when one of
  // them has several.
  std::string_view after_key = CharacterAt(padded, FrequencyKeyLength + 1, by);
  const std::string_view key_text(padded.data(),
                                  static_cast<std::size_t>(after_key.data() - padded.data()));
  if (key_text.size() != FrequencyKeyLength) {
    for (const LongKeyEntry& entry : long_keys_)
      if (entry.key == key_text) return;  // an earlier entry has the key
    long_keys_.push_back({std::string(key_text), {code(PresetCodeColumn), code(PageCodeColumn)}});
    return;
  }
  FrequencyKey key(key_text);
  for (std::size_t i = FirstSlot(key);; i = (i + 1) % Slots) {
    Slot& slot = slots_[i];
    if (!slot.used) {
      slot = {.used = true, .key = key, .codes = {code(PresetCodeColumn), code(PageCodeColumn)}};
      return;
    }
    if (slot.key == key) return;  // an earlier entry has the key
  }
}

const PresetValues& PresetTable::LookupPreset(FrequencyKey key) const {
  for (std::size_t i = FirstSlot(key);; i = (i + 1) % Slots) {
    const Slot& slot = slots_[i];
    if (!slot.used) return NoPreset;
    if (slot.key == key) return slot.codes;
  }
}

const PresetValues& PresetTable::LookupPreset(std::string_view key) const {
  if (key.size() == FrequencyKeyLength) return LookupPreset(FrequencyKey(key));
  for (const LongKeyEntry& entry : long_keys_)
    if (entry.key == key) return entry.codes;
  return NoPreset;
}

std::optional<ItemReader> OpenPresetFile(Files& files, std::optional<FileId> load_file,
                                         std::optional<Failure>& failure) {
  const std::string name(PresetFileName);
  const Location where = ForFile(site::InputIsLoadFile, PresetFile);
  // Before it is opened, where a system would refuse to share the load
  // file with a reader; and the file opened, which is the one that counts.
  if (load_file && files.IdOf(name) == load_file) Fail(Message::FileAlreadyOpen, where);
  std::optional<ItemReader> preset_file;
  try {
    preset_file.emplace(OpenForReading(files, name, PresetFile));
  } catch (const Failure& refused) {
    // A file that the program would wait for for ever is refused as the
    // load file is, before anything is emptied.
    if (refused.message == Message::FileAlreadyOpen) throw;
    failure = refused;
    return std::nullopt;
  }
  if (load_file && preset_file->Id() == load_file) {
    preset_file->Close();
    Fail(Message::FileAlreadyOpen, where);
  }
  return preset_file;
}

void LoadPresetTable(ItemReader& preset_file, PresetTable& table) {
  while (!preset_file.AtEnd()) {
    std::span<char> bytes = preset_file.ReadItem();
    std::string_view item(bytes.data(), bytes.size());
    if (!item.empty() && item.front() == ';') continue;
    if (table.size() == MaxPresets)
      throw Failure{Message::Stop, site::TooManyPresets, TooManyPresetsNotice};
    table.Add(item, preset_file.HighBytes());
  }
}

}  // namespace ravo
