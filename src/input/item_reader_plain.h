// The item reader as its rules are written: it takes one byte at a time,
// with one byte of look-ahead, and says in a line what each byte does. The
// program reads with the windowed reader (item_reader.h), which must give the
// same items, note the same places in them and fail the same way on every
// input; the tests and the fuzzer hold it to this one.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace ravo {

class PlainItemReader {
 public:
  // Reads `source`; `file_number` names the file in failure locations.
  PlainItemReader(std::unique_ptr<ByteSource> source, int file_number);

  // Whether the data have ended: no byte left, or the next byte is Ctrl-Z.
  // Takes nothing; once true, stays true.
  bool AtEnd() { return Peek() == NoByte; }

  // The next item. Fails with "Input past end of file" when only spaces are
  // left before the end of the data, and with "Illegal function call" for
  // an item longer than the text limit.
  std::string ReadItem();

  // The places in the item read last of its double quotes and backslashes,
  // and apart of its bytes above 127, in order.
  const std::vector<std::uint16_t>& Delimiters() const { return delimiters_; }
  const std::vector<std::uint16_t>& HighBytes() const { return high_bytes_; }

 private:
  static constexpr int NoByte = -1;

  // The next byte of the data (0 to 255) without taking it, or NoByte.
  int Peek();
  // Takes the byte that Peek shows.
  void Take() { ahead_ = NoByte; }
  // The next byte of the file, or NoByte when the file has no more.
  int FileByte();
  // Appends the next read of the file to block_; false when it gave none.
  bool Fill();

  // The rest of an item that begins with a double quote, the quote taken.
  void TakeQuoted(std::string& value);
  // An item that does not.
  void TakeUnquoted(std::string& value);
  // After the first byte of a line end, takes its other byte (LF after CR,
  // CR after LF) when that follows directly.
  void TakeRestOfLineEnd(int first);
  // Fails when `value` is longer than the text limit.
  void CheckLength(const std::string& value) const;

  std::unique_ptr<ByteSource> source_;
  int file_number_;
  // The file's bytes, a block at a time.
  std::vector<char> block_;
  std::size_t next_ = 0;
  bool at_start_ = true;
  bool file_ended_ = false;
  int ahead_ = NoByte;
  bool ended_ = false;
  std::vector<std::uint16_t> delimiters_;
  std::vector<std::uint16_t> high_bytes_;
};

}  // namespace ravo
