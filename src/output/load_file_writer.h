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

  // Writes what is left in the buffer and closes the file; appends nothing.
  // Once closed, closing again does nothing.
  void Close();

 private:
  void Append(std::string_view bytes);
  // Writes the buffer. When the file system refuses, the buffered bytes are
  // lost, the file is closed and the failure goes on.
  void Flush();

  std::unique_ptr<ByteSink> sink_;
  std::array<char, BlockSize> buffer_;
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
