// The console window behind the console: its modes, saved once and put back
// from every way out (after the reply and the key wait, at exit, and when
// the window closes), raw keys while a guard lives, and Ctrl-C as a request
// the reply can see.
#pragma once

#include <windows.h>

namespace ravo {

// Saves the modes and code pages of the console on `input` and, when it is
// the console too, `output`, once; arranges that RestoreConsoleModes() runs
// at exit and when the window closes, and that Ctrl-C and Ctrl-Break are
// requests for TakeBreakRequest() rather than the end of the process.
void SaveConsoleModes(HANDLE input, HANDLE output);

// Puts the saved modes back, if a RawConsole changed them.
void RestoreConsoleModes();

// Raw keys for as long as it lives: no line input, no echo, Ctrl-C read as
// a key or requested through the handler. Keys and echo are in the code
// page of file names, so that the name typed is the name opened.
class RawConsole {
 public:
  RawConsole();
  ~RawConsole();
  RawConsole(const RawConsole&) = delete;
  RawConsole& operator=(const RawConsole&) = delete;
};

// Whether Ctrl-C or Ctrl-Break came through the handler since the last
// call.
bool TakeBreakRequest();

}  // namespace ravo
