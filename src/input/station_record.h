// Assembling one station record from the items of the station list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "input/item_reader.h"
#include "input/text_measure.h"

namespace ravo {

// A record is complete as soon as it is this long.
inline constexpr std::size_t MinRecordLength = 280;

// One assembled record: at least MinRecordLength positions long, no double
// quote and no backslash. Its first positions are its frequency key.
struct StationRecord {
  std::string text;
  // How its positions are counted: bytes, or the characters of a record
  // in UTF-8.
  Measure measure = Measure::Bytes;
  // In a record measured in characters: the byte where each character of
  // more than one byte begins, in order.
  std::vector<std::uint16_t> wide;
  // Room for the items after the first while they are read.
  std::string item;
};

// Reads the next record into `record`: the first item with its frequency
// aligned on the decimal point, then further items, each after one space,
// until the record is MinRecordLength long; then every double quote becomes
// an apostrophe and every backslash a hyphen. Each length is taken by the
// measure of the text it is the length of. The caller has made sure the
// list is not at its end. Fails when the list ends first ("Input past end
// of file") or the record grows past MaxTextLength bytes ("Illegal function
// call").
void AssembleStationRecord(ItemReader& list, StationRecord& record);

}  // namespace ravo
