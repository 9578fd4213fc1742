// Byte sources and sinks: the files of a run as the rules see them. The
// rules read and write through these, so every rule can be tested from
// memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace ravo {

// Files are read and written in blocks of this many bytes.
inline constexpr std::size_t BlockSize = 512;

// Which file on disk an open file is: two names denote the same file when
// their identities are equal, however the names are written.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to buffer.size() bytes; returns how many, 0 at the end of the
  // file. Throws Failure when the file system refuses the read.
  virtual std::size_t Read(std::span<char> buffer) = 0;
  virtual void Close() = 0;
  // The file on disk, where there is one.
  virtual std::optional<FileId> Id() const { return std::nullopt; }
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all of `bytes`, or throws Failure ("Disk full" when the file
  // system takes fewer bytes than given).
  virtual void Write(std::span<const char> bytes) = 0;
  // Cuts the file to length 0, before anything is written to it; a device
  // is written as it is. Throws Failure, the file closed, when the file
  // system refuses.
  virtual void Empty() = 0;
  virtual void Close() = 0;
  // The file on disk, where there is one.
  virtual std::optional<FileId> Id() const { return std::nullopt; }
};

}  // namespace ravo
