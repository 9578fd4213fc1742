// Assembling one station record from the items of the station list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/item_reader.h"
#include "input/text_measure.h"

namespace ravo {

// A record is complete as soon as it is this long.
inline constexpr std::size_t MinRecordLength = 280;

// One assembled record: at least MinRecordLength positions long, no double
// quote and no backslash. Its first positions are its frequency key.
struct StationRecord {
  // Where the record lies: in the station list's window when it is one item
  // left there, else in `joined`. Valid until the list is read again.
  std::string_view text;
  // How its positions are counted: bytes, or the characters of a record
  // in UTF-8.
  Measure measure = Measure::Bytes;
  // In a record measured in characters: its characters of more than one
  // byte, where each stands and how long it is, in order.
  std::vector<WideCharacter> wide;
  // A record of several items, joined, or one that could not be aligned
  // where it lies.
  std::string joined;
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
