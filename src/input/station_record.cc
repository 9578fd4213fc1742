#include "input/station_record.h"

#include "failure/failure.h"
#include "input/byte_search.h"
#include "input/frequency_key.h"
#include "text/text.h"

namespace ravo {
namespace {

// The load file's delimiters, which no record may hold.
constexpr ByteSet Delimiters("\"\\");

char Replaced(char delimiter) { return delimiter == '"' ? '\'' : '-'; }

// Replaces the delimiters in a piece of the record, an item, and adds the
// piece to the record's measure, looking at each byte once: every double
// quote becomes an apostrophe and every backslash a hyphen. Where a byte above 127 stands,
// the measure reads the rest of the piece for itself. Each byte replaced
// is replaced by one, so the record's columns stay where they are, as
// they would if the record were replaced whole once it is joined.
void ReplaceDelimitersAndMeasure(std::string& piece, GrowingMeasure& measure) {
  char* begin = piece.data();
  char* end = begin + piece.size();
  char* p = begin;
  for (; (p = const_cast<char*>(FindFirstOfOrAbove127(p, end, Delimiters))) != end; ++p) {
    if (static_cast<unsigned char>(*p) > 127) break;
    *p = Replaced(*p);
  }
  measure.AddAscii(static_cast<std::size_t>(p - begin));
  if (p == end) return;
  measure.Add(std::string_view(p, end));
  for (; (p = const_cast<char*>(FindFirstOf(p, end, Delimiters))) != end; ++p) *p = Replaced(*p);
}

}  // namespace

void AssembleStationRecord(ItemReader& list, StationRecord& record) {
  std::string& text = record.text;
  list.ReadItem(text);
  GrowingMeasure measure;
  ReplaceDelimitersAndMeasure(text, measure);
  // The first item's own measure places its frequency; the spaces put in
  // front of it count as well.
  std::size_t spaces = AlignmentSpaces(text, measure.measure());
  text.insert(0, spaces, ' ');
  measure.AddAscii(spaces);
  // The record is never longer than the text limit; the first item is not
  // longer either, but alignment may push it over.
  if (text.size() > MaxTextLength) Fail(Message::IllegalFunctionCall, site::RecordTooLong);
  std::string item;
  while (measure.Length() < MinRecordLength) {
    list.ReadItem(item);
    if (text.size() + 1 + item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, site::RecordTooLong);
    ReplaceDelimitersAndMeasure(item, measure);
    measure.AddAscii(1);
    text += ' ';
    text += item;
  }
  record.measure = measure.measure();
}

}  // namespace ravo
