#include "input/station_record.h"

#include <algorithm>

#include "input/byte_search.h"
#include "input/text.h"
#include "platform/failure.h"

namespace ravo {
namespace {

// Every double quote becomes an apostrophe and every backslash a hyphen.
void ReplaceDelimiters(std::string& text) {
  char* end = text.data() + text.size();
  for (char* p = text.data(); (p = const_cast<char*>(FindEither(p, end, '"', '\\'))) != end; ++p)
    *p = *p == '"' ? '\'' : '-';
}

}  // namespace

std::size_t AlignmentSpaces(std::string_view first_item) {
  std::size_t tested = std::min(first_item.size(), FrequencyPointPosition - 1);
  for (std::size_t i = 0; i < tested; ++i)
    if (first_item[i] == '.') return FrequencyPointPosition - 1 - i;
  return 0;
}

void AssembleStationRecord(ItemReader& list, StationRecord& record) {
  list.Watch('"', '\\');
  list.ReadItem(record);
  bool delimiters = list.SawWatched();
  record.insert(0, AlignmentSpaces(record), ' ');
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (record.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  std::string item;
  while (record.size() < MinRecordLength) {
    list.ReadItem(item);
    delimiters |= list.SawWatched();
    if (record.size() + 1 + item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, site::RecordTooLong);
    record += ' ';
    record += item;
  }
  if (delimiters) ReplaceDelimiters(record);
}

}  // namespace ravo
