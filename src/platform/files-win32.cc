#include <windows.h>

#include "failure/failure.h"
#include "platform/files.h"

namespace ravo {
namespace {

// Shared by opening, reading, writing and closing; a code without a case of its own becomes
// PathFileAccessError.
Message Reason(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND: return Message::FileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_DRIVE: return Message::PathNotFound;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return Message::PermissionDenied;
    case ERROR_TOO_MANY_OPEN_FILES: return Message::TooManyFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return Message::DiskFull;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: return Message::BadFileName;
    default: return Message::PathFileAccessError;
  }
}

// Volume serial number and file index together identify a file, so two spellings of one name give
// equal ids. The high half is widened before the shift, as a 32-bit value cannot be shifted by 32:
// high 1 and low 2 give 0x100000002.
std::optional<FileId> IdOfHandle(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

class Win32Source final : public ByteSource {
 public:
  Win32Source(HANDLE file, std::optional<FileId> id, int file_number)
      : file_(file), id_(id), file_number_(file_number) {}
  ~Win32Source() override { Close(); }

  std::size_t Read(std::span<char> buffer) override {
    if (file_ == INVALID_HANDLE_VALUE) return 0;
    DWORD n = 0;
    if (!ReadFile(file_, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) {
      DWORD error = GetLastError();
      // A pipe whose writer has closed it reports a broken pipe; that is the normal end of the
      // input, not a failure.
      if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
      Fail(Reason(error), ForFile(site::ReadInput, file_number_));
    }
    return n;
  }

  void Close() override {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
  }

  std::optional<FileId> Id() const override { return id_; }

 private:
  HANDLE file_;
  std::optional<FileId> id_;
  int file_number_;
};

class Win32Sink final : public ByteSink {
 public:
  Win32Sink(HANDLE file, std::optional<FileId> id) : file_(file), id_(id) {}
  ~Win32Sink() override { Close(); }

  // The file is at its start: its end is put there.
  void Empty() override {
    if (SetEndOfFile(file_)) return;
    DWORD error = GetLastError();
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    Fail(Reason(error), site::OpenLoadFile);
  }

  void Write(std::span<const char> bytes) override {
    DWORD n = 0;
    if (!WriteFile(file_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr))
      Fail(Reason(GetLastError()), site::WriteLoadFile);
    // WriteFile can succeed with fewer bytes than asked; the shortfall is reported as a full disk.
    if (n != bytes.size()) Fail(Message::DiskFull, site::WriteLoadFile);
  }

  void Close() override {
    if (file_ == INVALID_HANDLE_VALUE) return;
    HANDLE file = file_;
    // Forgotten before the close is tried, so that a failure thrown below does not make the
    // destructor close the same handle again.
    file_ = INVALID_HANDLE_VALUE;
    if (!CloseHandle(file)) Fail(Reason(GetLastError()), site::CloseLoadFile);
  }

  std::optional<FileId> Id() const override { return id_; }

 private:
  HANDLE file_;
  std::optional<FileId> id_;
};

class Win32Files final : public Files {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    // Others may read the file meanwhile; a writer of it is a conflict.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
      Fail(Reason(GetLastError()), ForFile(site::OpenInput, file_number));
    return std::make_unique<Win32Source>(file, IdOfHandle(file), file_number);
  }

  std::optional<FileId> IdOf(const std::string& name) override {
    // Access 0 asks for attributes only, and sharing everything keeps this look from conflicting
    // with a handle that already reads or writes the file. The backup flag lets a directory be
    // opened too.
    HANDLE file =
        CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    auto id = IdOfHandle(file);
    CloseHandle(file);
    return id;
  }

  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    // Others may read the file meanwhile; another writer, such as another
    // run, is a conflict. An existing file keeps its attributes, and its
    // content until the sink empties it: the name may denote an input by
    // now, which only the file opened can tell.
    HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail(Reason(GetLastError()), site::OpenLoadFile);
    // A program that locks a part of the file, which its writes would meet,
    // is a conflict before anything is emptied. The lock is given back at
    // once: taken for the run, it would keep readers out of the file.
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                   &whole)) {
      UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    } else if (GetLastError() == ERROR_LOCK_VIOLATION) {
      CloseHandle(file);
      Fail(Message::PermissionDenied, site::OpenLoadFile);
    }
    return std::make_unique<Win32Sink>(file, IdOfHandle(file));
  }
};

}  // namespace

Files& SystemFiles() {
  static Win32Files files;
  return files;
}

}  // namespace ravo
