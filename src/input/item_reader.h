// Reading an input file item by item. Items are separated by commas and line
// ends (CR LF, LF CR, CR or LF); blanks around them go; an item that begins
// with a double quote runs to the next double quote. Both the station list
// and the preset file are read this way, never line by line.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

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
  bool AtEnd();

  // Reads the next item into `item`. Fails with "Input past end of file"
  // when only spaces are left before the end of data, and with "Illegal
  // function call" for an item longer than MaxTextLength.
  void ReadItem(std::string& item);

  void Close() { source_->Close(); }
  // The file on disk that is read, where there is one.
  std::optional<FileId> Id() const { return source_->Id(); }

 private:
  // Makes the next byte available; false at the end of data.
  bool More() { return position_ != filled_ || MoreAtBoundary(); }
  // The rest of More, at the end of a block.
  bool MoreAtBoundary();
  // Reads the next block that has a byte to give; false at the end of the
  // data. A block ends at an end-of-file mark, and no block follows it.
  bool Refill();
  // Steps over a UTF-8 byte-order mark at the very start of the file.
  void SkipByteOrderMark();
  void ReadQuoted(std::string& item);
  void ReadUnquoted(std::string& item);
  void ReadQuotedAfterBlanks(std::string& item);
  void SkipRestOfItem();
  // A line end is CR LF, LF CR, a lone CR or a lone LF: after its first
  // byte, `first`, the other of the two is taken when it follows directly.
  void FinishLineEnd(char first) {
    char second = first == '\r' ? '\n' : '\r';
    if (More() && buffer_[position_] == second) ++position_;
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
  std::array<char, BlockSize> buffer_{};
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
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
