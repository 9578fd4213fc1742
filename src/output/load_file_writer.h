// The load file VUVORUZ.OUT: physical lines ending in CR LF, written through
// a buffer in blocks of BlockSize bytes.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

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
  static constexpr std::size_t MaxLineRoom = 2048;

  // Room for `size` bytes (at most MaxLineRoom) after those buffered, in
  // which whole physical lines, each with its CR LF, are built in place, so
  // that nothing but the file system copies them; CommitLines then appends
  // the first `used` of them. Built so, not aside and then copied, a row
  // costs 83 instructions a record less on the plain list of
  // bench/instructions.sh (909 a record, 992 copied; 9 %), 81 on its UTF-8
  // twin (1,567 and 1,648).
  char* LineRoom(std::size_t size) {
    if (buffer_.size() - filled_ < size) MoveToFront();
    return buffer_.data() + filled_;
  }
  void CommitLines(std::size_t used) {
    filled_ += used;
    if (filled_ - start_ >= BlockSize) WriteBlocks();
  }

  // Cuts the file to length 0, once it is known to be no input of the run,
  // before the first byte is written. Fails, the file closed, when the
  // file system refuses.
  void Empty();

  // The file on disk that the load file is, where there is one.
  std::optional<FileId> Id() const { return id_; }

  // Writes what is left in the buffer and closes the file; appends nothing.
  // Once closed, closing again does nothing.
  void Close();

 private:
  // Moves the bytes not yet written to the front of the buffer.
  void MoveToFront();
  // Writes every whole block that is buffered.
  void WriteBlocks();
  void Append(std::string_view bytes);
  // Writes the `count` bytes from start_ on. When the file system refuses,
  // every buffered byte is lost, the file is closed and the failure goes
  // on.
  void Write(std::size_t count);

  // The bytes not yet written are those from start_ to filled_, fewer than
  // a block once a call returns. A whole block is written where it stands;
  // the bytes after it are moved to the front only when the room left is
  // too small for the next lines. With room for 8 blocks that happens once
  // every 8 rows or so; with room for one it came after nearly every row,
  // and a conversion took measurably longer.
  static constexpr std::size_t BufferBlocks = 8;
  std::unique_ptr<ByteSink> sink_;
  std::optional<FileId> id_;
  std::array<char, BufferBlocks * BlockSize + MaxLineRoom> buffer_;
  std::size_t start_ = 0;
  std::size_t filled_ = 0;
};

// Opens VUVORUZ.OUT in the current directory for the run, creating it
// where it is missing, and takes it for the run alone; nothing of it is
// changed until Empty. Fails with "File already open", before the file is
// touched, when it is a file that the run reads under another name: the
// open station list, whose file is `station_list` where it has one (named
// `list_name`), or PRESETS.TXT. Sameness is decided on the file opened, so
// that no name given to an input meanwhile has it emptied; and a name that
// is a link to a missing input is refused before it creates that input: as
// the list, or with the preset file's own failure to open ("File not
// found").
LoadFileWriter OpenLoadFile(Files& files, std::optional<FileId> station_list,
                            const std::string& list_name);

// Writes the header row: the 60 column names in 7 physical lines.
void WriteHeaderRow(LoadFileWriter& writer);

}  // namespace ravo
