// The console of a run as its rules see it: the screen and the keyboard, or
// whatever standard input and standard output are redirected to.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console_device.h"  // ConsoleLost

namespace ravo {

// The longest reply the keyboard line takes.
inline constexpr std::size_t MaxReplyLength = 255;
// Width of a screen line, for the rule that a text which does not fit in the
// rest of the line starts on a new one.
inline constexpr std::size_t ScreenWidth = 80;

enum class ReplyStatus {
  Line,        // a line was read
  EndOfInput,  // standard input ended before a line end
  Break,       // Ctrl-C while the line was being typed
};

// Every call that shows something throws ConsoleLost when standard output
// cannot be written any more.
class Console {
 public:
  virtual ~Console() = default;
  // Clears every screen line but the bottom one and puts the cursor at the
  // top-left corner, on the terminal itself; nothing goes to a redirected
  // standard output.
  virtual void ClearScreen() = 0;
  // Shows text at the cursor. A text longer than the room left on the
  // current line starts on a new line when the cursor is not at its start.
  virtual void Write(std::string_view text) = 0;
  // Moves to the start of the next line (CR LF).
  virtual void EndLine() = 0;
  // Shows a line of a command's own output, no part of the run's dialogue:
  // the text, then the platform's line end (NativeLineEnd).
  virtual void WriteNativeLine(std::string_view text) = 0;
  // Shows `prompt` and reads one reply line of at most MaxReplyLength
  // characters into `line`. After the line end the output stands at the
  // start of the next line.
  virtual ReplyStatus ReadLine(std::string_view prompt, std::string& line) = 0;
  // Whether bytes of a redirected standard input are lost to whatever
  // reads it next: taken past the reply where the input cannot keep them,
  // and taken by no file of the run (see ConsoleDevice::InputLost).
  virtual bool InputLost() { return false; }
  // Whether standard input and standard output are both the terminal.
  virtual bool IsInteractive() = 0;
  // Waits a moment, discards typed-ahead keys, then waits for one key press
  // without echo.
  virtual void WaitForKey() = 0;
};

// The console of this process: standard input and standard output.
Console& SystemConsole();

}  // namespace ravo
