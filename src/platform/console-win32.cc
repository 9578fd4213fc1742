#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/console_base.h"
#include "platform/line_editor.h"

namespace ravo {
namespace {

bool IsConsole(HANDLE handle) {
  DWORD mode;
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

// The console's modes, saved once and put back from every way out: after
// the reply and the key wait, at exit, and when the console window closes.
struct SavedModes {
  HANDLE input = nullptr;
  DWORD input_mode = 0;
  HANDLE output = nullptr;
  DWORD output_mode = 0;
  UINT input_code_page = 0;
  UINT output_code_page = 0;
};
SavedModes saved;
volatile LONG raw_active = 0;
volatile LONG break_requested = 0;

void RestoreModes() {
  if (InterlockedExchange(&raw_active, 0) == 0) return;
  if (saved.input) SetConsoleMode(saved.input, saved.input_mode);
  if (saved.output) SetConsoleMode(saved.output, saved.output_mode);
  SetConsoleCP(saved.input_code_page);
  SetConsoleOutputCP(saved.output_code_page);
}

BOOL WINAPI OnControl(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
    InterlockedExchange(&break_requested, 1);
    return TRUE;
  }
  RestoreModes();  // the window closes, or the user logs off
  return FALSE;
}

// Raw keys in, for as long as it lives. Keys and echo are in the code page
// of file names, so that the name typed is the name opened.
class RawConsole {
 public:
  RawConsole() {
    if (!saved.input) return;
    DWORD input =
        saved.input_mode & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
    InterlockedExchange(&raw_active, 1);
    SetConsoleCP(GetACP());
    SetConsoleOutputCP(GetACP());
    SetConsoleMode(saved.input, input | ENABLE_EXTENDED_FLAGS);
    if (saved.output)
      SetConsoleMode(saved.output,
                     saved.output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_WRAP_AT_EOL_OUTPUT);
  }
  ~RawConsole() { RestoreModes(); }
  RawConsole(const RawConsole&) = delete;
  RawConsole& operator=(const RawConsole&) = delete;
};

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

class Win32Console final : public ConsoleBase {
 public:
  Win32Console()
      : ConsoleBase(IsConsole(GetStdHandle(STD_INPUT_HANDLE)),
                    IsConsole(GetStdHandle(STD_OUTPUT_HANDLE))),
        input_(GetStdHandle(STD_INPUT_HANDLE)),
        output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
    if (input_is_terminal_) {
      saved.input = input_;
      GetConsoleMode(input_, &saved.input_mode);
      saved.input_code_page = GetConsoleCP();
      saved.output_code_page = GetConsoleOutputCP();
      if (output_is_terminal_) {
        saved.output = output_;
        GetConsoleMode(output_, &saved.output_mode);
      }
      SetConsoleCtrlHandler(OnControl, TRUE);
      std::atexit(RestoreModes);
    }
  }

  void ClearScreen() override {
    // On the console itself, also when standard output is redirected.
    HANDLE screen = OpenScreen();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (screen != INVALID_HANDLE_VALUE && GetConsoleScreenBufferInfo(screen, &info)) {
      const SMALL_RECT& window = info.srWindow;
      COORD top_left{0, window.Top};
      DWORD cells = static_cast<DWORD>(info.dwSize.X) * (window.Bottom - window.Top);
      DWORD done;
      FillConsoleOutputCharacterA(screen, ' ', cells, top_left, &done);
      FillConsoleOutputAttribute(screen, info.wAttributes, cells, top_left, &done);
      SetConsoleCursorPosition(screen, COORD{window.Left, window.Top});
    }
    CloseScreen(screen);
    column_ = 0;
  }

  void WaitForKey() override {
    if (!input_is_terminal_) return;
    RawConsole raw;
    Sleep(500);
    FlushConsoleInputBuffer(input_);
    INPUT_RECORD record;
    DWORD n;
    while (ReadConsoleInputA(input_, &record, 1, &n) && n == 1) {
      if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
    }
  }

 private:
  // The console's screen: standard output when it is the console, else the
  // console itself; INVALID_HANDLE_VALUE when there is none.
  HANDLE OpenScreen() const {
    if (output_is_terminal_) return output_;
    return CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, 0, nullptr);
  }

  void CloseScreen(HANDLE screen) const {
    if (screen != output_ && screen != INVALID_HANDLE_VALUE) CloseHandle(screen);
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

  std::size_t ReadInput(std::span<char> buffer) override {
    DWORD n = 0;
    if (!ReadFile(input_, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr)) return 0;
    return n;
  }

  bool GiveBackInput(std::size_t count) override {
    if (GetFileType(input_) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER back;
    back.QuadPart = -static_cast<LONGLONG>(count);
    return SetFilePointerEx(input_, back, nullptr, FILE_CURRENT);
  }

  bool InputByteWaiting() override {
    DWORD available = 0;
    return GetFileType(input_) == FILE_TYPE_PIPE &&
           PeekNamedPipe(input_, nullptr, 0, nullptr, &available, nullptr) && available > 0;
  }

  ReplyStatus ReadEditedLine(std::string_view prompt, std::string& line) override {
    HANDLE echo = OpenScreen();
    auto result = LineEditor::Result::More;
    std::size_t column = 0;
    {
      // A Ctrl-C from before the question does not count; one from the
      // moment the prompt shows does, as a key or through the handler.
      InterlockedExchange(&break_requested, 0);
      RawConsole raw;
      Write(prompt);
      CONSOLE_SCREEN_BUFFER_INFO info{};
      bool known = GetConsoleScreenBufferInfo(echo, &info);
      std::size_t width = known && info.dwSize.X > 0 ? info.dwSize.X : ScreenWidth;
      LineEditor editor(output_is_terminal_ ? column_ : 0, width);
      ConsoleScreen shown(echo);
      std::string screen;
      while (result == LineEditor::Result::More) {
        screen.clear();
        if (InterlockedExchange(&break_requested, 0)) {
          result = editor.Feed(3, screen);
        } else if (WaitForSingleObject(input_, 100) == WAIT_OBJECT_0) {
          // Wakes now and then to see whether the handler saw Ctrl-C.
          INPUT_RECORD record;
          DWORD n = 0;
          if (!ReadConsoleInputA(input_, &record, 1, &n) || n == 0) break;
          if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
          std::string keys = KeyBytes(record.Event.KeyEvent);
          WORD repeats = std::max<WORD>(record.Event.KeyEvent.wRepeatCount, 1);
          for (WORD repeat = 0; repeat < repeats; ++repeat)
            for (char key : keys)
              if (result == LineEditor::Result::More)
                result = editor.Feed(static_cast<unsigned char>(key), screen);
        }
        if (!screen.empty() && echo != INVALID_HANDLE_VALUE) shown.Draw(screen);
      }
      line = editor.line();
      column = editor.Column();
    }
    CloseScreen(echo);
    return AfterEditedLine(result, column);
  }

  HANDLE input_;
  HANDLE output_;
};

}  // namespace

Console& SystemConsole() {
  static Win32Console console;
  return console;
}

}  // namespace ravo
