#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "platform/byte_io.h"
#include "platform/console_device.h"
#include "platform/linux_extras.h"
#include "platform/pipe_read.h"
#include "platform/terminal-posix.h"

namespace ravo {
namespace {

// Waits until `fd` has bytes to read, or its end; false when it cannot.
bool WaitForBytes(int fd) {
  struct pollfd ready {
    fd, POLLIN, 0
  };
  for (;;) {
    if (poll(&ready, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

// Whether a read that failed may be tried again: it was interrupted, or
// found no byte on a descriptor that does not wait for bytes to come
// (O_NONBLOCK), and now there is one.
bool TryAgain(int fd, int error) {
  return error == EINTR || ((error == EAGAIN || error == EWOULDBLOCK) && WaitForBytes(fd));
}

// Writes all of `bytes` to `fd`; false when the other side is gone.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

struct TerminalSize {
  std::size_t rows = DefaultTerminalRows;
  std::size_t columns = DefaultTerminalColumns;
};

TerminalSize SizeOf(int fd) {
  TerminalSize size;
  struct winsize window {};
  if (ioctl(fd, TIOCGWINSZ, &window) == 0) {
    if (window.ws_row > 0) size.rows = window.ws_row;
    if (window.ws_col > 0) size.columns = window.ws_col;
  }
  return size;
}

// The terminal's screen: standard output when it is the terminal, else the
// process's terminal itself; -1 when there is none.
int OpenScreen(bool output_is_terminal) {
  return output_is_terminal ? STDOUT_FILENO : open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

void CloseScreen(int fd) {
  if (fd > STDERR_FILENO) close(fd);
}

// Keys are read from standard input and drawn on the screen, standard
// input itself when there is no other.
class PosixKeyboard final : public Keyboard {
 public:
  explicit PosixKeyboard(bool output_is_terminal) : screen_(OpenScreen(output_is_terminal)) {
    if (screen_ < 0) screen_ = STDIN_FILENO;
    ForgetResumed();  // a stop before this reply is no news to it
  }
  ~PosixKeyboard() override { CloseScreen(screen_); }

  // A raw terminal gives what has been typed, up to the number asked for:
  // nothing more is taken from it.
  KeyInput ReadKeys(std::span<unsigned char> keys) override {
    // The wait ends at a key or when the process goes on after a stop,
    // whenever the stop came.
    for (;;) {
      switch (WaitForInputOrGoingOn(STDIN_FILENO)) {
        case InputWait::Resumed: return {.resumed = true};
        case InputWait::Interrupted: continue;
        case InputWait::Failed: return {};
        case InputWait::Ready: break;
      }
      ssize_t count = read(STDIN_FILENO, keys.data(), keys.size());
      // A terminal left non-blocking may have lost its key to another
      // reader since the poll: the wait goes on.
      if (count < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
      if (count <= 0) return {};
      return {.count = static_cast<std::size_t>(count)};
    }
  }

  // In raw mode the terminal sends no signal for a key: the stop and the
  // quit key do here what they do at a shell.
  bool TakeSystemKey(unsigned char key) override {
    int signal_number = SignalOfKey(key);
    if (signal_number == 0) return false;
    raise(signal_number);
    return true;
  }

  bool Draw(std::string_view screen) override { return WriteAll(screen_, screen); }

  std::size_t Width() override { return SizeOf(screen_).columns; }

 private:
  RawMode raw_;
  int screen_;
};

class PosixConsoleDevice final : public ConsoleDevice {
 public:
  PosixConsoleDevice()
      : input_is_terminal_(isatty(STDIN_FILENO) == 1),
        output_is_terminal_(isatty(STDOUT_FILENO) == 1),
        input_is_pipe_(IsPipe(STDIN_FILENO)),
        input_is_records_(GivesRecords(STDIN_FILENO)) {
    // A pipe whose reader has gone makes write() fail instead of ending the
    // process, so the run can still close its files.
    signal(SIGPIPE, SIG_IGN);
    if (input_is_terminal_) SaveTerminal(STDIN_FILENO);
    // A terminal that turns a line feed into CR LF itself gets line feeds.
    struct termios modes;
    if (output_is_terminal_ && tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) &&
        (modes.c_oflag & ONLCR))
      line_end_ = "\n";
  }

  bool InputIsTerminal() const override { return input_is_terminal_; }
  bool OutputIsTerminal() const override { return output_is_terminal_; }
  std::string_view LineEnd() const override { return line_end_; }

  void ClearScreen() override {
    // The screen is cleared on the terminal itself; a redirected standard
    // output gets nothing of it.
    int fd = OpenScreen(output_is_terminal_);
    if (fd < 0) return;
    TerminalSize size = SizeOf(fd);
    std::string clear;
    if (size.rows > 1) {
      // Clear from the top-left corner to the end of the line above the
      // bottom one.
      clear =
          "\x1b[" + std::to_string(size.rows - 1) + ";" + std::to_string(size.columns) + "H\x1b[1J";
    }
    clear += "\x1b[H";
    WriteAll(fd, clear);
    CloseScreen(fd);
  }

  void Put(std::string_view bytes) override {
    if (!WriteAll(STDOUT_FILENO, bytes)) throw ConsoleLost{};
  }

  // An input that does not wait for bytes to come is waited for: only its
  // end, or an error, ends it. A socket that gives its bytes in records
  // gives each whole, and what is not asked for yet is held here.
  std::size_t ReadInput(std::span<char> buffer) override {
    // An empty record is the input's end: a read past it would take the
    // next record, or on a datagram socket, which has no other end, wait
    // for ever.
    if (held_.empty() && input_is_records_ && !input_lost_ && !ReadRecord()) return 0;
    if (!held_.empty()) {
      std::size_t count = std::min(buffer.size(), held_.size());
      held_.copy(buffer.data(), count);
      held_.erase(0, count);
      last_was_cr_ = buffer[count - 1] == '\r';
      return count;
    }
    for (;;) {
      if (input_lost_) return 0;
      ssize_t n = ReadSome(buffer);
      if (n > 0) last_was_cr_ = buffer[static_cast<std::size_t>(n) - 1] == '\r';
      if (n >= 0) return static_cast<std::size_t>(n);
      if (!TryAgain(STDIN_FILENO, errno)) return 0;
    }
  }

  bool GiveBackInput(std::size_t count) override {
    struct stat info;
    if (fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    if (lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) < 0) return false;
    // The reply's line end is whole in what it kept.
    last_was_cr_ = false;
    return true;
  }

  InputRest TakeInputRest() override {
    InputRest rest{std::move(held_), last_was_cr_};
    held_.clear();
    last_was_cr_ = false;
    return rest;
  }

  bool InputLost() const override { return input_lost_ || !held_.empty(); }

  int PeekInput() override {
    if (!held_.empty()) return static_cast<unsigned char>(held_.front());
    struct stat info;
    if (fstat(STDIN_FILENO, &info) == 0) {
      int peeked = ByteWaitingUnseen;
      if (S_ISSOCK(info.st_mode)) peeked = PeekSocket();
      if (S_ISFIFO(info.st_mode)) peeked = PeekPipe();
      if (peeked != ByteWaitingUnseen) return peeked;
    }
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    return poll(&input, 1, 0) == 1 ? ByteWaitingUnseen : NoByteWaiting;
  }

  std::unique_ptr<Keyboard> OpenKeyboard() override {
    return std::make_unique<PosixKeyboard>(output_is_terminal_);
  }

  void WaitForKey() override {
    RawMode raw;
    struct timespec pause {
      0, 500'000'000
    };
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && TryAgain(STDIN_FILENO, errno)) {
    }
    // The rest of a key that sends several bytes, as an arrow key does,
    // comes right after its first, and is the key's too: it must not reach
    // whatever reads the terminal next.
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    char rest[64];
    while (poll(&input, 1, 50) == 1 && read(STDIN_FILENO, rest, sizeof rest) > 0) {
    }
  }

 private:
  // A socket shows its next byte and keeps it.
  static int PeekSocket() {
    unsigned char byte;
    ssize_t n = recv(STDIN_FILENO, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (n == 1) return byte;
    if (n == 0 || errno == EAGAIN || errno == EWOULDBLOCK) return NoByteWaiting;
    return ByteWaitingUnseen;
  }

  static bool IsPipe(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
  }

  // A socket that gives its bytes in records (SOCK_SEQPACKET, datagrams):
  // a read takes a whole record, and what does not fit is gone.
  static bool GivesRecords(int fd) {
    struct stat info;
    int type = 0;
    socklen_t size = sizeof type;
    return fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode) &&
           getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) == 0 && type != SOCK_STREAM;
  }

  // Takes the next record of standard input whole into held_: it is
  // looked at first, in a buffer grown until the record fits, then taken.
  // False at an empty record, which is the input's end, or an error.
  bool ReadRecord() {
    std::string record(BlockSize, '\0');
    for (;;) {
      struct iovec into {
        record.data(), record.size()
      };
      struct msghdr message {};
      message.msg_iov = &into;
      message.msg_iovlen = 1;
      ssize_t n = recvmsg(STDIN_FILENO, &message, MSG_PEEK);
      if (n < 0) {
        if (TryAgain(STDIN_FILENO, errno)) continue;
        return false;
      }
      if (message.msg_flags & MSG_TRUNC) {
        record.resize(record.size() * 2);
        continue;
      }
      ssize_t taken;
      while ((taken = recv(STDIN_FILENO, record.data(), record.size(), 0)) < 0 &&
             TryAgain(STDIN_FILENO, errno)) {
      }
      if (taken <= 0) return false;
      held_.assign(record.data(), static_cast<std::size_t>(taken));
      return true;
    }
  }

  // Reads as read(2) does, but takes from a pipe only the bytes it gives
  // (pipe_read.h); a pipe that has thrown away the rest of a packet ends
  // the input, and the input is lost.
  ssize_t ReadSome(std::span<char> buffer) {
    if (!input_is_pipe_) return read(STDIN_FILENO, buffer.data(), buffer.size());
    ssize_t n = pipe_.Read(STDIN_FILENO, buffer);
    if (n != PacketCutShort) return n;
    input_lost_ = true;
    return 0;
  }

  // A pipe's next byte is copied into a pipe of the program's own, which
  // leaves it in standard input (Linux: tee). The copy is made for the
  // look and closed right after it: the console holds no descriptor that
  // the run could run out of, or that a file name could reach. Where a
  // pipe shows nothing, its next byte is not taken: it stays in the pipe,
  // and an LF there is the next reader's to drop (the next reply's, or the
  // station list's as standard input).
  static int PeekPipe() {
    int peeked = NoByteWaiting;
#if RAVO_LINUX_EXTRAS
    peeked = ByteWaitingUnseen;
    int copy[2];
    if (pipe2(copy, O_CLOEXEC | O_NONBLOCK) != 0) return peeked;
    ssize_t n = tee(STDIN_FILENO, copy[1], 1, SPLICE_F_NONBLOCK);
    unsigned char byte;
    if (n == 1 && read(copy[0], &byte, 1) == 1) {
      peeked = byte;
    } else if (n == 0 || (n < 0 && errno == EAGAIN)) {
      peeked = NoByteWaiting;
    }
    close(copy[0]);
    close(copy[1]);
#endif
    return peeked;
  }

  const bool input_is_terminal_;
  const bool output_is_terminal_;
  const bool input_is_pipe_;
  const bool input_is_records_;
  PipeReader pipe_;
  // Bytes of standard input taken and not yet given: the rest of a record.
  std::string held_;
  // The last byte given was a CR, and the byte after it was not taken.
  bool last_was_cr_ = false;
  // A read threw away bytes of standard input.
  bool input_lost_ = false;
  std::string_view line_end_ = "\r\n";
};

}  // namespace

ConsoleDevice& SystemConsoleDevice() {
  static PosixConsoleDevice device;
  return device;
}

}  // namespace ravo
