#include "input/item_reader.h"

#include <algorithm>
#include <bit>
#include <span>
#include <string_view>

#include "failure/failure.h"
#include "input/file_name.h"
#include "text/text.h"

namespace ravo {
namespace {

// Editors on Windows put the UTF-8 byte-order mark in front of a file;
// there it is skipped.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The bytes that end a run of ordinary bytes: in an unquoted item the
// separators and the dropped NUL; in a quoted item the closing quote and
// NUL. (The end-of-file mark ends a block.) Each of them is marked.
bool EndsUnquotedRun(char c) { return c == ',' || c == '\r' || c == '\n' || c == '\0'; }
bool EndsQuotedRun(char c) { return c == '"' || c == '\0'; }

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
    // The end-of-file mark hides the rest of the file; it is never
    // consumed.
    if (marks_.Mark(buffer_, filled_, EndOfFileMark)) {
      for (std::size_t at = marks_.Next(position_); at < filled_; at = marks_.Next(at + 1)) {
        if (buffer_[at] == EndOfFileMark) {
          filled_ = at;
          source_drained_ = true;
        }
      }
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

template <class IsStop>
std::size_t ItemReader::RunEnd(std::size_t base, IsStop is_stop) {
  // The marked bytes from position_ on, word by word of the marks.
  std::size_t word = position_ / 64;
  std::uint64_t bits = marks_.Word(word) & (~std::uint64_t{0} << (position_ % 64));
  for (;;) {
    while (bits == 0) {
      if (++word * 64 >= filled_) return filled_;
      bits = marks_.Word(word);
    }
    std::size_t at = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    if (at >= filled_) return filled_;
    bits &= bits - 1;
    char c = buffer_[at];
    if (is_stop(c)) return at;
    NoteSpecial(c, base + (at - position_));
  }
}

void ItemReader::ReadItem(std::string& item) {
  item.clear();
  special_count_ = 0;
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
    std::size_t stop = RunEnd(item.size(), EndsQuotedRun);
    item.append(buffer_.data() + position_, stop - position_);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    position_ = stop;
    if (stop == filled_) continue;
    ++position_;
    if (buffer_[stop] == '"') break;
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
    std::size_t stop = RunEnd(item.size(), EndsUnquotedRun);
    if (stop != position_) Append(item, buffer_.data() + position_, stop - position_);
    position_ = stop;
    if (stop == filled_) continue;
    ++position_;
    char c = buffer_[stop];
    if (c == '\0') continue;
    if (c == ',') break;
    FinishLineEnd(c);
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
    if (IsMarked(c)) NoteSpecial(c, item.size());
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
