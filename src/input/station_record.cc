#include "input/station_record.h"

#include <cstring>
#include <span>

#include "failure/failure.h"
#include "input/frequency_key.h"
#include "text/text.h"

namespace ravo {
namespace {

// Replaces the load file's delimiters in an item of the record, looking
// only at the bytes the item reader found for it: every double quote
// becomes an apostrophe and every backslash a hyphen. Each byte replaced is
// replaced by one, so the record's columns stay where they are, as they
// would if the record were replaced whole once it is joined.
void ReplaceDelimiters(std::span<char> item, const ItemReader& list) {
  for (std::uint16_t at : list.Delimiters()) item[at] = item[at] == '"' ? '\'' : '-';
}

// Replaces the delimiters of a further item and adds it to the record's
// measure.
void TakeItem(std::span<char> item, const ItemReader& list, GrowingMeasure& measure) {
  ReplaceDelimiters(item, list);
  measure.Add(std::string_view(item.data(), item.size()), list.HighBytes());
}

}  // namespace

void AssembleStationRecord(ItemReader& list, StationRecord& record) {
  std::span<char> first = list.ReadItem();
  ReplaceDelimiters(first, list);
  const std::string_view item(first.data(), first.size());
  std::string_view text = item;
  // The first item's own measure places its frequency. The positions that
  // the full stop is looked for in are bytes when no byte above 127 is
  // among them; else the item is measured by itself first.
  const std::span<const std::uint16_t> high_bytes = list.HighBytes();
  Measure by = Measure::Bytes;
  if (!high_bytes.empty() && high_bytes.front() < MaxAlignmentSpaces) {
    GrowingMeasure own;
    own.Add(item, high_bytes);
    by = own.measure();
  }
  // The spaces put in front of it count as well, before any character of
  // the record is noted. They go in front of it where it lies, when the
  // reader leaves room there.
  GrowingMeasure measure(record.wide_room);
  if (std::size_t spaces = AlignmentSpaces(item, by)) {
    if (list.RoomInFront() >= MaxAlignmentSpaces) {
      // As many as there can be, in a few stores; those in front of the
      // ones counted are no part of the record.
      std::memset(first.data() - MaxAlignmentSpaces, ' ', MaxAlignmentSpaces);
      text = {item.data() - spaces, item.size() + spaces};
    } else {
      record.joined.assign(spaces, ' ');
      record.joined += item;
      text = record.joined;
    }
    measure.AddAscii(spaces);
  }
  measure.Add(item, high_bytes);
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (text.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  if (measure.Length() < MinRecordLength) {
    // Further items are joined to a copy, as reading them moves the window.
    std::string& joined = record.joined;
    if (text.data() != joined.data()) joined.assign(text);
    while (measure.Length() < MinRecordLength) {
      std::span<char> item = list.ReadItem();
      if (joined.size() + 1 + item.size() > MaxTextLength)
        Fail(Message::IllegalFunctionCall, site::RecordTooLong);
      joined += ' ';
      measure.AddAscii(1);
      TakeItem(item, list, measure);
      joined.append(item.data(), item.size());
    }
    text = joined;
  }
  record.text = text;
  record.measure = measure.measure();
  record.length = measure.Length();
  if (record.measure == Measure::Characters) record.wide = measure.Wide();
}

}  // namespace ravo
