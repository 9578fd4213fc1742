#include "input/item_reader.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "input/text.h"
#include "platform/failure.h"

namespace ravo {
namespace {

constexpr char EndOfFileMark = 26;

// Bytes that end a run of ordinary bytes inside an item, the most common
// first.
constexpr char UnquotedStops[] = {'\r', ',', '\n', '\0', EndOfFileMark};
constexpr char QuotedStops[] = {'"', '\0', EndOfFileMark};

// The first byte in [from, to) that is one of `stops`, or `to`. Each search
// ends where an earlier one found its byte, so the run is looked at a few
// bytes at a time.
template <std::size_t N>
const char* FindStop(const char* from, const char* to, const char (&stops)[N]) {
  for (char stop : stops) {
    if (const void* found = std::memchr(from, stop, static_cast<std::size_t>(to - from)))
      to = static_cast<const char*>(found);
  }
  return to;
}

void TrimTrailingSpaces(std::string& text) {
  auto end = text.find_last_not_of(' ');
  text.resize(end == std::string::npos ? 0 : end + 1);
}

bool IsBadNameCharacter(std::string_view name, std::size_t i) {
  unsigned char c = static_cast<unsigned char>(name[i]);
  if (c < 32 || c == 127) return true;
  switch (c) {
    case '*':
    case '?':
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|': return true;
    case ':':  // allowed only after a drive letter
      return !(i == 1 && std::isalpha(static_cast<unsigned char>(name[0])));
    default: return false;
  }
}

}  // namespace

ItemReader::ItemReader(std::unique_ptr<ByteSource> source, int file_number)
    : source_(std::move(source)), file_number_(file_number) {}

bool ItemReader::More() {
  if (ended_) return false;
  if (position_ == filled_) {
    position_ = 0;
    filled_ = source_->Read(buffer_);
    if (filled_ == 0) {
      ended_ = true;
      return false;
    }
  }
  if (buffer_[position_] == EndOfFileMark) {
    // The mark hides the rest of the file; it is never consumed.
    ended_ = true;
    return false;
  }
  return true;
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

void ItemReader::ConsumeLineFeed() {
  if (More() && buffer_[position_] == '\n') ++position_;
}

void ItemReader::Append(std::string& item, const char* bytes, std::size_t count) {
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
    const char* stop = FindStop(from, to, QuotedStops);
    item.append(from, stop);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    position_ = stop - buffer_.data();
    if (stop == to || *stop == EndOfFileMark) continue;
    ++position_;
    if (*stop == '"') break;
  }
  while (More() && buffer_[position_] == ' ') ++position_;
  if (!More()) return;
  if (buffer_[position_] == ',') {
    ++position_;
  } else if (buffer_[position_] == '\r') {
    ++position_;
    ConsumeLineFeed();
  }
  // Any other byte stays and begins the next item.
}

// An unquoted item ends at a comma, a CR (with the LF after it) or the end
// of data. LFs are dropped and end nothing; a CR right after dropped LFs is
// dropped too. Leading spaces and tabs go, trailing spaces go, tabs at the
// end stay.
void ItemReader::ReadUnquoted(std::string& item) {
  bool after_lf = false;
  // Leading blanks.
  for (;;) {
    if (!More()) return;
    char c = buffer_[position_];
    if (c == ' ' || c == '\t') {
      after_lf = false;
    } else if (c == '\n') {
      after_lf = true;
    } else if (c == '\r') {
      ++position_;
      if (after_lf) {
        after_lf = false;
        continue;
      }
      ConsumeLineFeed();
      return;
    } else if (c == ',') {
      ++position_;
      return;
    } else if (c == '"') {
      // Only a tab or a dropped LF can stand before this quote.
      ++position_;
      ReadQuotedAfterBlanks(item);
      return;
    } else if (c != '\0') {
      break;
    }
    ++position_;
  }
  for (;;) {
    if (!More()) break;
    const char* from = buffer_.data() + position_;
    const char* to = buffer_.data() + filled_;
    const char* stop = FindStop(from, to, UnquotedStops);
    if (stop != from) {
      Append(item, from, stop - from);
      after_lf = false;
    }
    position_ = stop - buffer_.data();
    if (stop == to || *stop == EndOfFileMark) continue;
    ++position_;
    if (*stop == ',') break;
    if (*stop == '\n') {
      after_lf = true;
    } else if (*stop == '\r') {
      if (!after_lf) {
        ConsumeLineFeed();
        break;
      }
      after_lf = false;
    }
  }
  TrimTrailingSpaces(item);
}

// An unquoted item whose text begins with a double quote after its leading
// blanks: its value is the text up to the next double quote, or the whole
// rest of the item when there is none; what follows that quote is dropped.
void ItemReader::ReadQuotedAfterBlanks(std::string& item) {
  bool after_lf = false;
  for (;;) {
    if (!More()) break;
    char c = buffer_[position_++];
    if (c == '"') {
      SkipRestOfItem();
      return;
    }
    if (c == ',') break;
    if (c == '\n') {
      after_lf = true;
      continue;
    }
    if (c == '\r') {
      if (!after_lf) {
        ConsumeLineFeed();
        break;
      }
      after_lf = false;
      continue;
    }
    if (c == '\0') continue;
    after_lf = false;
    item.push_back(c);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
  }
  TrimTrailingSpaces(item);
}

void ItemReader::SkipRestOfItem() {
  bool after_lf = false;
  while (More()) {
    char c = buffer_[position_++];
    if (c == ',') return;
    if (c == '\n') {
      after_lf = true;
    } else if (c == '\r') {
      if (!after_lf) {
        ConsumeLineFeed();
        return;
      }
      after_lf = false;
    } else if (c != '\0') {
      after_lf = false;
    }
  }
}

ItemReader OpenForReading(Files& files, const std::string& name, int file_number) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (IsBadNameCharacter(name, i))
      Fail(Message::BadFileName, ForFile(site::OpenInput, file_number));
  }
  return ItemReader(files.OpenForReading(name, file_number), file_number);
}

}  // namespace ravo
