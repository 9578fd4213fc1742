#include "input/item_reader.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

#include "failure/failure.h"
#include "input/byte_search.h"
#include "input/file_name.h"
#include "text/text.h"

namespace ravo {
namespace {

// Editors on Windows put the UTF-8 byte-order mark in front of a file;
// there it is skipped.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The bytes that end a run of ordinary bytes: in an unquoted item the
// separators and the dropped NUL; in a quoted item the closing quote and
// NUL. (The end-of-file mark ends a block.)
constexpr ByteSet UnquotedStops(std::string_view(",\r\n\0", 4));
constexpr ByteSet QuotedStops(std::string_view("\"\0", 2));

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

void TrimTrailingSpaces(std::string& text) {
  std::size_t size = text.size();
  while (size > 0 && text[size - 1] == ' ') --size;
  text.erase(size);
}

}  // namespace

ItemReader::ItemReader(std::unique_ptr<ByteSource> source, int file_number)
    : source_(std::move(source)), file_number_(file_number) {}

bool ItemReader::MoreAtBoundary() {
  if (ended_) return false;
  if (!Refill()) {
    ended_ = true;
    return false;
  }
  return true;
}

bool ItemReader::Refill() {
  do {
    position_ = 0;
    filled_ = source_drained_ ? 0 : source_->Read(std::span(buffer_).first(BlockSize));
    if (filled_ == 0) return false;
    if (at_start_) SkipByteOrderMark();
    // The mark hides the rest of the file; it is never consumed.
    if (const void* mark =
            std::memchr(buffer_.data() + position_, EndOfFileMark, filled_ - position_)) {
      filled_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
      source_drained_ = true;
    }
  } while (position_ == filled_);
  return true;
}

void ItemReader::SkipByteOrderMark() {
  at_start_ = false;
  // A read may give fewer bytes than the mark has, as a pipe does.
  while (filled_ < ByteOrderMark.size() &&
         ByteOrderMark.starts_with(std::string_view(buffer_.data(), filled_))) {
    std::size_t count = source_->Read(std::span(buffer_).first(BlockSize).subspan(filled_));
    if (count == 0) {
      source_drained_ = true;
      break;
    }
    filled_ += count;
  }
  if (std::string_view(buffer_.data(), filled_).starts_with(ByteOrderMark))
    position_ = ByteOrderMark.size();
}

bool ItemReader::AtEnd() { return !More(); }

void ItemReader::ReadItem(std::string& item) {
  item.clear();
  spaces_dropped_ = false;
  // Spaces before an item are skipped; nothing but spaces left is a failure.
  for (;;) {
    if (!More()) Fail(Message::InputPastEndOfFile, ForFile(site::ItemPastEnd, file_number_));
    if (buffer_[position_] != ' ') break;
    ++position_;
  }
  if (buffer_[position_] == '"') {
    ++position_;
    ReadQuoted(item);
  } else {
    ReadUnquoted(item);
  }
}

void ItemReader::AppendAtLimit(std::string& item, const char* bytes, std::size_t count) {
  if (spaces_dropped_) {
    if (std::any_of(bytes, bytes + count, [](char c) { return c != ' '; }))
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    return;
  }
  item.append(bytes, count);
  if (item.size() > MaxTextLength) {
    // Trailing spaces are not part of an unquoted item; only they may lie
    // beyond the limit.
    TrimTrailingSpaces(item);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    spaces_dropped_ = true;
  }
}

// A quoted item: every byte up to the next double quote, line ends and
// commas included, NULs dropped; then spaces and one separator after it.
void ItemReader::ReadQuoted(std::string& item) {
  for (;;) {
    if (!More()) return;  // an unclosed quote runs to the end of data
    const char* from = buffer_.data() + position_;
    const char* to = buffer_.data() + filled_;
    const char* stop = FindFirstOf(from, to, QuotedStops);
    item.append(from, stop);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    position_ = stop - buffer_.data();
    if (stop == to) continue;
    ++position_;
    if (*stop == '"') break;
  }
  while (More() && buffer_[position_] == ' ') ++position_;
  if (!More()) return;
  char c = buffer_[position_];
  if (c == ',') {
    ++position_;
  } else if (IsLineEnd(c)) {
    ++position_;
    FinishLineEnd(c);
  }
  // Any other byte stays and begins the next item.
}

// An unquoted item ends at a comma, a line end or the end of data. Leading
// spaces and tabs go, trailing spaces go, tabs at the end stay.
void ItemReader::ReadUnquoted(std::string& item) {
  for (;;) {
    if (!More()) return;
    char c = buffer_[position_];
    if (c == '"') {
      // Only a tab can stand before this quote: spaces went before the item.
      ++position_;
      ReadQuotedAfterBlanks(item);
      return;
    }
    if (c != ' ' && c != '\t' && c != '\0') break;
    ++position_;
  }
  for (;;) {
    if (!More()) break;
    const char* from = buffer_.data() + position_;
    const char* to = buffer_.data() + filled_;
    const char* stop = FindFirstOf(from, to, UnquotedStops);
    if (stop != from) Append(item, from, stop - from);
    position_ = stop - buffer_.data();
    if (stop == to) continue;
    ++position_;
    if (*stop == '\0') continue;
    if (*stop == ',') break;
    FinishLineEnd(*stop);
    break;
  }
  TrimTrailingSpaces(item);
}

// An unquoted item whose text begins with a double quote after its leading
// blanks: its value is the text up to the next double quote, or the whole
// rest of the item when there is none; what follows that quote is dropped.
void ItemReader::ReadQuotedAfterBlanks(std::string& item) {
  while (More()) {
    char c = buffer_[position_++];
    if (c == '"') {
      SkipRestOfItem();
      return;
    }
    if (c == ',') break;
    if (IsLineEnd(c)) {
      FinishLineEnd(c);
      break;
    }
    if (c == '\0') continue;
    item.push_back(c);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
  }
  TrimTrailingSpaces(item);
}

void ItemReader::SkipRestOfItem() {
  while (More()) {
    char c = buffer_[position_++];
    if (c == ',') return;
    if (IsLineEnd(c)) {
      FinishLineEnd(c);
      return;
    }
  }
}

ItemReader OpenForReading(Files& files, const std::string& name, int file_number) {
  if (!IsValidFileName(name)) Fail(Message::BadFileName, ForFile(site::OpenInput, file_number));
  return ItemReader(files.OpenForReading(name, file_number), file_number);
}

}  // namespace ravo
