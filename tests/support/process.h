// Running the built program in a folder of its own, as a user would: its
// standard input and output through pipes or a pseudo-terminal.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

// openpty: in <pty.h> with glibc and musl, <util.h> on macOS and the other
// BSDs, <libutil.h> on FreeBSD.
#if __has_include(<pty.h>)
#include <pty.h>
#elif __has_include(<libutil.h>)
#include <libutil.h>
#else
#include <util.h>
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#ifndef RAVO_BINARY
#error "RAVO_BINARY names the program under test"
#endif
// The banner shows the version and the provider's address of the build.
#if !defined(RAVO_PROVIDER_ADDRESS) || !defined(RAVO_VERSION)
#error "the build defines RAVO_PROVIDER_ADDRESS and RAVO_VERSION"
#endif

namespace ravo::testing {

namespace fs = std::filesystem;

// The tests may start without standard input (CI has none): the pipes made
// for the program must not take its numbers, so they are filled first.
inline const bool StandardFilesOpen = [] {
  for (int fd = 0; fd < 3; ++fd)
    if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) != fd) return false;
  return true;
}();

// The program under test: the one built beside the tests, or the one that
// RAVO_PROGRAM names.
inline const char* Program() {
  const char* program = std::getenv("RAVO_PROGRAM");
  return program && *program ? program : RAVO_BINARY;
}

// Whether the program under test is the one built beside the tests and runs
// under an emulator, which takes file handles and memory of its own, and
// carries out some calls of the program's tests itself (a sandbox's filter
// of system calls, say) or not at all.
inline bool ProgramIsEmulated() {
#ifdef RAVO_EMULATOR
  return Program() == std::string(RAVO_BINARY);
#else
  return false;
#endif
}

// Why a test that is bound to the machine's own processes is skipped.
inline const char* const ProgramEmulated =
    "the program runs under an emulator, whose own file handles and memory a limit of the "
    "process bounds as well";

// Closes every descriptor from `first` on, in a child before it starts the
// program: with one call where the system has close_range (Linux, FreeBSD),
// else one by one up to the limit of descriptors (at most 65536, beyond
// which the tests open none).
inline void CloseDescriptorsFrom(int first) {
#ifdef RAVO_TEST_HAVE_CLOSE_RANGE
  if (close_range(static_cast<unsigned>(first), ~0U, 0) == 0) return;
#endif
  const long limit = std::min(sysconf(_SC_OPEN_MAX), 65536L);
  for (int fd = first; fd < limit; ++fd) close(fd);
}

// A temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "ravo-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

  void Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  bool Has(const std::string& name) const { return fs::exists(fs::symlink_status(path_ / name)); }

 private:
  fs::path path_;
};

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

#ifdef RAVO_EXAMPLES
// A temporary folder holding the sample station list and presets.
struct SampleFolder : TempFolder {
  SampleFolder() {
    Put("ilgsteng.txt", ReadFile(std::string(RAVO_EXAMPLES) + "/ilgsteng.txt"));
    Put("PRESETS.TXT", ReadFile(std::string(RAVO_EXAMPLES) + "/PRESETS.TXT"));
  }
};
#endif

struct Outcome {
  std::string output;  // standard output
  int status = -1;     // exit status, or -1 when a signal ended the program
  int signal = 0;
  long peak_kb = 0;  // peak resident memory
};

// How long a program run may take: a program still running then is
// killed, and the test fails on what it left.
inline constexpr int ProgramSeconds = 300;

// How the program is started; `before_exec` runs in the child.
struct Launch {
  std::string input;
  std::function<void()> before_exec;
  bool close_output = false;
  bool output_reader_gone = false;  // standard output a pipe nobody reads
  std::vector<std::string> arguments = {};
  std::string program = Program();     // a copy of it, for another user
  std::string input_after_pause = {};  // more input, a moment after `input`
  // More input once the program waits for it (after `input`).
  std::string input_when_waiting = {};
};

// Whether the child `pid` has ended; it is left to be waited for.
inline bool Ended(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == pid;
}

// Whether the process `pid` sleeps in a system call that waits for its
// standard input, as long as it takes: a read of it, or a poll without a
// time limit. Linux tells the call and its arguments in /proc; where there
// is none, this is never known.
inline bool WaitsForInput(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state;
  stat >> number >> name >> state;
  if (state != "S") return false;
  long call = -1;
  std::string arguments[6];
  std::ifstream calls("/proc/" + std::to_string(pid) + "/syscall");
  calls >> call;
  for (auto& argument : arguments) calls >> argument;
  if (call == SYS_read && arguments[0] == "0x0") return true;
#ifdef SYS_vmsplice
  if (call == SYS_vmsplice && arguments[0] == "0x0") return true;
#endif
#ifdef SYS_poll  // not on aarch64 Linux, which has only ppoll
  // A poll's time limit is an int: -1 in the low half of its register.
  if (call == SYS_poll && arguments[2].size() >= 10 && arguments[2].ends_with("ffffffff"))
    return true;
#endif
#ifdef SYS_ppoll
  if (call == SYS_ppoll && arguments[2] == "0x0") return true;
#endif
#ifdef SYS_pselect6
  if (call == SYS_pselect6 && arguments[4] == "0x0") return true;
#endif
  return false;
}

// Starts `program` with `arguments`; returns only if it cannot.
inline void Exec(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv = {const_cast<char*>("ravo")};
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
}

// Runs the program in `folder` with `launch.input` on a pipe as standard
// input and standard output on another. The program gets a session of its
// own, so that it has no terminal.
inline Outcome RunProgram(const fs::path& folder, const Launch& launch) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) std::abort();
  pid_t child = fork();
  if (child == 0) {
    setsid();
    dup2(in[0], 0);
    if (launch.close_output) {
      close(1);
    } else {
      dup2(out[1], 1);
    }
    close(in[0]);
    close(in[1]);
    // Nothing of the test's own files reaches the program.
    CloseDescriptorsFrom(3);
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (launch.before_exec) launch.before_exec();
    Exec(launch.program, launch.arguments);
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  if (launch.output_reader_gone) close(out[0]);
  signal(SIGPIPE, SIG_IGN);
  auto send = [&](std::string_view rest) {
    while (!rest.empty()) {
      ssize_t n = write(in[1], rest.data(), rest.size());
      if (n <= 0) break;
      rest.remove_prefix(static_cast<std::size_t>(n));
    }
  };
  send(launch.input);
  if (!launch.input_after_pause.empty()) {
    usleep(300'000);
    send(launch.input_after_pause);
  }
  if (!launch.input_when_waiting.empty()) {
    bool waits = false;
    for (int i = 0; i < 10'000 && !waits; ++i) {
      waits = Ended(child) || WaitsForInput(child);
      if (!waits) usleep(1000);
    }
    if (!waits) std::cerr << "the program did not wait for its input within 10 seconds\n";
    send(launch.input_when_waiting);
  }
  close(in[1]);
  Outcome outcome;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(ProgramSeconds);
  bool killed = false;
  // Milliseconds left before the deadline; past it the program is killed.
  auto time_left = [&] {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0 && !killed) {
      std::fprintf(stderr, "the program still ran after %d s: killed\n", ProgramSeconds);
      kill(child, SIGKILL);
      killed = true;
    }
    return static_cast<int>(std::clamp<long long>(left, 0, 1000));
  };
  char buffer[4096];
  if (!launch.output_reader_gone) {
    struct pollfd ready {
      out[0], POLLIN, 0
    };
    for (;;) {
      int polled = poll(&ready, 1, time_left());
      if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
      ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) break;
      outcome.output.append(buffer, n);
    }
    close(out[0]);
  }
  int status;
  struct rusage usage {};
  while (wait4(child, &status, WNOHANG, &usage) == 0) {
    time_left();
    usleep(1000);
  }
  outcome.peak_kb = usage.ru_maxrss;
  if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

inline Outcome RunProgram(const fs::path& folder, const std::string& input) {
  return RunProgram(folder, Launch{input, nullptr});
}

inline const std::string Prompt = "Input File? (default ilgsteng.txt in current directory) ";

// What the program shows through a pipe before it reads the reply.
inline const std::string& Greeting() {
  static const std::string greeting =
      "RAVO - Prepare ILGRadio Language Files for VOVIZOR into .QTB Database\r\n"
      "V" RAVO_VERSION
      " Revision Date 06Feb2004\r\n"
      " \r\n"
      "Obtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS
      "\r\n"
      "\r\n\r\n\r\n\r\n"
      " \r\n" +
      Prompt;
  return greeting;
}

// The line end of the program's own output, such as --help: LF, or CR LF
// from the Windows program, which RAVO_PROGRAM_WINDOWS says it is.
inline std::string NativeLineEnd() { return std::getenv("RAVO_PROGRAM_WINDOWS") ? "\r\n" : "\n"; }

// What --version shows through a pipe, and at a terminal, which shows a
// line end as CR LF.
inline std::string VersionShown(const std::string& line_end = NativeLineEnd()) {
  std::string shown;
  for (std::string line : {"ravo " RAVO_VERSION, "Copyright (c) 2026 the ravo developers",
                           "License MIT: <https://opensource.org/licenses/MIT>.",
                           "This is free software: you are free to change and redistribute it.",
                           "There is NO WARRANTY, to the extent permitted by law.", "",
                           "Obtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS})
    shown += line + line_end;
  return shown;
}

// The line end after the reply, then the failure stop's line break and
// report line.
inline std::string Report(const std::string& message, const std::string& address) {
  return "\r\n\r\n" + message + " in module RAVO     at address " + address + "\r\n";
}

}  // namespace ravo::testing

namespace ravo::testing {

// Whether this system shows which system call a process waits in, as the
// tests that wait for the program to read a key find out: a child blocked
// in a read must show it in /proc/PID/syscall within 5 seconds. Under an
// emulator such as qemu-user the file shows the emulator's own call, by
// the number of the machine that runs the emulator, never this program's.
inline bool SystemCallsVisible() {
  static const bool visible = [] {
    int ready[2], hold[2];
    if (pipe(ready) != 0) return false;
    if (pipe(hold) != 0) {
      close(ready[0]);
      close(ready[1]);
      return false;
    }
    pid_t child = fork();
    if (child == 0) {
      char byte;
      close(ready[0]);
      close(hold[1]);
      if (write(ready[1], "r", 1) == 1 && read(hold[0], &byte, 1) >= 0) _exit(0);
      _exit(1);
    }
    close(ready[1]);
    close(hold[0]);
    bool seen = false;
    char byte;
    if (child > 0 && read(ready[0], &byte, 1) == 1) {
      for (int i = 0; i < 500 && !seen; ++i) {
        long number = -1;
        std::ifstream("/proc/" + std::to_string(child) + "/syscall") >> number;
        seen = number == SYS_read;
        if (!seen) usleep(10000);
      }
    }
    close(hold[1]);  // the child's read ends
    close(ready[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return seen;
  }();
  return visible;
}

// Why a test that needs to see the program's system call is skipped.
inline const char* const SystemCallsHidden =
    "this system does not show which system call a process waits in (/proc/PID/syscall), "
    "as under an emulator: the test cannot see the program wait for a key";

// The program at a terminal: a pseudo-terminal of 80 by 25 whose other
// side the test reads and types into.
class TerminalSession {
 public:
  // How the program is started at the terminal.
  struct Options {
    // Standard output to a pipe instead, standard input still the terminal.
    bool pipe_output = false;
    std::vector<std::string> arguments = {};
    // As a job of a shell: in a process group of its own, the terminal's
    // foreground, whose parent is in the terminal's session, so that a stop
    // signal stops it.
    bool as_job = false;
    // The test keeps the terminal open after the program ends, to see what
    // it left unread.
    bool keep_terminal = false;
    // The terminal does not wait for keys to come (O_NONBLOCK), as a
    // program before may have left it.
    bool nonblocking_input = false;
    // Runs in the program's process before it starts, as a shell's ulimit.
    std::function<void()> before_exec = nullptr;
  };

  explicit TerminalSession(const fs::path& folder, Options options) {
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    int slave;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) std::abort();
    tcgetattr(slave, &modes_before);
    int out[2] = {-1, -1};
    if (options.pipe_output && pipe(out) != 0) std::abort();
    int ids[2];
    if (pipe(ids) != 0) std::abort();
    auto start = [&] {
      dup2(slave, 0);
      dup2(options.pipe_output ? out[1] : slave, 1);
      dup2(slave, 2);
      if (options.nonblocking_input) fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
      CloseDescriptorsFrom(3);
      if (chdir(folder.c_str()) != 0) _exit(127);
      if (options.before_exec) options.before_exec();
      Exec(Program(), options.arguments);
      _exit(127);
    };
    pid = fork();
    if (pid == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      if (!options.as_job) start();
      // The shell: the program runs as its job, and its end is the shell's.
      pid_t job = fork();
      if (job == 0) {
        setpgid(0, 0);
        signal(SIGTTOU, SIG_IGN);
        tcsetpgrp(slave, getpid());
        signal(SIGTTOU, SIG_DFL);
        start();
      }
      setpgid(job, job);
      // SIGUSR1 to the shell: "fg", the job in the foreground and going
      // on; SIGUSR2: the shell takes the terminal's foreground back, the
      // job running on in the background.
      static volatile sig_atomic_t command = 0;
      struct sigaction action {};
      action.sa_handler = [](int signal_number) { command = signal_number; };
      sigaction(SIGUSR1, &action, nullptr);
      sigaction(SIGUSR2, &action, nullptr);
      signal(SIGTTOU, SIG_IGN);
      if (write(ids[1], &job, sizeof job) != sizeof job) _exit(127);
      int status;
      while (waitpid(job, &status, 0) < 0) {
        if (errno != EINTR) _exit(127);
        tcsetpgrp(slave, command == SIGUSR1 ? job : getpgrp());
        if (command == SIGUSR1) kill(-job, SIGCONT);
        command = 0;
      }
      _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    waiter_ = pid;
    if (options.as_job && read(ids[0], &pid, sizeof pid) != sizeof pid) std::abort();
    close(ids[0]);
    close(ids[1]);
    if (options.keep_terminal)
      kept_terminal_ = slave;
    else
      close(slave);
    if (options.pipe_output) {
      close(out[1]);
      pipe_ = out[0];
    }
  }
  explicit TerminalSession(const fs::path& folder, bool pipe_output = false,
                           const std::vector<std::string>& arguments = {})
      : TerminalSession(folder, Options{pipe_output, arguments}) {}
  ~TerminalSession() {
    if (pid > 0 && !ended_) {
      kill(pid, SIGKILL);
      waitpid(waiter_, nullptr, 0);
    }
    close(master_);
    if (pipe_ >= 0) close(pipe_);
    if (kept_terminal_ >= 0) close(kept_terminal_);
  }

  // For a program started as a job: the shell brings it to the foreground
  // and has it go on ("fg"), or takes the foreground back while the
  // program runs on in the background.
  void Foreground() const { kill(waiter_, SIGUSR1); }
  void Background() const { kill(waiter_, SIGUSR2); }
  // The process group in the terminal's foreground.
  pid_t ForegroundGroup() const { return tcgetpgrp(master_); }

  // Whether the program is stopped, as a stop signal leaves it: as Linux
  // tells it in /proc, or else as ps does (macOS and the BSDs), T for both.
  bool Stopped() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string number, name, state;
    if (stat >> number >> name >> state) return state == "T";
    std::string command = "ps -o state= -p " + std::to_string(pid);
    FILE* ps = popen(command.c_str(), "r");
    if (!ps) return false;
    const int first = std::fgetc(ps);
    pclose(ps);
    return first == 'T';
  }

  // What was typed at the terminal and is still there to read, once the
  // program has ended, when the test kept the terminal.
  std::string Unread() const {
    struct termios raw;
    tcgetattr(kept_terminal_, &raw);
    cfmakeraw(&raw);
    tcsetattr(kept_terminal_, TCSANOW, &raw);
    std::string unread;
    char buffer[256];
    struct pollfd ready {
      kept_terminal_, POLLIN, 0
    };
    while (poll(&ready, 1, 200) == 1) {
      ssize_t n = read(kept_terminal_, buffer, sizeof buffer);
      if (n <= 0) break;
      unread.append(buffer, n);
    }
    return unread;
  }

  void Type(std::string_view keys) {
    if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  }

  // Reads what the terminal shows until it holds `text` after what was
  // seen at the last wait; false after `seconds` without it.
  bool WaitFor(std::string_view text, double seconds = 10) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
      if (screen.find(text, seen_) != std::string::npos) {
        seen_ = screen.find(text, seen_) + text.size();
        return true;
      }
      if (!ReadSome(10)) break;
    }
    return false;
  }

  // Waits until the program has put the terminal into raw mode, where it
  // reads keys itself; false after `seconds`.
  bool WaitForRawMode(double seconds = 10) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
      if (!(Modes().c_lflag & ECHO)) return true;
      ReadSome(10);
    }
    return false;
  }

  // Stops the program for a moment and calls `while_stopped` with the
  // number of the system call it is in (-1 when it is in none); false when
  // the program has ended. Linux tells the call in /proc.
  bool InspectStopped(const std::function<void(long)>& while_stopped) {
    if (ended_ || kill(pid, SIGSTOP) != 0) return false;
    if (waiter_ == pid) {
      int status;
      if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) {
        ended_ = true;
        status_ = status;
        return false;
      }
    } else {
      // A job is not the test's child: its state is read from /proc.
      for (int i = 0; i < 1000 && !Stopped(); ++i) {
        if (kill(pid, 0) != 0) return false;
        usleep(1000);
      }
    }
    long number = -1;
    std::ifstream("/proc/" + std::to_string(pid) + "/syscall") >> number;
    while_stopped(number);
    kill(pid, SIGCONT);
    return true;
  }

  // Waits until the program is blocked reading standard input (a key),
  // which the screen cannot show; false when it ends first, or after
  // `seconds`.
  bool WaitUntilReading(double seconds = 10) {
    for (int waited = 0; waited < seconds * 100; ++waited) {
      long call = -1;
      if (!InspectStopped([&](long number) { call = number; })) return false;
      if (call == SYS_read) return true;
      ReadSome(10);
    }
    return false;
  }

  // Whether the program is still running after `seconds`.
  bool StillRunning(double seconds) {
    for (int i = 0; i < seconds * 100; ++i) {
      if (waitpid(waiter_, &status_, WNOHANG) == waiter_) {
        ended_ = true;
        return false;
      }
      ReadSome(10);
    }
    return true;
  }

  // Waits for the end of the program and takes the rest of its output. A
  // program still running after 20 seconds is killed.
  Outcome Finish() {
    for (int waited = 0; waited < 200 && ReadSome(100); ++waited) {
      if (!ended_ && waitpid(waiter_, &status_, WNOHANG) == waiter_) ended_ = true;
      // A terminal kept open does not close when the program ends.
      if (ended_ && kept_terminal_ >= 0) {
        struct pollfd ready {
          master_, POLLIN, 0
        };
        char buffer[4096];
        for (ssize_t n;
             poll(&ready, 1, 100) == 1 && (n = read(master_, buffer, sizeof buffer)) > 0;)
          screen.append(buffer, n);
        break;
      }
    }
    if (!ended_) {
      kill(pid, SIGKILL);
      waitpid(waiter_, &status_, 0);
    }
    ended_ = true;
    Outcome outcome;
    outcome.output = screen;
    if (WIFEXITED(status_)) outcome.status = WEXITSTATUS(status_);
    if (WIFSIGNALED(status_)) outcome.signal = WTERMSIG(status_);
    if (pipe_ >= 0) {
      char buffer[4096];
      for (ssize_t n; (n = read(pipe_, buffer, sizeof buffer)) > 0;) piped.append(buffer, n);
    }
    return outcome;
  }

  struct termios Modes() const {
    struct termios modes;
    tcgetattr(master_, &modes);
    return modes;
  }

  pid_t pid = -1;
  std::string screen;
  std::string piped;
  struct termios modes_before;

 private:
  // Reads what is there within `milliseconds`; false once the terminal is
  // closed on the program's side.
  bool ReadSome(int milliseconds) {
    struct pollfd ready {
      master_, POLLIN, 0
    };
    if (poll(&ready, 1, milliseconds) <= 0) return !(ready.revents & POLLHUP);
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    screen.append(buffer, n);
    return true;
  }

  int master_ = -1;
  int pipe_ = -1;
  int kept_terminal_ = -1;
  pid_t waiter_ = -1;  // the process whose end is the program's
  int status_ = 0;
  bool ended_ = false;
  std::size_t seen_ = 0;
};

// Whether two sets of terminal modes are the same in every flag and
// control character.
inline bool SameModes(const struct termios& a, const struct termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::equal(std::begin(a.c_cc), std::end(a.c_cc), b.c_cc);
}

}  // namespace ravo::testing
