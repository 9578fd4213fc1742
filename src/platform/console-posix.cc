#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/console_base.h"
#include "platform/line_editor.h"
#include "platform/terminal-posix.h"

namespace ravo {
namespace {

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
  std::size_t rows = 25;
  std::size_t columns = ScreenWidth;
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

class PosixConsole final : public ConsoleBase {
 public:
  PosixConsole() : ConsoleBase(isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1) {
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
    column_ = 0;
  }

  void WaitForKey() override {
    if (!input_is_terminal_) return;
    RawMode raw;
    struct timespec pause {
      0, 500'000'000
    };
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
    tcflush(STDIN_FILENO, TCIFLUSH);
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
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
  void Put(std::string_view bytes) override {
    if (!WriteAll(STDOUT_FILENO, bytes)) throw ConsoleLost{};
  }

  std::size_t ReadInput(std::span<char> buffer) override {
    ssize_t n;
    do {
      n = read(STDIN_FILENO, buffer.data(), buffer.size());
    } while (n < 0 && errno == EINTR);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

  bool GiveBackInput(std::size_t count) override {
    struct stat info;
    if (fstat(STDIN_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return lseek(STDIN_FILENO, -static_cast<off_t>(count), SEEK_CUR) >= 0;
  }

  bool InputByteWaiting() override {
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    return poll(&input, 1, 0) == 1;
  }

  // Terminal input: the line is edited in raw mode and echoed where the
  // user looks, the terminal.
  ReplyStatus ReadEditedLine(std::string_view prompt, std::string& line) override {
    int echo = OpenScreen(output_is_terminal_);
    if (echo < 0) echo = STDIN_FILENO;
    LineEditor::Result result = LineEditor::Result::More;
    std::size_t column = 0;
    {
      // Raw before the prompt shows, so that no key typed at it is echoed
      // by the terminal itself.
      RawMode raw;
      std::string_view line_end = line_end_;
      line_end_ = "\r\n";  // the terminal adds no CR in raw mode
      Write(prompt);
      line_end_ = line_end;
      LineEditor editor(output_is_terminal_ ? column_ : 0, SizeOf(echo).columns);
      std::string screen;
      while (result == LineEditor::Result::More) {
        // Keys as they come, a pasted run of them at once.
        unsigned char keys[64];
        ssize_t n = read(STDIN_FILENO, keys, sizeof keys);
        screen.clear();
        if (n < 0 && errno == EINTR) {
          if (RawMode::Continued()) {
            // Back from a stop, where the screen may have changed: the
            // question and the reply so far are drawn again.
            screen += '\r';
            if (output_is_terminal_) screen += prompt;
            editor.DrawAgain(screen);
            if (!WriteAll(echo, screen)) break;
          }
          continue;
        }
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && result == LineEditor::Result::More; ++i)
          result = editor.Feed(keys[i], screen);
        if (!screen.empty() && !WriteAll(echo, screen)) break;
      }
      line = editor.line();
      column = editor.Column();
    }
    CloseScreen(echo);
    return AfterEditedLine(result, column);
  }
};

}  // namespace

Console& SystemConsole() {
  static PosixConsole console;
  return console;
}

}  // namespace ravo
