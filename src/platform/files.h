// Opening the files of a run. The system's files come from SystemFiles();
// tests give files from memory.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/byte_io.h"

namespace ravo {

class Files {
 public:
  virtual ~Files() = default;
  // Opens an existing file read-only. `file_number` goes into the locations
  // of its failures. Throws Failure with the operating system's reason, or
  // "File already open" when the file is one that the program itself
  // writes and would wait for for ever (a pipe of its own output). The file
  // that standard input is goes on where standard input stands.
  virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) = 0;
  // The file on disk that `name` denotes, however the name is written;
  // nothing when there is none.
  virtual std::optional<FileId> IdOf(const std::string& name) = 0;
  // Whether `name` is a link to a missing file that `other` names too, so
  // that creating `name` would create the file of `other` (a link made to
  // a file that is gone, or not yet made).
  virtual bool LinksToMissingFileOf(const std::string& name, const std::string& other) {
    (void)name;
    (void)other;
    return false;
  }
  // Creates `name` or opens it for writing and takes it for this run alone
  // (another that holds it is "Permission denied"). Nothing of the file is
  // changed until the sink empties it; the sink's Id is the file opened,
  // whatever `name` denotes by then.
  virtual std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) = 0;
};

// The files of the operating system; relative names are taken from the
// current directory.
Files& SystemFiles();

}  // namespace ravo
