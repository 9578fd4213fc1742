#include "platform/terminal-posix.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>

namespace ravo {
namespace {

int terminal_fd = -1;
struct termios saved_modes;
volatile sig_atomic_t raw_active = 0;

// Ctrl-C is read as a key in raw mode; SIGINT can still come from kill.
constexpr int EndingSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGINT};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];
struct sigaction previous_actions[EndingSignalCount];

void RestoreAndReraise(int signal_number) {
  RestoreTerminal();
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  raise(signal_number);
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
  struct sigaction action {};
  action.sa_handler = RestoreAndReraise;
  sigemptyset(&action.sa_mask);
  for (int i = 0; i < EndingSignalCount; ++i)
    sigaction(EndingSignals[i], &action, &previous_actions[i]);
  struct termios raw = saved_modes;
  raw.c_lflag &= ~(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_iflag &= ~(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_oflag &= ~OPOST;  // what is shown meanwhile says CR LF itself
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_active = 1;
  tcsetattr(terminal_fd, TCSADRAIN, &raw);
}

RawMode::~RawMode() {
  if (terminal_fd < 0) return;
  RestoreTerminal();
  for (int i = 0; i < EndingSignalCount; ++i)
    sigaction(EndingSignals[i], &previous_actions[i], nullptr);
}

}  // namespace ravo
