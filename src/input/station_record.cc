#include "input/station_record.h"

#include <cstring>

#include "input/text.h"
#include "platform/failure.h"

namespace ravo {
namespace {

void ReplaceAll(std::string& text, char from, char to) {
  char* end = text.data() + text.size();
  for (char* p = text.data(); (p = static_cast<char*>(std::memchr(p, from, end - p)));) *p++ = to;
}

}  // namespace

std::size_t AlignmentSpaces(std::string_view first_item) {
  auto point = first_item.substr(0, FrequencyPointPosition - 1).find('.');
  return point == std::string_view::npos ? 0 : FrequencyPointPosition - 1 - point;
}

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
  ReplaceAll(record, '"', '\'');
  ReplaceAll(record, '\\', '-');
}

}  // namespace ravo
