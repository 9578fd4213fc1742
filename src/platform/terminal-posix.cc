#include "platform/terminal-posix.h"

#include <signal.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace ravo {
namespace {

int terminal_fd = -1;
struct termios saved_modes;
struct termios raw_modes;
volatile sig_atomic_t raw_active = 0;
// The process went on after a stop in raw mode, not yet told. A flag, not
// a pipe: the run holds no descriptor of its own that a limit on them
// would count, or that a file name could reach.
volatile sig_atomic_t resumed = 0;

// The signals that RawMode handles: every one the system has, its
// real-time signals too, which NSIG leaves out on some systems (32 on the
// BSDs, whose real-time signals go up to 126).
constexpr int SignalSlots = 129;
int LastSignal() {
  int last = NSIG - 1;
#if defined(SIGRTMAX)
  last = std::max(last, static_cast<int>(SIGRTMAX));
#endif
  return std::min(last, SignalSlots - 1);
}

// The previous actions of the signals that RawMode handles, by number.
struct sigaction previous_actions[SignalSlots];
bool handled[SignalSlots];

// The signals whose handlers tell that the process went on: they wait
// while the news is looked at, so that it cannot come between the look and
// the wait.
sigset_t GoingOnSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  for (int signal_number : {SIGCONT, SIGTSTP, SIGTTIN, SIGTTOU}) sigaddset(&signals, signal_number);
  return signals;
}

// Signals whose default action does not end the process: it ignores
// them, stops or goes on. The stops that a terminal sends have a handler
// of their own.
bool EndsTheProcess(int signal_number) {
  switch (signal_number) {
    case SIGKILL:
    case SIGSTOP:
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
    case SIGCONT:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH: return false;
    default: return true;
  }
}

bool IsTerminalStop(int signal_number) {
  return signal_number == SIGTSTP || signal_number == SIGTTIN || signal_number == SIGTTOU;
}

void SetAction(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // A process in the background may set the terminal's modes only while
  // SIGTTOU is blocked: so the terminal is restored from there too.
  sigaddset(&action.sa_mask, SIGTTOU);
  // No SA_RESTART: a read that a stop interrupts returns, so that the
  // reply can be drawn again.
  sigaction(signal_number, &action, nullptr);
}

// Raw mode again when the process goes on in the terminal's foreground, and
// the news of it; in the background the terminal stays as the
// shell has it, until the process is brought to the foreground.
void GoOnIfForeground() {
  if (raw_active || tcgetpgrp(terminal_fd) != getpgrp()) return;
  tcsetattr(terminal_fd, TCSADRAIN, &raw_modes);
  raw_active = 1;
  resumed = 1;
}

void OnContinue(int) {
  int saved_errno = errno;
  GoOnIfForeground();
  errno = saved_errno;
}

void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  SetAction(signal_number, SIG_DFL);
  raise(signal_number);
}

void RestoreAndStop(int signal_number) {
  int saved_errno = errno;
  RestoreTerminal();
  SetAction(signal_number, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, signal_number);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  raise(signal_number);
  // Going on: the handler for the next stop, and raw mode again.
  SetAction(signal_number, RestoreAndStop);
  GoOnIfForeground();
  errno = saved_errno;
}

}  // namespace

void SaveTerminal(int fd) {
  if (terminal_fd >= 0 || tcgetattr(fd, &saved_modes) != 0) return;
  terminal_fd = fd;
  std::atexit(RestoreTerminal);
}

void RestoreTerminal() {
  if (terminal_fd >= 0 && raw_active) {
    tcsetattr(terminal_fd, TCSADRAIN, &saved_modes);
    raw_active = 0;
  }
}

RawMode::RawMode() {
  if (terminal_fd < 0) return;
  raw_modes = saved_modes;
  raw_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
  raw_modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw_modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // what is shown meanwhile says CR LF itself
  raw_modes.c_cc[VMIN] = 1;
  raw_modes.c_cc[VTIME] = 0;
  // Every signal that would end the process as it stands, the stops, and
  // going on.
  for (int signal_number = 1; signal_number <= LastSignal(); ++signal_number) {
    handled[signal_number] = false;
    if (!EndsTheProcess(signal_number) && !IsTerminalStop(signal_number) &&
        signal_number != SIGCONT)
      continue;
    struct sigaction current;
    if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
        (current.sa_flags & SA_SIGINFO))
      continue;
    previous_actions[signal_number] = current;
    handled[signal_number] = true;
    SetAction(signal_number, IsTerminalStop(signal_number) ? RestoreAndStop
                             : signal_number == SIGCONT    ? OnContinue
                                                           : RestoreAndReraise);
  }
  raw_active = 1;
  tcsetattr(terminal_fd, TCSADRAIN, &raw_modes);
}

RawMode::~RawMode() {
  if (terminal_fd < 0) return;
  RestoreTerminal();
  for (int signal_number = 1; signal_number <= LastSignal(); ++signal_number)
    if (handled[signal_number]) sigaction(signal_number, &previous_actions[signal_number], nullptr);
}

int SignalOfKey(unsigned char key) {
  if (terminal_fd < 0 || !(saved_modes.c_lflag & ISIG) || key == _POSIX_VDISABLE) return 0;
  // Ctrl-C is the reply's own key: it breaks the run.
  if (key == saved_modes.c_cc[VINTR]) return 0;
  if (key == saved_modes.c_cc[VSUSP]) return SIGTSTP;
  if (key == saved_modes.c_cc[VQUIT]) return SIGQUIT;
  return 0;
}

InputWait WaitForInputOrGoingOn(int fd) {
  sigset_t going_on = GoingOnSignals(), before;
  sigprocmask(SIG_BLOCK, &going_on, &before);
  InputWait result = InputWait::Interrupted;
  if (resumed) {
    resumed = 0;
    result = InputWait::Resumed;
  } else {
    // The signals held back meanwhile come in the wait, and end it.
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(fd, &ready);
    int n = pselect(fd + 1, &ready, nullptr, nullptr, nullptr, &before);
    if (n > 0) result = InputWait::Ready;
    if (n < 0 && errno != EINTR) result = InputWait::Failed;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return result;
}

void ForgetResumed() { resumed = 0; }

}  // namespace ravo
