// Reading an input file item by item, a byte at a time.
#include "reference.h"

namespace ravo::reference {
namespace {

// Ctrl-Z ends the data of a file wherever it stands.
constexpr int CtrlZ = 26;
// A UTF-8 byte-order mark that opens a file is skipped.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(int byte) { return byte == '\r' || byte == '\n'; }

void TrimTrailingSpaces(std::string& text) { text.erase(text.find_last_not_of(' ') + 1); }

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
  if (Peek() == '"') {
    Take();
    TakeAfterQuote(value);
    return;
  }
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
    if (byte != '\0') value.push_back(static_cast<char>(byte));
  }
  // Trailing spaces go; trailing tabs stay. The text limit is the value's.
  TrimTrailingSpaces(value);
  CheckLength(value);
}

void ItemReader::TakeAfterQuote(std::string& value) {
  // A double quote after the leading tabs of an unquoted item: the value is
  // the text up to the next double quote, untrimmed, and the rest of the
  // item is dropped. NUL is dropped.
  for (;;) {
    int byte = Peek();
    if (byte == NoByte) break;
    Take();
    if (byte == '"') {
      CheckLength(value);
      SkipRestOfItem();
      return;
    }
    if (byte == ',') break;
    if (IsLineEnd(byte)) {
      TakeRestOfLineEnd(byte);
      break;
    }
    if (byte != '\0') value.push_back(static_cast<char>(byte));
  }
  // With no such quote, the rest of the item, its trailing spaces gone.
  // Every byte it holds while it is read counts toward the text limit, its
  // trailing spaces too.
  CheckLength(value);
  TrimTrailingSpaces(value);
}

void ItemReader::SkipRestOfItem() {
  // Up to and with the comma or the line end that ends the item.
  for (int byte = Peek(); byte != NoByte; byte = Peek()) {
    Take();
    if (byte == ',') return;
    if (IsLineEnd(byte)) {
      TakeRestOfLineEnd(byte);
      return;
    }
  }
}

}  // namespace ravo::reference
