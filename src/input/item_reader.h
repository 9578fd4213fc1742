// Reading an input file item by item. Items are separated by commas and line
// ends (CR LF, LF CR, CR or LF); blanks around them go; an item that begins
// with a double quote runs to the next double quote. Both the station list
// and the preset file are read this way, never line by line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "input/byte_search.h"
#include "platform/byte_io.h"
#include "platform/files.h"
#include "text/text.h"

namespace ravo {

// The byte that ends the data of a file wherever it stands (Ctrl-Z).
inline constexpr char EndOfFileMark = 26;

class ItemReader {
 public:
  // Reads `source`; `file_number` names the file in failure locations.
  ItemReader(std::unique_ptr<ByteSource> source, int file_number);

  // Whether the file is at its end of data: no byte left, or the next byte
  // is the end-of-file mark (26). Consumes nothing; once true, stays true.
  bool AtEnd() { return !More(); }

  // Reads the next item: its bytes, which the caller may change, valid
  // until the next item is read. An unquoted item is left where it lies
  // in the reader's window, as a rule; other items are copied out. Fails
  // with "Input past end of file" when only spaces are left before the end
  // of data, and with "Illegal function call" for an item longer than
  // MaxTextLength.
  std::span<char> ReadItem();
  // The bytes in front of the item read last that the caller may change
  // as well: some where the item was left in the window, else none.
  std::size_t RoomInFront() const { return keep_ == NoKeep ? 0 : keep_; }

  // The places, in the item read last, of the bytes that the station record
  // looks at, so that it need not look at the others again: its double
  // quotes and backslashes (the load file's delimiters), and apart its
  // bytes above 127; each in order.
  std::span<const std::uint16_t> Delimiters() const { return {noted_.get(), delimiters_end_}; }
  std::span<const std::uint16_t> HighBytes() const {
    return {noted_.get() + MaxNoted, high_bytes_end_};
  }

  void Close() { source_->Close(); }
  // The file on disk that is read, where there is one.
  std::optional<FileId> Id() const { return source_->Id(); }

 private:
  // The window: the bytes read last, from Front on, with room in front
  // for what a caller puts before an item. Blocks are read one after the
  // other into it; when a block no longer fits, the bytes still needed
  // (those of the item being read, or read last) move to the front.
  static constexpr std::size_t Front = MarkWordBytes;
  static constexpr std::size_t WindowBlocks = 8;
  static constexpr std::size_t WindowBytes = Front + WindowBlocks * BlockSize;
  static_assert(Front % MarkWordBytes == 0 && BlockSize % MarkWordBytes == 0);
  // The longest item left in the window, trailing spaces counted: while it
  // is kept, up to three more reads may come (one in it, one for the byte
  // after its line end, one when the caller asks whether the data end),
  // and they still fit behind it. A longer item is copied out.
  static constexpr std::size_t MaxItemInPlace = WindowBytes - Front - 3 * BlockSize;
  // At the worst: the item, the read it ends in, the one byte taken from
  // the next read, the start of the word the item begins in; then a block.
  static_assert(MaxItemInPlace + BlockSize + 1 + 63 + BlockSize <= WindowBytes - Front);
  static_assert(MaxItemInPlace < MaxTextLength);
  static constexpr std::size_t NoKeep = SIZE_MAX;

  // Makes the next byte available; false at the end of data. The data end
  // at an end-of-file mark, found where it is met: here for the next byte,
  // and where a run of an item stops at it.
  bool More() {
    return (position_ != filled_ && window_[position_] != EndOfFileMark) || MoreAtBoundary();
  }
  // The rest of More, at the end of what was read or at the mark.
  bool MoreAtBoundary();
  // Reads the next block that has a byte to give; false at the end of the
  // data. Nothing after an end-of-file mark is read.
  bool Refill();
  // Ends the data at `at`, where the end-of-file mark stands.
  void EndDataAt(std::size_t at);
  // Moves the bytes still needed to the front of the window.
  void MakeRoom();
  // Marks the bytes read from `from` on.
  void MarkRead(std::size_t from);
  // Steps over a UTF-8 byte-order mark at the very start of the file.
  void SkipByteOrderMark();
  // Where the run of the item that begins at position_ ends: at the first
  // marked byte that `is_stop` takes, else at filled_; the delimiters and
  // high bytes before it are noted, at their places in the item, the run
  // beginning at `base`.
  template <class IsStop>
  std::size_t RunEnd(std::size_t base, IsStop is_stop);
  // Notes a marked byte of the item at `place` when it is one that the
  // record looks at: a double quote, a backslash or a byte above 127.
  static_assert(IsMarked('"') && IsMarked('\\'));
  static bool IsDelimiter(char c) { return c == '"' || c == '\\'; }
  static bool IsHigh(char c) { return static_cast<unsigned char>(c) > 127; }
  void Note(char c, std::size_t place) {
    if (IsHigh(c)) *high_bytes_end_++ = static_cast<std::uint16_t>(place);
    if (IsDelimiter(c)) *delimiters_end_++ = static_cast<std::uint16_t>(place);
  }
  void ReadQuoted(std::string& item);
  std::span<char> ReadUnquoted();
  // The rest of an unquoted item once it is copied out into `item`.
  void ReadUnquotedRest(std::string& item);
  void ReadQuotedAfterBlanks(std::string& item);
  void SkipRestOfItem();
  // A line end is CR LF, LF CR, a lone CR or a lone LF: after its first
  // byte, `first`, the other of the two is taken when it follows directly.
  void FinishLineEnd(char first) {
    char second = first == '\r' ? '\n' : '\r';
    if (More() && window_[position_] == second) ++position_;
  }
  // Appends bytes of an unquoted item, up to the text limit.
  void Append(std::string& item, const char* bytes, std::size_t count) {
    if (!spaces_dropped_ && item.size() + count <= MaxTextLength) {
      item.append(bytes, count);
      return;
    }
    AppendAtLimit(item, bytes, count);
  }
  void AppendAtLimit(std::string& item, const char* bytes, std::size_t count);

  std::unique_ptr<ByteSource> source_;
  int file_number_;
  // The bytes read. The mark finder looks at whole words of them, up to
  // the end of the word of the last byte read: within the window, as its
  // size is whole words.
  alignas(MarkWordBytes) std::array<char, WindowBytes> window_{};
  // The marks of the window's bytes, word by word.
  std::array<std::uint64_t, WindowBytes / MarkWordBytes> marks_{};
  // An item that is not left in the window.
  std::string item_;
  // Room for a delimiter, and apart for a high byte, at every place of an
  // item: one no longer than the text limit, and the block at whose end it
  // is found too long.
  static constexpr std::size_t MaxNoted = MaxTextLength + BlockSize;
  std::unique_ptr<std::uint16_t[]> noted_{new std::uint16_t[2 * MaxNoted]};
  std::uint16_t* delimiters_end_ = noted_.get();
  std::uint16_t* high_bytes_end_ = noted_.get() + MaxNoted;
  std::size_t position_ = Front;
  std::size_t filled_ = Front;
  // Where the item being read, or read last, begins in the window, when it
  // is left there: the bytes from here on are kept.
  std::size_t keep_ = NoKeep;
  bool ended_ = false;
  bool at_start_ = true;
  // The source gave its last byte while the start of the file was read,
  // or the block read last holds an end-of-file mark: nothing more is read.
  bool source_drained_ = false;
  // Trailing spaces of the current unquoted item were dropped to keep it
  // within MaxTextLength; any further character makes it too long.
  bool spaces_dropped_ = false;
};

// Opens an existing file for reading by its name, used unchanged. A name
// that is no valid file name (file_name.h) fails with "Bad file name".
ItemReader OpenForReading(Files& files, const std::string& name, int file_number);

}  // namespace ravo
