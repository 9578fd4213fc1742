#include "input/item_reader_plain.h"

#include <span>
#include <string_view>

#include "failure/failure.h"
#include "text/text.h"

namespace ravo {
namespace {

// Ctrl-Z ends the data of a file wherever it stands.
constexpr int CtrlZ = 26;
// Editors on Windows put the UTF-8 byte-order mark in front of a file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsLineEnd(int byte) { return byte == '\r' || byte == '\n'; }

}  // namespace

PlainItemReader::PlainItemReader(std::unique_ptr<ByteSource> source, int file_number)
    : source_(std::move(source)), file_number_(file_number) {}

bool PlainItemReader::Fill() {
  if (file_ended_) return false;
  std::size_t size = block_.size();
  block_.resize(size + BlockSize);
  std::size_t count = source_->Read(std::span(block_).subspan(size));
  block_.resize(size + count);
  file_ended_ = count == 0;
  return !file_ended_;
}

int PlainItemReader::FileByte() {
  if (at_start_) {
    at_start_ = false;
    // A byte-order mark that opens the file is skipped. A read may give
    // fewer bytes than the mark has, as a pipe does.
    while (block_.size() < ByteOrderMark.size() && Fill()) {
    }
    if (std::string_view(block_.data(), block_.size()).starts_with(ByteOrderMark))
      next_ = ByteOrderMark.size();
  }
  if (next_ == block_.size()) {
    block_.clear();
    next_ = 0;
    if (!Fill()) return NoByte;
  }
  return static_cast<unsigned char>(block_[next_++]);
}

int PlainItemReader::Peek() {
  if (ahead_ == NoByte && !ended_) {
    ahead_ = FileByte();
    // At the file's end or at Ctrl-Z the data end, for good: nothing after
    // Ctrl-Z is read.
    if (ahead_ == NoByte || ahead_ == CtrlZ) {
      ahead_ = NoByte;
      ended_ = true;
    }
  }
  return ahead_;
}

void PlainItemReader::TakeRestOfLineEnd(int first) {
  // CR LF and LF CR are one line end each; a lone CR or LF is one too.
  if (Peek() == (first == '\r' ? '\n' : '\r')) Take();
}

void PlainItemReader::CheckLength(const std::string& value) const {
  if (value.size() > MaxTextLength)
    Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
}

std::string PlainItemReader::ReadItem() {
  // Spaces before an item are skipped; nothing but spaces left before the
  // end of the data is a failure.
  while (Peek() == ' ') Take();
  if (Peek() == NoByte) Fail(Message::InputPastEndOfFile, ForFile(site::ItemPastEnd, file_number_));
  std::string value;
  if (Peek() == '"') {
    Take();
    TakeQuoted(value);
  } else {
    TakeUnquoted(value);
  }
  // The places of the bytes that the station record looks at again.
  delimiters_.clear();
  high_bytes_.clear();
  for (std::size_t place = 0; place < value.size(); ++place) {
    auto byte = static_cast<unsigned char>(value[place]);
    if (byte == '"' || byte == '\\') delimiters_.push_back(static_cast<std::uint16_t>(place));
    if (byte > 127) high_bytes_.push_back(static_cast<std::uint16_t>(place));
  }
  return value;
}

void PlainItemReader::TakeQuoted(std::string& value) {
  // Every byte up to the next double quote is the value: commas, spaces and
  // line ends too; NUL is dropped. An unclosed quote runs to the end of the
  // data. The closing quote is taken and is not part of the value.
  for (;;) {
    int byte = Peek();
    if (byte == NoByte) break;
    Take();
    if (byte == '"') break;
    if (byte != '\0') value.push_back(static_cast<char>(byte));
  }
  CheckLength(value);
  // After it spaces go, then one comma or one line end; any other byte
  // stays and begins the next item.
  while (Peek() == ' ') Take();
  int byte = Peek();
  if (byte == ',') {
    Take();
  } else if (IsLineEnd(byte)) {
    Take();
    TakeRestOfLineEnd(byte);
  }
}

void PlainItemReader::TakeUnquoted(std::string& value) {
  // Leading spaces and tabs go, and NUL, which goes everywhere.
  while (Peek() == ' ' || Peek() == '\t' || Peek() == '\0') Take();
  // A double quote after them (a tab or a NUL stood before it): the value is
  // the text up to the next double quote, and the rest of the item is
  // dropped; with no such quote, the rest of the item.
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
  // After a quote every byte counts toward the text limit, the trailing
  // spaces too, although they then go; elsewhere they do not count.
  if (quoted) CheckLength(value);
  // Trailing spaces go; trailing tabs stay.
  value.erase(value.find_last_not_of(' ') + 1);
  CheckLength(value);
}

}  // namespace ravo
