#include "input/station_record.h"

#include "input/byte_search.h"
#include "input/frequency_key.h"
#include "input/text.h"
#include "platform/failure.h"

namespace ravo {
namespace {

// The load file's delimiters, which no record may hold.
constexpr ByteSet Delimiters("\"\\");

// Every double quote becomes an apostrophe and every backslash a hyphen.
void ReplaceDelimiters(std::string& text) {
  char* end = text.data() + text.size();
  for (char* p = text.data(); (p = const_cast<char*>(FindFirstOf(p, end, Delimiters))) != end; ++p)
    *p = *p == '"' ? '\'' : '-';
}

}  // namespace

void AssembleStationRecord(ItemReader& list, StationRecord& record) {
  std::string& text = record.text;
  list.ReadItem(text);
  GrowingMeasure measure;
  measure.Add(text);
  // The first item's own measure places its frequency; the spaces put in
  // front of it count as well.
  std::size_t spaces = AlignmentSpaces(text, measure.measure());
  text.insert(0, spaces, ' ');
  measure.AddSpaces(spaces);
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (text.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  std::string item;
  while (measure.Length() < MinRecordLength) {
    list.ReadItem(item);
    if (text.size() + 1 + item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, site::RecordTooLong);
    text += ' ';
    text += item;
    measure.AddSpaces(1);
    measure.Add(item);
  }
  ReplaceDelimiters(text);
  record.measure = measure.measure();
}

}  // namespace ravo
