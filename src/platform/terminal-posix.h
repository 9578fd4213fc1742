// The terminal behind the console: raw mode for the reply and the key
// wait, saved once and restored from every way out.
#pragma once

namespace ravo {

// Saves the modes of the terminal on `fd` (standard input), once, and
// arranges that RestoreTerminal() runs at exit.
void SaveTerminal(int fd);

// Puts the terminal back into the saved modes. Safe in a signal handler.
void RestoreTerminal();

// Raw mode for as long as the guard lives: no echo, no line discipline,
// Ctrl-C read as a byte, output bytes sent as they are. While it lives,
// SIGTERM, SIGHUP, SIGQUIT and SIGINT restore the terminal and then end the
// process as they would have.
class RawMode {
 public:
  RawMode();
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

}  // namespace ravo
