// Running the built program in a folder of its own, as a user would: its
// standard input and output through pipes or a pseudo-terminal.
#pragma once

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#ifndef RAVO_BINARY
#error "RAVO_BINARY names the program under test"
#endif

namespace ravo::testing {

namespace fs = std::filesystem;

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

struct Outcome {
  std::string output;  // standard output
  int status = -1;     // exit status, or -1 when a signal ended the program
  int signal = 0;
};

// How the program is started; `before_exec` runs in the child.
struct Launch {
  std::string input;
  std::function<void()> before_exec;
  bool close_output = false;
};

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
    close(out[0]);
    close(out[1]);
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (launch.before_exec) launch.before_exec();
    execl(RAVO_BINARY, "ravo", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  std::string_view rest = launch.input;
  while (!rest.empty()) {
    ssize_t n = write(in[1], rest.data(), rest.size());
    if (n <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  close(in[1]);
  Outcome outcome;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) outcome.output.append(buffer, n);
  close(out[0]);
  int status;
  waitpid(child, &status, 0);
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
      "V1.4 Revision Date 06Feb2004\r\n"
      " \r\n"
      "Obtain ILGRadio Data from http://www.ilgradio.com\r\n"
      "\r\n\r\n\r\n\r\n"
      " \r\n" +
      Prompt;
  return greeting;
}

// The line end after the reply, then the failure stop's line break and
// report line.
inline std::string Report(const std::string& message, const std::string& address) {
  return "\r\n\r\n" + message + " in module RAVO     at address " + address + "\r\n";
}

}  // namespace ravo::testing
