// The load file VUVORUZ.OUT: physical lines ending in CR LF, written through
// a buffer in blocks of BlockSize bytes.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "input/item_reader.h"
#include "platform/byte_io.h"
#include "platform/files.h"

namespace ravo {

inline constexpr std::string_view LoadFileName = "VUVORUZ.OUT";

class LoadFileWriter {
 public:
  explicit LoadFileWriter(std::unique_ptr<ByteSink> sink);
  LoadFileWriter(LoadFileWriter&&) = default;

  // Appends the bytes of `text`, unchanged, then CR LF. No length limit.
  void WriteLine(std::string_view text);

  // The most bytes of lines that may be built in place at once.
  static constexpr std::size_t MaxLineRoom = 1024;

  // Room for `size` bytes (at most MaxLineRoom) after what is buffered, in
  // which whole physical lines are built in place; CommitLines then appends
  // the first `used` of them, each with its CR LF, as WriteLine would.
  char* LineRoom(std::size_t size) {
    if (buffer_.size() - filled_ < size) Compact();
    return buffer_.data() + filled_;
  }
  void CommitLines(std::size_t used) {
    filled_ += used;
    while (filled_ - start_ >= BlockSize) WriteBlock();
  }

  // Writes what is left in the buffer and closes the file; appends nothing.
  // Once closed, closing again does nothing.
  void Close();

 private:
  void Append(std::string_view bytes);
  // Writes the block that begins at start_. When the file system refuses,
  // the buffered bytes are lost, the file is closed and the failure goes on.
  void WriteBlock() { Write(BlockSize); }
  void Write(std::size_t count);
  // Moves the bytes not yet written to the front of the buffer.
  void Compact();

  std::unique_ptr<ByteSink> sink_;
  // The bytes not yet written are those from start_ to filled_, always
  // fewer than a block once a call returns. Blocks leave the buffer as
  // soon as they are whole; the room after them lets lines be built in
  // place, so that they are copied only by the file system.
  std::array<char, 8 * BlockSize + MaxLineRoom> buffer_;
  std::size_t start_ = 0;
  std::size_t filled_ = 0;
};

// Creates VUVORUZ.OUT in the current directory, or empties it. Fails with
// "File already open", before the file is touched, when it is the station
// list being read.
LoadFileWriter OpenLoadFile(Files& files, const ItemReader& station_list);

// Writes the header row: the 60 column names in 7 physical lines.
void WriteHeaderRow(LoadFileWriter& writer);

// Writes what is left in the buffer and closes the file.
void CloseLoadFile(LoadFileWriter& writer);

}  // namespace ravo
