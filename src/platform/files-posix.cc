#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "failure/failure.h"
#include "platform/console_device.h"
#include "platform/files.h"
#include "platform/pipe_read.h"

namespace ravo {
namespace {

// Whether the directory part of `name` exists, to tell a missing file from
// a missing directory.
bool DirectoryExists(const std::string& name) {
  auto slash = name.rfind('/');
  if (slash == std::string::npos) return true;
  std::string directory = slash == 0 ? "/" : name.substr(0, slash);
  struct stat info;
  return stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileId IdOfStat(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// A name's directory, with its slash, and its last part.
std::pair<std::string, std::string> SplitName(const std::string& name) {
  auto slash = name.rfind('/');
  if (slash == std::string::npos) return {"./", name};
  return {name.substr(0, slash + 1), name.substr(slash + 1)};
}

// A name in a directory: the place a file is created in.
using Entry = std::pair<FileId, std::string>;

// The entry of `name` itself, its last link not followed; nothing when its
// directory is missing.
std::optional<Entry> OwnEntry(const std::string& name) {
  auto [directory, last] = SplitName(name);
  struct stat info;
  if (last.empty() || last == "." || last == ".." || stat(directory.c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return std::nullopt;
  return Entry{IdOfStat(info), last};
}

// Where a file of `name` would be created when the name denotes none: the
// entry reached once every link on the way is followed, the last one
// included (a link whose target is missing). Nothing when the name
// denotes a file, or when a directory on the way is missing.
std::optional<Entry> MissingEntry(std::string name) {
  // As many links as the system follows in one name.
  for (int links = 0; links < 40; ++links) {
    char target[PATH_MAX];
    ssize_t size = readlink(name.c_str(), target, sizeof target);
    if (size > 0 && static_cast<std::size_t>(size) < sizeof target) {
      // A relative target is taken from the link's own directory.
      std::string next(target, static_cast<std::size_t>(size));
      name = next.front() == '/' ? next : SplitName(name).first + next;
      continue;
    }
    if (size >= 0 || errno != ENOENT) return std::nullopt;
    return OwnEntry(name);
  }
  return std::nullopt;
}

// Whether `fd`, open for reading, is a pipe that the program itself holds
// open for writing under another descriptor: read, it would wait for
// bytes that only the program could write, and never end. A terminal or a
// file written by the program is read as any other.
bool IsOwnPipe(int fd, const struct stat& info) {
  if (!S_ISFIFO(info.st_mode)) return false;
  auto writes_it = [&](int other) {
    struct stat other_info;
    int flags = fcntl(other, F_GETFL);
    return other != fd && flags >= 0 && (flags & O_ACCMODE) != O_RDONLY &&
           fstat(other, &other_info) == 0 && S_ISFIFO(other_info.st_mode) &&
           IdOfStat(other_info) == IdOfStat(info);
  };
  // The descriptors open, as Linux lists them; where it cannot, every
  // number below the limit of descriptors, up to a bound.
  if (DIR* open_files = opendir("/proc/self/fd")) {
    bool found = false;
    while (struct dirent* file = readdir(open_files))
      if (file->d_name[0] != '.' && writes_it(std::atoi(file->d_name))) found = true;
    closedir(open_files);
    return found;
  }
  struct rlimit limit;
  rlim_t count = getrlimit(RLIMIT_NOFILE, &limit) == 0 ? limit.rlim_cur : 1024;
  count = std::min<rlim_t>(count, 1 << 16);
  for (int other = 0; static_cast<rlim_t>(other) < count; ++other)
    if (writes_it(other)) return true;
  return false;
}

// Takes the file at `fd` for the run: a lock of the whole file by flock and
// by a POSIX record lock (of the open file, where the system has one), so
// that another run, and any program that locks the file by either, is
// seen. False when another holds one; a file system that cannot lock is
// written as before.
bool LockForRun(int fd) {
  int locked;
  while ((locked = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0 && errno == EWOULDBLOCK) return false;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
#ifdef F_OFD_SETLK
  // A lock of the open file is kept until the run closes it; a system
  // without such locks says EINVAL, and gets the process's lock.
  locked = fcntl(fd, F_OFD_SETLK, &whole);
  if (locked != 0 && errno == EINVAL) locked = fcntl(fd, F_SETLK, &whole);
#else
  locked = fcntl(fd, F_SETLK, &whole);
#endif
  return locked == 0 || (errno != EAGAIN && errno != EACCES);
}

Message OpenReason(int error, const std::string& name) {
  switch (error) {
    case ENOENT: return DirectoryExists(name) ? Message::FileNotFound : Message::PathNotFound;
    case ENOTDIR: return Message::PathNotFound;
    case EMFILE:
    case ENFILE:
    case ENOSPC:  // no room in the directory for a new entry
    case EDQUOT: return Message::TooManyFiles;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return Message::BadFileName;
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: return Message::PermissionDenied;
    default: return Message::PathFileAccessError;
  }
}

Message TransferReason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return Message::DiskFull;
    case EAGAIN:
    case EBUSY: return Message::PermissionDenied;
    default: return Message::PathFileAccessError;
  }
}

class PosixSource final : public ByteSource {
 public:
  PosixSource(int fd, FileId id, int file_number, bool pipe, ConsoleDevice::InputRest rest)
      : fd_(fd),
        id_(id),
        file_number_(file_number),
        pipe_(pipe),
        rest_(std::move(rest)),
        after_rest_(rest_.held.empty() && !rest_.lf_belongs_to_reply) {}
  ~PosixSource() override { Close(); }

  std::size_t Read(std::span<char> buffer) override {
    if (!after_rest_) return ReadRest(buffer);
    return ReadFile(buffer);
  }

  void Close() override {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

  std::optional<FileId> Id() const override { return id_; }

 private:
  // Standard input opened by name: first what the reply left of it, and
  // an LF that comes first is the rest of the reply's line end.
  std::size_t ReadRest(std::span<char> buffer) {
    for (;;) {
      std::size_t count;
      if (!rest_.held.empty()) {
        count = std::min(buffer.size(), rest_.held.size());
        rest_.held.copy(buffer.data(), count);
        rest_.held.erase(0, count);
      } else {
        count = ReadFile(buffer);
      }
      after_rest_ = rest_.held.empty();
      if (count > 0 && std::exchange(rest_.lf_belongs_to_reply, false) && buffer[0] == '\n') {
        std::memmove(buffer.data(), buffer.data() + 1, --count);
        if (count == 0) continue;
      }
      return count;
    }
  }

  std::size_t ReadFile(std::span<char> buffer) {
    if (fd_ < 0) return 0;
    for (;;) {
      // A pipe gives only the bytes of the block; the rest of a packet
      // stays in it for the next block (pipe_read.h).
      ssize_t n = pipe_ ? pipe_reader_.Read(fd_, buffer) : read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return static_cast<std::size_t>(n);
      if (n == PacketCutShort)
        Fail(Message::PathFileAccessError, ForFile(site::ReadInput, file_number_));
      int error = errno;
      if (error == EINTR) continue;
      // A descriptor that does not wait for bytes to come (O_NONBLOCK) is
      // waited for; on any other, EAGAIN is a lock that another holds.
      int flags = fcntl(fd_, F_GETFL);
      struct pollfd ready {
        fd_, POLLIN, 0
      };
      if ((error == EAGAIN || error == EWOULDBLOCK) && flags >= 0 && (flags & O_NONBLOCK) &&
          (poll(&ready, 1, -1) >= 0 || errno == EINTR))
        continue;
      Fail(TransferReason(error), ForFile(site::ReadInput, file_number_));
    }
  }

  int fd_;
  FileId id_;
  int file_number_;
  bool pipe_;
  PipeReader pipe_reader_;
  ConsoleDevice::InputRest rest_;
  bool after_rest_;
};

// Whether `info` is standard input itself, opened anew by a name such as
// /dev/stdin: the same pipe, socket or device.
bool IsStandardInput(const struct stat& info) {
  struct stat input;
  return fstat(STDIN_FILENO, &input) == 0 && input.st_dev == info.st_dev &&
         input.st_ino == info.st_ino;
}

class PosixSink final : public ByteSink {
 public:
  PosixSink(int fd, FileId id, bool regular) : fd_(fd), id_(id), regular_(regular) {}
  ~PosixSink() override { Close(); }

  void Empty() override {
    // Only a file has a length to cut; a device is written as it is.
    if (!regular_ || ftruncate(fd_, 0) == 0) return;
    int error = errno;
    close(fd_);
    fd_ = -1;
    // An open file is never missing: its name is not needed for the reason.
    Fail(OpenReason(error, {}), site::OpenLoadFile);
  }

  void Write(std::span<const char> bytes) override {
    while (!bytes.empty()) {
      ssize_t n = write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) Fail(n == 0 ? Message::DiskFull : TransferReason(errno), site::WriteLoadFile);
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
  }

  void Close() override {
    if (fd_ >= 0) {
      int fd = fd_;
      fd_ = -1;
      if (close(fd) != 0 && errno != EINTR) Fail(TransferReason(errno), site::CloseLoadFile);
    }
  }

  std::optional<FileId> Id() const override { return id_; }

 private:
  int fd_;
  FileId id_;
  bool regular_;
};

// The source of an input file opened: what the reply left of standard
// input is the file's, when the file is standard input and no file on
// disk, which the reply moves back. Made apart from the open, which the
// run's loop is built around.
[[gnu::noinline]] std::unique_ptr<ByteSource> OpenedSource(int fd, const struct stat& info,
                                                           int file_number) {
  ConsoleDevice::InputRest rest;
  if (!S_ISREG(info.st_mode) && IsStandardInput(info)) rest = SystemConsoleDevice().TakeInputRest();
  return std::make_unique<PosixSource>(fd, IdOfStat(info), file_number, S_ISFIFO(info.st_mode),
                                       std::move(rest));
}

class PosixFiles final : public Files {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    Location where = ForFile(site::OpenInput, file_number);
    int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(OpenReason(errno, name), where);
    struct stat info;
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      close(fd);
      Fail(Message::PathFileAccessError, where);
    }
    if (IsOwnPipe(fd, info)) {
      close(fd);
      Fail(Message::FileAlreadyOpen, ForFile(site::InputIsOwnOutput, file_number));
    }
    // The file that standard input is, the reply read from it, goes on
    // where standard input stands, as a pipe does.
    if (S_ISREG(info.st_mode) && IsStandardInput(info)) {
      off_t offset = lseek(STDIN_FILENO, 0, SEEK_CUR);
      if (offset > 0) lseek(fd, offset, SEEK_SET);
    }
    return OpenedSource(fd, info, file_number);
  }

  std::optional<FileId> IdOf(const std::string& name) override {
    struct stat info;
    if (stat(name.c_str(), &info) != 0) return std::nullopt;
    return IdOfStat(info);
  }

  bool LinksToMissingFileOf(const std::string& name, const std::string& other) override {
    auto entry = MissingEntry(name);
    return entry && entry != OwnEntry(name) && entry == MissingEntry(other);
  }

  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    // A file size limit makes a write fail, as a full disk does, instead of
    // ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // Not emptied on opening: the name may denote an input by now, which
    // only the file opened can tell.
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    // A file that is created is missing only when its directory is.
    if (fd < 0)
      Fail(errno == ENOENT ? Message::PathNotFound : OpenReason(errno, name), site::OpenLoadFile);
    // The file is the run's own until it is closed: another run, or any
    // program that locks it, holding it is a conflict, and nothing of it
    // is emptied.
    if (!LockForRun(fd)) {
      close(fd);
      Fail(Message::PermissionDenied, site::OpenLoadFile);
    }
    struct stat info;
    if (fstat(fd, &info) != 0) {
      int error = errno;
      close(fd);
      Fail(OpenReason(error, name), site::OpenLoadFile);
    }
    return std::make_unique<PosixSink>(fd, IdOfStat(info), S_ISREG(info.st_mode));
  }
};

}  // namespace

Files& SystemFiles() {
  static PosixFiles files;
  return files;
}

}  // namespace ravo
