// Reading an input file item by item, a byte at a time.
#include "reference.h"

namespace ravo::reference {
namespace {

// Ctrl-Z ends the data of a file wherever it stands.
constexpr int CtrlZ = 26;
// A UTF-8 byte-order mark that opens a file is skipped.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(int byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

ItemReader::ItemReader(std::string_view bytes, int file) : bytes_(bytes), file_(file) {
  if (bytes_.starts_with(ByteOrderMark)) next_ = ByteOrderMark.size();
}

bool ItemReader::AtEnd() { return Peek() == NoByte; }

// The next byte (0 to 255) without taking it; NoByte at the end of the data,
// which is the end of the file or Ctrl-Z, and stays so.
int ItemReader::Peek() {
  if (ended_) return NoByte;
  if (next_ == bytes_.size() || bytes_[next_] == CtrlZ) {
    ended_ = true;
    return NoByte;
  }
  return static_cast<unsigned char>(bytes_[next_]);
}

void ItemReader::Take() { ++next_; }

// After the first byte of a line end, its other byte: CR LF and LF CR are one
// line end each, a lone CR or LF one too.
void ItemReader::TakeRestOfLineEnd(int first) {
  if (Peek() == (first == '\r' ? '\n' : '\r')) Take();
}

void ItemReader::CheckLength(const std::string& value) const {
  if (value.size() > MaxTextLength)
    throw Failure{"Illegal function call", Site::ItemTooLong, file_};
}

std::string ItemReader::ReadItem() {
  // Spaces before an item are skipped; only spaces before the end of the
  // data is a failure.
  while (Peek() == ' ') Take();
  if (Peek() == NoByte) throw Failure{"Input past end of file", Site::ItemPastEnd, file_};
  std::string value;
  if (Peek() == '"') {
    Take();
    TakeQuoted(value);
  } else {
    TakeUnquoted(value);
  }
  return value;
}

void ItemReader::TakeQuoted(std::string& value) {
  // Every byte up to the next double quote is the value, commas, spaces and
  // line ends too; NUL is dropped. An unclosed quote runs to the end of the
  // data. The closing quote is taken and is no part of the value.
  for (;;) {
    int byte = Peek();
    if (byte == NoByte) break;
    Take();
    if (byte == '"') break;
    if (byte != '\0') value.push_back(static_cast<char>(byte));
  }
  CheckLength(value);
  // After it spaces go, then one comma or one line end; any other byte
  // begins the next item.
  while (Peek() == ' ') Take();
  int byte = Peek();
  if (byte == ',') {
    Take();
  } else if (IsLineEnd(byte)) {
    Take();
    TakeRestOfLineEnd(byte);
  }
}

void ItemReader::TakeUnquoted(std::string& value) {
  // Leading spaces and tabs go, and NUL, which goes everywhere.
  while (Peek() == ' ' || Peek() == '\t' || Peek() == '\0') Take();
  // A double quote after a tab or a NUL: the value is the text up to the
  // next double quote and the rest of the item is dropped; with no such
  // quote, the rest of the item.
  const bool quoted = Peek() == '"';
  if (quoted) Take();
  // The item ends at a comma, a line end or the end of the data; each is
  // taken. NUL is dropped; every other byte is the value's.
  for (;;) {
    int byte = Peek();
    if (byte == NoByte) break;
    Take();
    if (byte == ',') break;
    if (IsLineEnd(byte)) {
      TakeRestOfLineEnd(byte);
      break;
    }
    if (quoted && byte == '"') {
      for (int rest = Peek(); rest != NoByte; rest = Peek()) {
        Take();
        if (rest == ',') break;
        if (IsLineEnd(rest)) {
          TakeRestOfLineEnd(rest);
          break;
        }
      }
      CheckLength(value);
      return;
    }
    if (byte != '\0') value.push_back(static_cast<char>(byte));
  }
  // The text limit: an item after a tab and a double quote that has no
  // closing quote holds every byte up to its end while it is read, its
  // trailing spaces too, and must fit with them before they go; any other
  // unquoted item is measured once its trailing spaces are gone.
  if (quoted) CheckLength(value);
  // Trailing spaces go; trailing tabs stay.
  value.erase(value.find_last_not_of(' ') + 1);
  CheckLength(value);
}

}  // namespace ravo::reference
