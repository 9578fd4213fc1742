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
// every signal that would end the process restores the terminal first and
// then ends it as it would have; a stop of the terminal (SIGTSTP, and
// SIGTTIN and SIGTTOU in the background) restores the terminal before the
// process stops, and raw mode comes back when it goes on in the
// foreground, which WaitForInputOrGoingOn() then tells.
class RawMode {
 public:
  RawMode();
  ~RawMode();
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

// The signal that `key`, typed, sends where the saved modes let keys send
// signals: SIGTSTP for the stop key (Ctrl-Z), SIGQUIT for the quit key
// (Ctrl-\ ); 0 for every other key, the interrupt key (Ctrl-C) among them.
int SignalOfKey(unsigned char key);

// What a wait for input at the terminal ended with.
enum class InputWait {
  Ready,        // bytes to read, or the input's end
  Resumed,      // the process went on after a stop in raw mode
  Interrupted,  // another signal: wait again
  Failed,
};

// Waits until `fd` has bytes to read or the process goes on after a stop
// in raw mode, whatever it was doing when the stop came: a stop since the
// last wait is told at once, and cannot be missed. No descriptor of the
// program's own is needed for it.
InputWait WaitForInputOrGoingOn(int fd);
// Forgets a stop and going on before now.
void ForgetResumed();

}  // namespace ravo
