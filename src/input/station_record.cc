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
  list.ReadItem(record);
  record.insert(0, AlignmentSpaces(record), ' ');
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (record.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  std::string item;
  while (record.size() < MinRecordLength) {
    list.ReadItem(item);
    if (record.size() + 1 + item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, site::RecordTooLong);
    record += ' ';
    record += item;
  }
  ReplaceDelimiters(record);
}

}  // namespace ravo
