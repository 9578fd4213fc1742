// The console of this process as the system gives it: standard input and
// standard output, and the terminal behind them where there is one, with
// its raw keys and its screen. What a console does with them, the same on
// every system, is built on this (console/).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace ravo {

// The size of a terminal that tells none: the classic one.
inline constexpr std::size_t DefaultTerminalRows = 25;
inline constexpr std::size_t DefaultTerminalColumns = 80;

// Thrown when standard output cannot be written any more (closed, or a pipe
// whose reader has gone): the run ends at once, without a report.
struct ConsoleLost {};

// What PeekInput finds besides a byte (0 to 255): no byte there yet, or the
// input's end; or a byte there that cannot be looked at without taking it,
// where the input offers no way to look.
inline constexpr int NoByteWaiting = -1;
inline constexpr int ByteWaitingUnseen = -2;

// What one wait for keys gave.
struct KeyInput {
  // The keys read; none, and not resumed, when the keyboard is gone.
  std::size_t count = 0;
  // The process went on after a stop: the screen may have lost what it
  // showed, and the terminal is raw again.
  bool resumed = false;
};

// The terminal's keyboard and screen in raw mode, for as long as it lives:
// keys arrive unechoed, as the bytes a terminal that speaks ANSI control
// sequences sends, Ctrl-C among them (3); what is drawn goes to the
// terminal's screen, also when standard output is redirected.
class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for keys and puts the bytes they send into `keys`, as many as
  // have come and fit. No byte past those is taken from the terminal: the
  // rest of a key that does not fit is kept for the next call.
  virtual KeyInput ReadKeys(std::span<unsigned char> keys) = 0;
  // Acts on a key that the system gives a meaning of its own at a terminal,
  // as a stop or a quit; true when it took the key.
  virtual bool TakeSystemKey(unsigned char key) = 0;
  // Shows text and ANSI cursor moves on the screen; false when the screen
  // is gone.
  virtual bool Draw(std::string_view screen) = 0;
  // The number of columns of the screen.
  virtual std::size_t Width() = 0;
};

class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;
  virtual bool InputIsTerminal() const = 0;
  virtual bool OutputIsTerminal() const = 0;
  // The bytes that move standard output to the start of the next line: CR
  // LF, or LF where the terminal adds the CR itself.
  virtual std::string_view LineEnd() const = 0;

  // Clears every line of the terminal's screen but the bottom one and puts
  // its cursor at the top-left corner, on the terminal itself: nothing goes
  // to a redirected standard output. No terminal, nothing happens.
  virtual void ClearScreen() = 0;
  // Writes bytes to standard output; throws ConsoleLost when it cannot.
  virtual void Put(std::string_view bytes) = 0;

  // A standard input that is not a terminal: reads its next bytes (0 at
  // its end or on an error), waiting for them also where the input does
  // not wait itself, and taking from the input no more than it gives
  // where the system allows; moves it back by `count` bytes read, false
  // where it cannot (with 0: whether it can); looks at the next byte
  // without taking it or waiting for it (see PeekInput).
  virtual std::size_t ReadInput(std::span<char> buffer) = 0;
  virtual bool GiveBackInput(std::size_t count) = 0;
  virtual int PeekInput() = 0;

  // What the reply leaves of a standard input that is not a terminal for
  // the file opened next as standard input itself (the station list as
  // /dev/stdin): the bytes taken past the reply that the input could not
  // keep, and whether an LF that comes first is the rest of the reply's
  // line end (a CR, whose next byte was not taken). Taken once.
  struct InputRest {
    std::string held;
    bool lf_belongs_to_reply = false;
  };
  virtual InputRest TakeInputRest() { return {}; }
  // Whether bytes of standard input are lost: bytes taken past the reply
  // that no file has taken from here, which the input cannot give again
  // to whatever reads it next, or a read that threw part of the input
  // away.
  virtual bool InputLost() const { return false; }

  // The keyboard in raw mode, when standard input is the terminal.
  virtual std::unique_ptr<Keyboard> OpenKeyboard() = 0;
  // Waits a moment, discards typed-ahead keys, then waits for one key
  // press, whole, without echo. Only at a terminal.
  virtual void WaitForKey() = 0;
};

// Standard input and standard output of this process.
ConsoleDevice& SystemConsoleDevice();

}  // namespace ravo
