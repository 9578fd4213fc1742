#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console_device.h"
#include "platform/terminal-win32.h"

namespace ravo {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

// Shows on the console what the line editor draws, with the console's own
// calls: a console may take control sequences without carrying them out,
// as older ones and some others do. Text is written as it is, the console
// moving the cursor, wrapping and scrolling; the editor's cursor moves and
// its clearing to the end of the line are made on the screen buffer. A
// console moves the cursor to the next line as soon as text fills the last
// column, where the editor's terminal waits, so the line end that the
// editor then writes is already made.
class ConsoleScreen {
 public:
  explicit ConsoleScreen(HANDLE console) : console_(console) {}

  void Draw(std::string_view screen) {
    while (!screen.empty()) {
      if (screen.starts_with("\x1b[")) {
        screen.remove_prefix(2);
        int count = 0;
        while (!screen.empty() && screen.front() >= '0' && screen.front() <= '9') {
          count = count * 10 + (screen.front() - '0');
          screen.remove_prefix(1);
        }
        if (screen.empty()) return;
        Command(screen.front(), count);
        screen.remove_prefix(1);
        filled_line_ = false;
        continue;
      }
      if (screen.starts_with("\r\n")) {
        if (!filled_line_) Text("\r\n");
        screen.remove_prefix(2);
        filled_line_ = false;
        continue;
      }
      std::size_t end = std::min({screen.find('\x1b'), screen.find("\r\n"), screen.size()});
      Text(screen.substr(0, end));
      screen.remove_prefix(end);
    }
  }

 private:
  void Text(std::string_view text) {
    DWORD written;
    WriteFile(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO info;
    filled_line_ = GetConsoleScreenBufferInfo(console_, &info) && info.dwCursorPosition.X == 0 &&
                   !text.ends_with('\n');
  }

  void Command(char command, int count) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console_, &info)) return;
    COORD at = info.dwCursorPosition;
    auto by = static_cast<SHORT>(count);
    switch (command) {
      case 'A': at.Y = std::max<SHORT>(at.Y - by, 0); break;
      case 'B': at.Y = std::min<SHORT>(at.Y + by, info.dwSize.Y - 1); break;
      case 'C': at.X = std::min<SHORT>(at.X + by, info.dwSize.X - 1); break;
      case 'D': at.X = std::max<SHORT>(at.X - by, 0); break;
      case 'K': {
        DWORD cells = static_cast<DWORD>(info.dwSize.X - at.X), done;
        FillConsoleOutputCharacterA(console_, ' ', cells, at, &done);
        FillConsoleOutputAttribute(console_, info.wAttributes, cells, at, &done);
        return;
      }
      default: return;
    }
    SetConsoleCursorPosition(console_, at);
  }

  HANDLE console_;
  // The last text filled the last column of its line.
  bool filled_line_ = false;
};

// The bytes a key stands for, in the terms of the line editor.
std::string KeyBytes(const KEY_EVENT_RECORD& key) {
  switch (key.wVirtualKeyCode) {
    case VK_LEFT: return "\x1b[D";
    case VK_RIGHT: return "\x1b[C";
    case VK_HOME: return "\x1b[H";
    case VK_END: return "\x1b[F";
    case VK_DELETE: return "\x1b[3~";
    case VK_ESCAPE: return "";
    default: break;
  }
  char c = key.uChar.AsciiChar;
  return c ? std::string(1, c) : std::string();
}

// The console's screen: standard output when it is the console, else the
// console itself; INVALID_HANDLE_VALUE when there is none.
HANDLE OpenScreen(HANDLE output, bool output_is_terminal) {
  if (output_is_terminal) return output;
  return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     nullptr, OPEN_EXISTING, 0, nullptr);
}

void CloseScreen(HANDLE screen, HANDLE output) {
  if (screen != output && screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
}

// The keys of the console window, drawn on its screen. Key events are
// taken from the console one at a time, as the bytes they send are asked
// for: the events after the Enter of a reply stay in the console for
// whatever reads it next. The bytes of an event that are not asked for
// yet wait in `pending`, which outlives the keyboard.
class Win32Keyboard final : public Keyboard {
 public:
  Win32Keyboard(HANDLE input, HANDLE output, bool output_is_terminal, std::string& pending)
      : input_(input),
        output_(output),
        screen_(OpenScreen(output, output_is_terminal)),
        shown_(screen_),
        pending_(pending) {
    // A Ctrl-C from before the question does not count; one from the
    // moment the prompt shows does, as a key or through the handler.
    TakeBreakRequest();
  }
  ~Win32Keyboard() override { CloseScreen(screen_, output_); }

  KeyInput ReadKeys(std::span<unsigned char> keys) override {
    if (keys.empty()) return {};
    while (pending_.empty()) {
      if (TakeBreakRequest()) {
        pending_ = "\x03";
        break;
      }
      // Wakes now and then to see whether the handler saw Ctrl-C.
      DWORD waited = WaitForSingleObject(input_, 100);
      if (waited == WAIT_TIMEOUT) continue;
      if (waited != WAIT_OBJECT_0) return {};
      INPUT_RECORD record;
      DWORD n = 0;
      if (!ReadConsoleInputA(input_, &record, 1, &n) || n == 0) return {};
      if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
      std::string bytes = KeyBytes(record.Event.KeyEvent);
      WORD repeats = std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1);
      for (WORD repeat = 0; repeat < repeats; ++repeat) pending_ += bytes;
    }
    std::size_t count = std::min(keys.size(), pending_.size());
    std::copy_n(pending_.begin(), count, keys.begin());
    pending_.erase(0, count);
    return {.count = count};
  }

  // Ctrl-Z and the like have no meaning of their own in a console window.
  bool TakeSystemKey(unsigned char) override { return false; }

  bool Draw(std::string_view screen) override {
    if (screen_ != INVALID_HANDLE_VALUE) shown_.Draw(screen);
    return true;
  }

  std::size_t Width() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    bool known = GetConsoleScreenBufferInfo(screen_, &info);
    return known && info.dwSize.X > 0 ? static_cast<std::size_t>(info.dwSize.X)
                                      : DefaultTerminalColumns;
  }

 private:
  RawConsole raw_;
  HANDLE input_;
  HANDLE output_;
  HANDLE screen_;
  ConsoleScreen shown_;
  std::string& pending_;
};

class Win32ConsoleDevice final : public ConsoleDevice {
 public:
  Win32ConsoleDevice()
      : input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)),
        input_is_terminal_(IsConsole(input_)),
        output_is_terminal_(IsConsole(output_)) {
    if (input_is_terminal_) SaveConsoleModes(input_, output_is_terminal_ ? output_ : nullptr);
  }

  bool InputIsTerminal() const override { return input_is_terminal_; }
  bool OutputIsTerminal() const override { return output_is_terminal_; }
  std::string_view LineEnd() const override { return "\r\n"; }

  void ClearScreen() override {
    // On the console itself, also when standard output is redirected.
    HANDLE screen = OpenScreen(output_, output_is_terminal_);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
      const SMALL_RECT& window = info.srWindow;
      COORD top_left{0, window.Top};
      DWORD cells =
          static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(window.Bottom - window.Top);
      DWORD done;
      FillConsoleOutputCharacterA(screen, ' ', cells, top_left, &done);
      FillConsoleOutputAttribute(screen, info.wAttributes, cells, top_left, &done);
      SetConsoleCursorPosition(screen, COORD{window.Left, window.Top});
    }
    CloseScreen(screen, output_);
  }

  void Put(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD n = 0;
      if (!WriteFile(output_, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) ||
          n == 0)
        throw ConsoleLost{};
      bytes.remove_prefix(n);
    }
  }

  // A pipe in message mode gives a message in parts, as they are asked
  // for, and keeps the rest of it for the next read.
  std::size_t ReadInput(std::span<char> buffer) override {
    DWORD n = 0;
    if (!ReadFile(input_, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr) &&
        GetLastError() != ERROR_MORE_DATA)
      return 0;
    return n;
  }

  bool GiveBackInput(std::size_t count) override {
    if (GetFileType(input_) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(count);
    return SetFilePointerEx(input_, back, nullptr, FILE_CURRENT);
  }

  // A pipe shows its next byte and keeps it. Another input that is not a
  // file, such as NUL, is taken to have nothing waiting.
  int PeekInput() override {
    char byte;
    DWORD read = 0;
    if (GetFileType(input_) == FILE_TYPE_PIPE &&
        PeekNamedPipe(input_, &byte, 1, &read, nullptr, nullptr) && read == 1)
      return static_cast<unsigned char>(byte);
    return NoByteWaiting;
  }

  std::unique_ptr<Keyboard> OpenKeyboard() override {
    return std::make_unique<Win32Keyboard>(input_, output_, output_is_terminal_, pending_keys_);
  }

  void WaitForKey() override {
    RawConsole raw;
    Sleep(500);
    FlushConsoleInputBuffer(input_);
    pending_keys_.clear();
    INPUT_RECORD record;
    DWORD n;
    while (ReadConsoleInputA(input_, &record, 1, &n) && n == 1) {
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
  }

 private:
  HANDLE input_;
  HANDLE output_;
  const bool input_is_terminal_;
  const bool output_is_terminal_;
  // Bytes of a key event that no reply has taken yet.
  std::string pending_keys_;
};

}  // namespace

ConsoleDevice& SystemConsoleDevice() {
  static Win32ConsoleDevice device;
  return device;
}

}  // namespace ravo
