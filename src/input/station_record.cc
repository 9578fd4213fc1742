#include "input/station_record.h"

#include "failure/failure.h"
#include "input/frequency_key.h"
#include "text/text.h"

namespace ravo {
namespace {

// Replaces the load file's delimiters in an item of the record and adds
// the item to the record's measure, looking only at the bytes the item
// reader found for it: every double quote becomes an apostrophe and every
// backslash a hyphen. Each byte replaced is replaced by one, so the
// record's columns stay where they are, as they would if the record were
// replaced whole once it is joined.
void TakeItem(std::string& item, std::span<const std::uint16_t> specials, GrowingMeasure& measure) {
  for (std::uint16_t at : specials) {
    char& c = item[at];
    if (c == '"') c = '\'';
    if (c == '\\') c = '-';
  }
  measure.Add(item, specials);
}

}  // namespace

void AssembleStationRecord(ItemReader& list, StationRecord& record) {
  std::string& text = record.text;
  record.wide.clear();
  list.ReadItem(text);
  GrowingMeasure measure(&record.wide);
  TakeItem(text, list.Specials(), measure);
  // The first item's own measure places its frequency; the spaces put in
  // front of it count as well.
  if (std::size_t spaces = AlignmentSpaces(text, measure.measure())) {
    text.insert(0, spaces, ' ');
    measure.AddAsciiInFront(spaces);
  }
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (text.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  std::string& item = record.item;
  while (measure.Length() < MinRecordLength) {
    list.ReadItem(item);
    if (text.size() + 1 + item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, site::RecordTooLong);
    text += ' ';
    measure.AddAscii(1);
    TakeItem(item, list.Specials(), measure);
    text += item;
  }
  record.measure = measure.measure();
}

}  // namespace ravo
