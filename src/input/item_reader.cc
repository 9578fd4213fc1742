#include "input/item_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
// NUL; in both the end-of-file mark. Each of them is marked. (Objects, so
// that each walk over the marks is made with its own.)
static_assert(IsMarked(EndOfFileMark));
constexpr auto EndsUnquotedRun = [](char c) {
  return c == ',' || c == '\r' || c == '\n' || c == '\0' || c == EndOfFileMark;
};
constexpr auto EndsQuotedRun = [](char c) { return c == '"' || c == '\0' || c == EndOfFileMark; };
// No byte above 127 ends a run.
static_assert([] {
  for (int byte = 128; byte < 256; ++byte) {
    char c = static_cast<char>(byte);
    if (EndsUnquotedRun(c) || EndsQuotedRun(c)) return false;
  }
  return true;
}());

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
  if (position_ == filled_) {
    if (ended_) return false;
    if (!Refill()) {
      ended_ = true;
      return false;
    }
    if (window_[position_] != EndOfFileMark) return true;
  }
  EndDataAt(position_);  // at the end-of-file mark
  return false;
}

bool ItemReader::Refill() {
  do {
    if (source_drained_) return false;
    if (WindowBytes - filled_ < BlockSize) MakeRoom();
    std::size_t from = filled_;
    std::size_t count = source_->Read(std::span(window_).subspan(filled_, BlockSize));
    if (count == 0) return false;
    filled_ += count;
    if (at_start_) SkipByteOrderMark();
    MarkRead(from);
  } while (position_ == filled_);
  return true;
}

void ItemReader::MakeRoom() {
  // The marks stay: the read that follows marks the word it begins in
  // again, and no walk looks at a word before that. The bytes move by whole
  // words, so that the reads that follow begin at a word: a block is then
  // marked in 8 words, not 9: 20 instructions a record, 2.3 %.
  std::size_t from = std::min(keep_, position_) / MarkWordBytes * MarkWordBytes;
  std::size_t shift = from - Front;
  std::memmove(window_.data() + Front, window_.data() + from, filled_ - from);
  position_ -= shift;
  filled_ -= shift;
  if (keep_ != NoKeep) keep_ -= shift;
}

void ItemReader::MarkRead(std::size_t from) {
  // The word the bytes begin in is marked again from its start: a read
  // that gave less than a block leaves it part marked.
  std::size_t word = from / MarkWordBytes;
  FindMarks(window_.data() + word * MarkWordBytes, filled_ - word * MarkWordBytes,
            marks_.data() + word);
}

void ItemReader::EndDataAt(std::size_t at) {
  // The window ends at the mark: no walk over the marks starts there, as
  // none starts at its end, and nothing more is read.
  filled_ = at;
  source_drained_ = true;
}

void ItemReader::SkipByteOrderMark() {
  at_start_ = false;
  // A read may give fewer bytes than the mark has, as a pipe does.
  auto read = [this] { return std::string_view(window_.data() + Front, filled_ - Front); };
  while (read().size() < ByteOrderMark.size() && ByteOrderMark.starts_with(read())) {
    std::size_t count =
        source_->Read(std::span(window_).subspan(filled_, Front + BlockSize - filled_));
    if (count == 0) {
      source_drained_ = true;
      break;
    }
    filled_ += count;
  }
  if (read().starts_with(ByteOrderMark)) position_ = Front + ByteOrderMark.size();
}

template <class IsStop>
[[gnu::always_inline]] inline std::size_t ItemReader::RunEnd(std::size_t base, IsStop is_stop) {
  // The marked bytes from position_ on, word by word of the marks, up to
  // the word of the last byte read, whose bits past it are clear.
  const std::size_t end_word = (filled_ + MarkWordBytes - 1) / MarkWordBytes;
  std::size_t word = position_ / MarkWordBytes;
  std::uint64_t bits = marks_[word] & (~std::uint64_t{0} << (position_ % MarkWordBytes));
  // A byte's place in the item is its place in the window less that of
  // the run, plus `base` (the numbers wrap alike).
  const std::size_t to_place = base - position_;
  std::uint16_t* delimiters = delimiters_end_;
  std::uint16_t* high = high_bytes_end_;
  std::size_t stop = filled_;
  // Steps to the next word that has a mark; false past the last word.
  auto next_marked_word = [&] {
    do {
      if (++word == end_word) return false;
      bits = marks_[word];
    } while (bits == 0);
    return true;
  };
  if (bits != 0 || next_marked_word()) {
    for (;;) {
      // The marked bytes of one word of marks, in order.
      const char* const bytes = window_.data() + word * MarkWordBytes;
      const std::size_t first_place = word * MarkWordBytes + to_place;
      for (; bits != 0; bits &= bits - 1) {
        // Below MarkWordBytes, as bits is not 0; saying so spares
        // extending the count to 64 bits.
        const auto bit =
            static_cast<std::size_t>(std::countr_zero(bits) & static_cast<int>(MarkWordBytes - 1));
        const char c = bytes[bit];
        // A byte above 127 first, the mark met most often in a text that
        // has such bytes, and laid out in the loop's line; none of them
        // ends a run.
        if (IsHigh(c)) [[likely]] {
          *high++ = static_cast<std::uint16_t>(first_place + bit);
          continue;
        }
        if (is_stop(c)) {
          stop = word * MarkWordBytes + bit;
          if (c == EndOfFileMark) EndDataAt(stop);
          break;
        }
        if (IsDelimiter(c)) *delimiters++ = static_cast<std::uint16_t>(first_place + bit);
      }
      // Where the run stopped, the stop's bit is still set.
      if (bits != 0 || !next_marked_word()) break;
    }
  }
  delimiters_end_ = delimiters;
  high_bytes_end_ = high;
  return stop;
}

std::span<char> ItemReader::ReadItem() {
  keep_ = NoKeep;
  delimiters_end_ = noted_.get();
  high_bytes_end_ = noted_.get() + MaxNoted;
  spaces_dropped_ = false;
  // Spaces before an item are skipped; nothing but spaces left is a failure.
  for (;;) {
    if (!More()) Fail(Message::InputPastEndOfFile, ForFile(site::ItemPastEnd, file_number_));
    if (window_[position_] != ' ') break;
    ++position_;
  }
  if (window_[position_] == '"') {
    ++position_;
    item_.clear();
    ReadQuoted(item_);
    return item_;
  }
  return ReadUnquoted();
}

void ItemReader::AppendAtLimit(std::string& item, const char* bytes, std::size_t count) {
  if (spaces_dropped_) {
    if (std::any_of(bytes, bytes + count, [](char c) { return c != ' '; }))
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    return;
  }
  // The item grows past the limit. Trailing spaces are not part of an
  // unquoted item; only they may lie beyond the limit.
  item.append(bytes, count);
  TrimTrailingSpaces(item);
  if (item.size() > MaxTextLength)
    Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
  spaces_dropped_ = true;
}

// A quoted item: every byte up to the next double quote, line ends and
// commas included, NULs dropped; then spaces and one separator after it.
void ItemReader::ReadQuoted(std::string& item) {
  for (;;) {
    if (!More()) return;  // an unclosed quote runs to the end of data
    std::size_t stop = RunEnd(item.size(), EndsQuotedRun);
    item.append(window_.data() + position_, stop - position_);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
    position_ = stop;
    if (stop == filled_) continue;
    ++position_;
    if (window_[stop] == '"') break;
  }
  while (More() && window_[position_] == ' ') ++position_;
  if (!More()) return;
  char c = window_[position_];
  if (c == ',') {
    ++position_;
  } else if (IsLineEnd(c)) {
    ++position_;
    FinishLineEnd(c);
  }
  // Any other byte stays and begins the next item.
}

// An unquoted item ends at a comma, a line end or the end of data. Leading
// spaces and tabs go, trailing spaces go, tabs at the end stay. The item is
// left in the window unless it drops a NUL or grows too long for it.
std::span<char> ItemReader::ReadUnquoted() {
  for (;;) {
    if (!More()) return {};
    char c = window_[position_];
    if (c == '"') {
      // Only a tab can stand before this quote: spaces went before the item.
      ++position_;
      item_.clear();
      ReadQuotedAfterBlanks(item_);
      return item_;
    }
    if (c != ' ' && c != '\t' && c != '\0') break;
    ++position_;
  }
  keep_ = position_;
  // The item as it lies, its first `size` bytes but trailing spaces.
  auto in_place = [this](std::size_t size) {
    while (size > 0 && window_[keep_ + size - 1] == ' ') --size;
    return std::span<char>(window_.data() + keep_, size);
  };
  auto copied_out = [this] {
    item_.assign(window_.data() + keep_, position_ - keep_);
    keep_ = NoKeep;
    ReadUnquotedRest(item_);
    return std::span<char>(item_);
  };
  for (;;) {
    if (position_ == filled_) {
      if (position_ - keep_ > MaxItemInPlace) return copied_out();
      if (!MoreAtBoundary()) return in_place(position_ - keep_);
    }
    std::size_t stop = RunEnd(position_ - keep_, EndsUnquotedRun);
    position_ = stop;
    if (stop == filled_) continue;
    char c = window_[stop];
    if (c == '\0') return copied_out();  // it drops the NUL
    ++position_;
    // The window may move to read the second byte of a line end.
    std::size_t size = stop - keep_;
    if (c != ',') FinishLineEnd(c);
    return in_place(size);
  }
}

void ItemReader::ReadUnquotedRest(std::string& item) {
  for (;;) {
    if (!More()) break;
    std::size_t stop = RunEnd(item.size(), EndsUnquotedRun);
    if (stop != position_) Append(item, window_.data() + position_, stop - position_);
    position_ = stop;
    if (stop == filled_) continue;
    ++position_;
    char c = window_[stop];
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
    char c = window_[position_++];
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
    if (IsMarked(c)) Note(c, item.size());
    item.push_back(c);
    if (item.size() > MaxTextLength)
      Fail(Message::IllegalFunctionCall, ForFile(site::ItemTooLong, file_number_));
  }
  TrimTrailingSpaces(item);
}

void ItemReader::SkipRestOfItem() {
  while (More()) {
    char c = window_[position_++];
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
