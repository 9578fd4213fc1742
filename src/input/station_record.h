// Assembling one station record from the items of the station list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "input/item_reader.h"
#include "input/text_measure.h"

namespace ravo {

// A record is complete as soon as it is this long.
inline constexpr std::size_t MinRecordLength = 280;
// The characters of several bytes of a record are noted as far as this
// position: it must be past every column that a value is cut from, the
// last of which, STATUS, ends at 297 (row_fast_columns.h checks that);
// 320 is that with room to spare, and its notes take 1,284 bytes.
inline constexpr std::size_t WideNotedBefore = 320;

// One assembled record: at least MinRecordLength positions long, no double
// quote and no backslash. Its first positions are its frequency key.
struct StationRecord {
  // Where the record lies: in the station list's window when it is one item
  // left there, else in `joined`. Valid only until the next read of the
  // list (the next AssembleStationRecord or ReadItem): that read may move
  // the window and reuse `joined`.
  std::string_view text;
  // How its positions are counted: bytes, or the characters of a record
  // in UTF-8; and how many positions it has so.
  Measure measure = Measure::Bytes;
  std::size_t length = 0;
  // In a record measured in characters: its characters of more than one
  // byte, in order, every one before WideNotedBefore, and the mark of
  // their end.
  std::span<const WideCharacter> wide;
  // Where they are noted.
  std::array<WideCharacter, WideNotedBefore + 1> wide_room;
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
