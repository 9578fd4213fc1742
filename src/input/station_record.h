// Assembling one station record from the items of the station list.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "input/item_reader.h"

namespace ravo {

// A record is complete as soon as it is this long.
inline constexpr std::size_t MinRecordLength = 280;
// The frequency key: the first characters of a record, the frequency
// right-aligned with its decimal point in position 6, as in " 9500.0".
inline constexpr std::size_t FrequencyKeyLength = 7;
inline constexpr std::size_t FrequencyPointPosition = 6;

// One assembled record: at least MinRecordLength characters, no double
// quote and no backslash.
using StationRecord = std::string;

// Reads the next record into `record`: the first item with its frequency
// aligned on the decimal point, then further items, each after one space,
// until the record is MinRecordLength long; then every double quote becomes
// an apostrophe and every backslash a hyphen. The caller has made sure the
// list is not at its end. Fails when the list ends first ("Input past end of
// file") or the record grows past MaxTextLength ("Illegal function call").
void AssembleStationRecord(ItemReader& list, StationRecord& record);

// The first FrequencyKeyLength characters of `key` as a number: two keys
// are equal, or one is smaller, exactly as their texts compare byte by byte
// as unsigned.
constexpr std::uint64_t FrequencyKeyValue(std::string_view key) {
#if defined(__GNUC__)
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    // The first four bytes and the last four, which share the fourth, each
    // read at once.
    std::uint32_t first, last;
    std::memcpy(&first, key.data(), 4);
    std::memcpy(&last, key.data() + FrequencyKeyLength - 4, 4);
    return std::uint64_t{__builtin_bswap32(first)} << 24 | (__builtin_bswap32(last) & 0xFFFFFF);
  }
#endif
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < FrequencyKeyLength; ++i)
    value = value << 8 | static_cast<unsigned char>(key[i]);
  return value;
}

// The spaces put in front of a first item so that its first full stop
// within the first five characters stands at FrequencyPointPosition; 0 when
// there is none.
std::size_t AlignmentSpaces(std::string_view first_item);

}  // namespace ravo
