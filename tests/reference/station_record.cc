// Assembling a station record from the items of the list.
#include "reference.h"

namespace ravo::reference {
namespace {

std::size_t LengthOf(std::string_view text) { return CharactersOf(text, MeasureOf(text)).size(); }

}  // namespace

std::string AssembleStationRecord(ItemReader& list) {
  // The first item is the record.
  std::string record = list.ReadItem();

  // Its frequency aligned: positions 1 to 5 tested in turn, each on the
  // record as the tests before have left it; a full stop at position p puts
  // 6 - p spaces in front. With no full stop there, or one further on, the
  // record stays as read. The positions are those of the item's own
  // measure: characters when it is UTF-8 with a byte above 127, else bytes.
  const Measure measure = MeasureOf(record);
  for (std::size_t p = 1; p <= 5; ++p) {
    std::vector<std::string_view> characters = CharactersOf(record, measure);
    if (p <= characters.size() && characters[p - 1] == ".") record.insert(0, 6 - p, ' ');
  }
  // The text limit counts bytes, in either measure.
  if (record.size() > MaxTextLength) throw Failure{"Illegal function call", Site::RecordTooLong};

  // Joined: one space and the next item, an empty one too, until the record
  // is MinRecordLength long by its own measure, the measure of the record
  // as joined so far. The list ending first fails the read.
  while (LengthOf(record) < MinRecordLength) {
    std::string item = list.ReadItem();
    if (record.size() + 1 + item.size() > MaxTextLength)
      throw Failure{"Illegal function call", Site::RecordTooLong};
    record += ' ';
    record += item;
  }

  // Every double quote an apostrophe, then every backslash a hyphen.
  for (char& c : record)
    if (c == '"') c = '\'';
  for (char& c : record)
    if (c == '\\') c = '-';
  return record;
}

}  // namespace ravo::reference
