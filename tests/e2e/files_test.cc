// A run's files are its own: other names for them, other runs, a limit on
// the file size, and a standard input that holds both the reply and more.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>
#include <utility>

#include "support/load_file_rows.h"
#include "support/process.h"

// A filter of the system calls that a process and what it starts may make
// (Linux's seccomp), to refuse one as a sandbox does.
#ifdef RAVO_TEST_HAVE_SECCOMP
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#endif

namespace ravo::testing {
namespace {

const std::string Fixtures = RAVO_FIXTURES;

// Whether `done` comes true within `seconds`, asked every millisecond.
bool Within(int seconds, const std::function<bool()>& done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    usleep(1000);
  }
  return true;
}

// Two of the three names of a run for one file, by a symbolic or a hard
// link: the load file may be neither input, and then nothing is emptied;
// the station list may be PRESETS.TXT.
TEST(Program, NamesThatAreOneFile) {
  struct Case {
    const char* link;    // made as another name for `target`
    const char* target;  // a file of the sample folder
    bool hard;
    bool refused;
  } cases[] = {
      {"VUVORUZ.OUT", "PRESETS.TXT", false, true},   {"VUVORUZ.OUT", "PRESETS.TXT", true, true},
      {"PRESETS.TXT", "VUVORUZ.OUT", false, true},   {"VUVORUZ.OUT", "ilgsteng.txt", false, true},
      {"VUVORUZ.OUT", "ilgsteng.txt", true, true},   {"ilgsteng.txt", "VUVORUZ.OUT", true, true},
      {"ilgsteng.txt", "PRESETS.TXT", false, false}, {"ilgsteng.txt", "PRESETS.TXT", true, false},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    std::string name =
        std::string(c.link) + (c.hard ? " hard-linked to " : " linked to ") + c.target;
    // The target holds what the link's name holds in the sample.
    if (std::string(c.target) == "VUVORUZ.OUT") folder.Put(c.target, folder.Get(c.link));
    std::filesystem::remove(folder / c.link);
    if (c.hard) {
      std::filesystem::create_hard_link(folder / c.target, folder / c.link);
    } else {
      std::filesystem::create_symlink(c.target, folder / c.link);
    }
    const std::string list = folder.Get("ilgsteng.txt"), presets = folder.Get("PRESETS.TXT");
    auto outcome = RunProgram(folder.path(), "\r\n");
    if (c.refused) {
      EXPECT_EQ(outcome.output, Greeting() + Report("File already open", "3010:0008")) << name;
      EXPECT_EQ(outcome.status, 1) << name;
      EXPECT_EQ(folder.Get("ilgsteng.txt"), list) << name;
      EXPECT_EQ(folder.Get("PRESETS.TXT"), presets) << name;
    } else {
      // The presets are read as the list, which ends inside a record.
      EXPECT_EQ(outcome.output, Greeting() + Report("Input past end of file", "2010:0231")) << name;
      EXPECT_TRUE(folder.Get("VUVORUZ.OUT").starts_with("\"FREQ\"")) << name;
      EXPECT_EQ(folder.Get("PRESETS.TXT"), presets) << name;
    }
  }
}

// PRESETS.TXT a link to a load file that does not exist yet: once the load
// file is created, the preset file is that file, and the run is refused
// before it reads it.
TEST(Program, PresetFileThatBecomesTheLoadFile) {
  SampleFolder folder;
  std::filesystem::remove(folder / "PRESETS.TXT");
  std::filesystem::create_symlink("VUVORUZ.OUT", folder / "PRESETS.TXT");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("File already open", "2010:0453"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "");
}

// A run holds its load file until it closes it: a second run in the same
// folder is refused and empties nothing, and the first goes on to an exact
// load file. So is a run while any other program holds a lock on the file.
TEST(PosixProgram, LoadFileHeldByAnotherRun) {
  SampleFolder folder;
  const std::string list = folder.Get("ilgsteng.txt");
  ASSERT_EQ(mkfifo((folder / "slow.txt").c_str(), 0600), 0);
  auto first =
      std::async(std::launch::async, [&] { return RunProgram(folder.path(), "slow.txt\r\n"); });
  // Half the list, once the first run has opened it: until then an open
  // for writing that does not wait is refused.
  int fifo = -1;
  ASSERT_TRUE(Within(30, [&] {
    fifo = open((folder / "slow.txt").c_str(), O_WRONLY | O_NONBLOCK);
    return fifo >= 0;
  })) << "the first run did not open its list in 30 s";
  fcntl(fifo, F_SETFL, 0);
  ASSERT_EQ(write(fifo, list.data(), list.size() / 2), static_cast<ssize_t>(list.size() / 2));
  // The first run holds its load file once bytes of it are on disk, since
  // it locks the file before it empties it. Only the size is looked at: to
  // try the lock is to take it for a moment, and a first run locking the
  // file at that moment would be refused.
  bool written = Within(30, [&] {
    struct stat info;
    return stat((folder / "VUVORUZ.OUT").c_str(), &info) == 0 && info.st_size > 0;
  });
  // Closed, the list ends the first run, which the test waits for.
  if (!written) close(fifo);
  ASSERT_TRUE(written) << "the first run wrote nothing to its load file in 30 s";
  std::string before = folder.Get("VUVORUZ.OUT");
  auto second = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(second.output, Greeting() + Report("Permission denied", "3010:0012"));
  EXPECT_EQ(second.status, 1);
  EXPECT_TRUE(folder.Get("VUVORUZ.OUT").starts_with(before));
  EXPECT_LT(folder.Get("VUVORUZ.OUT").size(), ReadFile(Fixtures + "/sample.out").size());
  // The rest of the list: the first run ends as if alone.
  ASSERT_EQ(write(fifo, list.data() + list.size() / 2, list.size() - list.size() / 2),
            static_cast<ssize_t>(list.size() - list.size() / 2));
  close(fifo);
  auto outcome = first.get();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));

  // Locked by another program, as flock(1) locks it.
  folder.Put("VUVORUZ.OUT", "old content");
  int fd = open((folder / "VUVORUZ.OUT").c_str(), O_RDONLY);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  auto locked = RunProgram(folder.path(), "\r\n");
  close(fd);
  EXPECT_EQ(locked.output, Greeting() + Report("Permission denied", "3010:0012"));
  EXPECT_EQ(locked.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
}

// The load file's name given, over and over while runs go on, to another
// name of the station list, of PRESETS.TXT, and of a spare file: whenever
// the name changes, no run empties an input, and a run that ends well has
// written the one file that is neither. What a run meets depends on when
// the name changes; only what no timing may change is asserted.
TEST(PosixProgram, LoadFileRenamedDuringRuns) {
  SampleFolder folder;
  const std::string list = folder.Get("ilgsteng.txt"), presets = folder.Get("PRESETS.TXT");
  const std::string whole = ReadFile(Fixtures + "/sample.out");
  folder.Put("spare", "");
  // The names, made before the renaming process starts: it only makes
  // system calls. From the spare file the name goes to either input.
  const std::string spare = (folder / "spare").string();
  const std::string targets[] = {spare, (folder / "ilgsteng.txt").string(), spare,
                                 (folder / "PRESETS.TXT").string()};
  const std::string next = (folder / "next").string(), load = (folder / "VUVORUZ.OUT").string();
  ASSERT_EQ(link(spare.c_str(), load.c_str()), 0);
  // VUVORUZ.OUT always names one of the three: each is linked under
  // another name, which then replaces it. The renaming ends with the test,
  // also when the test is killed.
  const pid_t test = getpid();
  pid_t renamer = fork();
  ASSERT_GE(renamer, 0);
  if (renamer == 0) {
    for (int i = 1; getppid() == test; i = (i + 1) % 4) {
      unlink(next.c_str());
      if (link(targets[i].c_str(), next.c_str()) == 0) rename(next.c_str(), load.c_str());
    }
    _exit(0);
  }
  struct Stop {
    pid_t pid;
    ~Stop() {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } stop{renamer};

  const std::string refused_as_list = Greeting() + Report("File already open", "3010:0008");
  const std::string refused_as_presets = Greeting() + Report("File already open", "2010:0453");
  const int runs = 1000;
  int converted = 0, list_refused = 0, presets_refused = 0, other = 0;
  int list_changed = 0, presets_changed = 0, other_load_file = 0;
  std::string first_other;
  for (int run = 0; run < runs; ++run) {
    folder.Put("spare", "");
    auto outcome = RunProgram(folder.path(), "\r\n");
    if (folder.Get("ilgsteng.txt") != list) {
      ++list_changed;
      folder.Put("ilgsteng.txt", list);
    }
    if (folder.Get("PRESETS.TXT") != presets) {
      ++presets_changed;
      folder.Put("PRESETS.TXT", presets);
    }
    if (outcome.status == 0 && outcome.output == Greeting() + "\r\n") {
      ++converted;
      if (folder.Get("spare") != whole) ++other_load_file;
    } else if (outcome.status == 1 && outcome.output == refused_as_list) {
      ++list_refused;
    } else if (outcome.status == 1 && outcome.output == refused_as_presets) {
      ++presets_refused;
    } else if (++other == 1) {
      first_other = std::to_string(outcome.status) + ": " + outcome.output;
    }
  }
  std::cout << runs << " runs: " << converted << " converted, " << list_refused
            << " refused at 3010:0008, " << presets_refused << " refused at 2010:0453, " << other
            << " other; the list changed by " << list_changed << ", PRESETS.TXT by "
            << presets_changed << "; " << other_load_file << " converted into another file\n";
  EXPECT_EQ(list_changed, 0);
  EXPECT_EQ(presets_changed, 0);
  EXPECT_EQ(other_load_file, 0);
  EXPECT_EQ(other, 0) << first_other;
}

// The process of the program under test that works in `folder`, once one
// does within `seconds`; -1 if none. Linux tells each process's folder and
// program in /proc.
pid_t ProgramIn(const fs::path& folder, int seconds) {
  const fs::path program = fs::canonical(Program()), where = fs::canonical(folder);
  pid_t found = -1;
  Within(seconds, [&] {
    for (const auto& process : fs::directory_iterator("/proc")) {
      std::error_code error;
      if (fs::read_symlink(process.path() / "cwd", error) == where &&
          fs::read_symlink(process.path() / "exe", error) == program) {
        found = std::atoi(process.path().filename().c_str());
        return true;
      }
    }
    return false;
  });
  return found;
}

// The state letter of process `pid` and the number of the system call it
// is in, as /proc shows them.
std::pair<char, long> StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string number, name, state = "?";
  stat >> number >> name >> state;
  long call = -1;
  std::ifstream("/proc/" + std::to_string(pid) + "/syscall") >> call;
  return {state[0], call};
}

// Whether strace can run a program here and stop it at a system call.
bool StraceWorks() {
  return std::system("strace -o /dev/null -e inject=getpid:signal=SIGCONT true >/dev/null 2>&1") ==
         0;
}

// PRESETS.TXT given to the load file, by a link flipped or by a hard link
// renamed over it, while the run is stopped at the emptying of the load
// file (strace stops it at the call that cuts the file, under either of
// its names): the preset file was opened before, so the change of its
// name is not seen, and the run converts with its presets.
TEST(PosixProgram, PresetFileRenamedWhileTheLoadFileIsEmptied) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  if (!StraceWorks()) GTEST_SKIP() << "strace cannot trace a program here";
  for (bool hard : {false, true}) {
    SampleFolder folder;
    folder.Put("real.txt", folder.Get("PRESETS.TXT"));
    std::filesystem::remove(folder / "PRESETS.TXT");
    std::filesystem::create_symlink("real.txt", folder / "PRESETS.TXT");
    folder.Put("VUVORUZ.OUT", "old content");
    Launch launch;
    launch.input = "\r\n";
    // A program built with the leak checker cannot check under a tracer.
    launch.before_exec = [] {
      const char* options = std::getenv("ASAN_OPTIONS");
      std::string more = options && *options ? std::string(options) + ":" : "";
      setenv("ASAN_OPTIONS", (more + "detect_leaks=0").c_str(), 1);
    };
    launch.program = "/usr/bin/env";
    launch.arguments = {"strace", "-o", "/dev/null", "-e", "inject=/^ftruncate:signal=SIGSTOP",
                        Program()};
    auto run = std::async(std::launch::async, [&] { return RunProgram(folder.path(), launch); });
    pid_t pid = ProgramIn(folder.path(), 30);
    ASSERT_GT(pid, 0) << "the program did not start in 30 s";
    ASSERT_TRUE(Within(30, [&] {
      auto [state, call] = StateOf(pid);
#ifdef SYS_ftruncate64
      if (call == SYS_ftruncate64) call = SYS_ftruncate;
#endif
      return (state == 't' || state == 'T') && call == SYS_ftruncate;
    })) << "the program did not stop at the emptying in 30 s";
    if (hard) {
      std::filesystem::create_hard_link(folder / "VUVORUZ.OUT", folder / "next");
      std::filesystem::rename(folder / "next", folder / "PRESETS.TXT");
    } else {
      std::filesystem::remove(folder / "PRESETS.TXT");
      std::filesystem::create_symlink("VUVORUZ.OUT", folder / "PRESETS.TXT");
    }
    kill(pid, SIGCONT);
    auto outcome = run.get();
    EXPECT_EQ(outcome.output, Greeting() + "\r\n") << hard;
    EXPECT_EQ(outcome.status, 0) << hard;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << hard;
  }
}

// A FIFO named PRESETS.TXT is opened before the load file is emptied: while
// no program writes to it the run waits, the load file as it was; then the
// run reads the presets that come.
TEST(PosixProgram, PresetFileAFifoWithoutAWriter) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  SampleFolder folder;
  const std::string presets = folder.Get("PRESETS.TXT");
  std::filesystem::remove(folder / "PRESETS.TXT");
  ASSERT_EQ(mkfifo((folder / "PRESETS.TXT").c_str(), 0600), 0);
  folder.Put("VUVORUZ.OUT", "old content");
  auto run = std::async(std::launch::async, [&] { return RunProgram(folder.path(), "\r\n"); });
  pid_t pid = ProgramIn(folder.path(), 30);
  ASSERT_GT(pid, 0) << "the program did not start in 30 s";
  // The one open that waits is that of the FIFO.
  bool waits = Within(30, [&] {
    auto [state, call] = StateOf(pid);
#ifdef SYS_open
    if (call == SYS_open) call = SYS_openat;
#endif
    return state == 'S' && call == SYS_openat;
  });
  EXPECT_TRUE(waits) << "the program did not wait to open PRESETS.TXT in 30 s";
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
  int fifo = open((folder / "PRESETS.TXT").c_str(), O_WRONLY);
  ASSERT_GE(fifo, 0);
  ASSERT_EQ(write(fifo, presets.data(), presets.size()), static_cast<ssize_t>(presets.size()));
  close(fifo);
  auto outcome = run.get();
  EXPECT_EQ(outcome.output, Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

// A program that holds VUVORUZ.OUT locked, by any of the locks of the
// system, stops a run before it empties the file; a program that merely
// has the file open does not. The Windows program sees the record locks,
// which wine holds its own locks by, and not flock.
TEST(Program, LoadFileLockedByAnotherProgram) {
  enum class Lock { None, Flock, RecordWrite, RecordRead, RecordPart, Lockf, OpenFile };
  for (Lock lock : {Lock::None, Lock::Flock, Lock::RecordWrite, Lock::RecordRead, Lock::RecordPart,
                    Lock::Lockf, Lock::OpenFile}) {
    if (lock == Lock::Flock && std::getenv("RAVO_PROGRAM_WINDOWS")) continue;
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    const bool reads = lock == Lock::RecordRead || lock == Lock::None;
    int fd = open((folder / "VUVORUZ.OUT").c_str(), reads ? O_RDONLY : O_RDWR);
    ASSERT_GE(fd, 0);
    struct flock range {};
    range.l_type = reads ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    if (lock == Lock::RecordPart) {
      range.l_start = 4;
      range.l_len = 3;
    }
    int locked = 0;
    switch (lock) {
      case Lock::None: break;
      case Lock::Flock: locked = flock(fd, LOCK_EX); break;
      case Lock::RecordWrite:
      case Lock::RecordRead:
      case Lock::RecordPart: locked = fcntl(fd, F_SETLK, &range); break;
      case Lock::Lockf: locked = lockf(fd, F_TLOCK, 0); break;
      case Lock::OpenFile: locked = fcntl(fd, F_OFD_SETLK, &range); break;
    }
    const std::string name = std::to_string(static_cast<int>(lock));
    ASSERT_EQ(locked, 0) << name;
    auto outcome = RunProgram(folder.path(), "\r\n");
    close(fd);
    if (lock == Lock::None) {
      EXPECT_EQ(outcome.output, Greeting() + "\r\n") << name;
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
    } else {
      EXPECT_EQ(outcome.output, Greeting() + Report("Permission denied", "3010:0012")) << name;
      EXPECT_EQ(outcome.status, 1) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << name;
    }
  }
}

// VUVORUZ.OUT a link to a missing PRESETS.TXT, or to the missing file that
// PRESETS.TXT links to: the run would create the preset file as its load
// file. It stops as a run without PRESETS.TXT does, and makes no file.
TEST(PosixProgram, LoadFileALinkToAMissingPresetFile) {
  for (const char* target : {"PRESETS.TXT", "gone.txt"}) {
    SampleFolder folder;
    std::filesystem::remove(folder / "PRESETS.TXT");
    std::filesystem::create_symlink(target, folder / "VUVORUZ.OUT");
    if (std::string(target) != "PRESETS.TXT")
      std::filesystem::create_symlink(target, folder / "PRESETS.TXT");
    auto outcome = RunProgram(folder.path(), "\r\n");
    EXPECT_EQ(outcome.output, Greeting() + Report("File not found", "2010:0013")) << target;
    EXPECT_EQ(outcome.status, 1) << target;
    EXPECT_FALSE(std::filesystem::exists(folder / target)) << target;
  }
}

// A list, or a PRESETS.TXT, that is a pipe the program itself writes (its
// standard output or error, or another descriptor it was given open for
// writing) would never end: it is refused before anything is emptied. A
// run that waits for ever is ended by the alarm, which the test reports.
TEST(PosixProgram, InputThatIsTheProgramsOwnOutput) {
  struct Case {
    std::string reply;
    const char* presets_link;  // PRESETS.TXT made a link to it
    std::function<void()> descriptors;
    const char* refusal;
  } cases[] = {
      {"/dev/stdout\r\n", nullptr, nullptr, "2010:0561"},
      {"/dev/stderr\r\n", nullptr, [] { dup2(1, 2); }, "2010:0561"},
      {"/dev/fd/7\r\n", nullptr,
       [] {
         int ends[2];
         if (pipe(ends) != 0) _exit(126);
         dup2(ends[1], 7);
         close(ends[0]);
         close(ends[1]);
       },
       "2010:0561"},
      {"\r\n", "/dev/stdout", nullptr, "2010:0563"},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    if (c.presets_link) {
      std::filesystem::remove(folder / "PRESETS.TXT");
      std::filesystem::create_symlink(c.presets_link, folder / "PRESETS.TXT");
    }
    Launch launch;
    launch.input = c.reply;
    launch.before_exec = [descriptors = c.descriptors] {
      alarm(20);
      if (descriptors) descriptors();
    };
    auto outcome = RunProgram(folder.path(), launch);
    const std::string name = c.reply + (c.presets_link ? c.presets_link : "");
    EXPECT_EQ(outcome.signal, 0) << name;
    EXPECT_EQ(outcome.output, Greeting() + Report("File already open", c.refusal)) << name;
    EXPECT_EQ(outcome.status, 1) << name;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << name;
  }
}

// Standard input a file that holds the reply and then the list, the list
// named /dev/stdin: the list goes on where the reply ended, as it does
// from a pipe, whichever line end the reply has.
TEST(PosixProgram, ReplyAndListInTheFileOfStandardInput) {
  SampleFolder folder;
  // Without the space before its first frequency, which the record gets
  // back by its alignment: a byte lost after the reply would show.
  const std::string list = folder.Get("ilgsteng.txt").substr(1);
  for (const char* reply :
       {"/dev/stdin\r\n", "/dev/stdin\n", "/dev/stdin\r", "a,b\r\n/dev/stdin\r\n"}) {
    folder.Put("input", reply + list);
    std::string input = (folder / "input").string();
    Launch launch;
    launch.before_exec = [input] { dup2(open(input.c_str(), O_RDONLY), 0); };
    std::filesystem::remove(folder / "VUVORUZ.OUT");
    auto outcome = RunProgram(folder.path(), launch);
    const bool redo = std::string(reply).starts_with("a,b");
    EXPECT_EQ(outcome.output,
              Greeting() + "\r\n" + (redo ? "Redo from start\r\n" + Prompt + "\r\n" : ""))
        << reply;
    EXPECT_EQ(outcome.status, 0) << reply;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << reply;
  }
}

// A limit on the size of the files a process writes stops the run as a
// full disk does, the load file an exact beginning of the whole.
TEST(PosixProgram, FileSizeLimit) {
  const std::string whole = ReadFile(Fixtures + "/sample.out");
  for (rlim_t kilobytes : {0, 1, 4, 10}) {
    SampleFolder folder;
    auto outcome = RunProgram(folder.path(), Launch{"\r\n", [kilobytes] {
                                                      struct rlimit limit {
                                                        kilobytes * 1024, kilobytes * 1024
                                                      };
                                                      setrlimit(RLIMIT_FSIZE, &limit);
                                                    }});
    std::string written = folder.Get("VUVORUZ.OUT");
    EXPECT_EQ(outcome.signal, 0) << kilobytes;
    EXPECT_EQ(outcome.output, Greeting() + Report("Disk full", "3010:01C4")) << kilobytes;
    EXPECT_EQ(outcome.status, 1) << kilobytes;
    EXPECT_EQ(written.size(), kilobytes * 1024) << kilobytes;
    EXPECT_EQ(written, whole.substr(0, written.size())) << kilobytes;
  }
}

// The reply and the station list in one pipe, the list named /dev/stdin:
// the reply takes nothing past its line end, whether the list comes at once
// or a moment later. An LF that comes after the reply's CR, once the reply
// is read, is the rest of its line end, and no line of the list.
TEST(PosixProgram, ReplyAndListInOnePipe) {
  SampleFolder folder;
  // Without the space before its first frequency, which the record gets
  // back by its alignment: a byte lost after the reply would show.
  const std::string list = folder.Get("ilgsteng.txt").substr(1);
  ASSERT_TRUE(list.starts_with("6075.0"));
  struct Case {
    std::string reply, later;  // `later` comes with the list
  } cases[] = {
      {"/dev/stdin\n", ""}, {"/dev/stdin\r\n", ""}, {"  /dev/stdin  \r\n", ""},
      {"/dev/stdin\r", ""}, {"/dev/stdin\r", "\n"},
  };
  for (const auto& c : cases) {
    for (bool pause : {false, true}) {
      if (!c.later.empty() && !pause) continue;
      Launch launch;
      launch.input = c.reply + (pause ? "" : list);
      if (pause) launch.input_after_pause = c.later + list;
      std::filesystem::remove(folder / "VUVORUZ.OUT");
      auto outcome = RunProgram(folder.path(), launch);
      std::string name = c.reply + c.later + (pause ? ", the list later" : "");
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
    }
  }
  // An empty list after a CR LF: the LF is no line of it.
  auto outcome = RunProgram(folder.path(), "/dev/stdin\r\n");
  EXPECT_EQ(outcome.output, Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out").substr(0, HeaderBytes));
}

// Makes a pipe in packet mode (Linux: pipe2 with O_DIRECT, where a read
// takes at most one write); false where the system has none.
bool PacketPipe(int ends[2]) {
#if defined(RAVO_TEST_HAVE_PIPE2) && defined(O_DIRECT)
  return pipe2(ends, O_DIRECT) == 0;
#else
  (void)ends;
  return false;
#endif
}

// Whether this system makes pipes in packet mode.
bool PacketPipes() {
  int ends[2];
  if (!PacketPipe(ends)) return false;
  close(ends[0]);
  close(ends[1]);
  return true;
}

// Why a test of a pipe in packet mode is skipped.
const char* const NoPacketPipes = "this system has no pipes in packet mode (pipe2 with O_DIRECT)";

// Standard input a pipe in packet mode, holding `packets`, each written in
// one write, before the program starts. Each packet takes a page of the
// pipe: the pipe is made room for 256 where the system lets it.
void PacketPipeAsInput(const std::vector<std::string>& packets) {
  int ends[2];
  if (!PacketPipe(ends)) _exit(126);
#ifdef F_SETPIPE_SZ
  if (packets.size() > 16 && fcntl(ends[1], F_SETPIPE_SZ, 256 * 4096) < 0) _exit(126);
#endif
  for (const auto& packet : packets)
    if (write(ends[1], packet.data(), packet.size()) != static_cast<ssize_t>(packet.size()))
      _exit(126);
  close(ends[1]);
  dup2(ends[0], 0);
}

// Makes vmsplice fail with EPERM for the rest of the process and what it
// starts, as a sandbox that refuses the call does: where the system has
// both the call and a filter of calls.
#if defined(RAVO_TEST_HAVE_SECCOMP) && defined(__NR_vmsplice)
constexpr bool CanRefuseVmsplice = true;
void RefuseVmsplice() {
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_vmsplice, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program {
    static_cast<unsigned short>(std::size(filter)), filter
  };
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
    _exit(125);
}
#else
constexpr bool CanRefuseVmsplice = false;
void RefuseVmsplice() { _exit(125); }
#endif

// A reply read from a file, a pipe, a pipe in packet mode or a socket
// leaves the rest of its input to whatever reads standard input after the
// program, whichever line end it has: after a lone CR the next byte is
// looked at, and left. So does a pipe where the system refuses vmsplice.
// Where this system has no pipe in packet mode or cannot refuse vmsplice,
// the others are tried and the test then says which it left out.
TEST(PosixProgram, ReplyLeavesTheRestOfItsInput) {
  SampleFolder folder;
  enum class Transport { File, Pipe, Socket, PacketPipe, PipeWithoutVmsplice };
  const bool packet_pipes = PacketPipes();
  for (Transport transport : {Transport::File, Transport::Pipe, Transport::Socket,
                              Transport::PacketPipe, Transport::PipeWithoutVmsplice}) {
    for (std::string line_end : {"\n", "\r\n", "\r"}) {
      const std::string rest = std::string(1000, 'r') + "\n";
      const std::string bytes = line_end + rest;
      folder.Put("input", bytes);
      std::string input = (folder / "input").string();
      Launch launch;
      if (transport == Transport::Pipe || transport == Transport::PipeWithoutVmsplice)
        launch.input = bytes;
      // An emulator filters no system call of the program it runs.
      if (transport == Transport::PipeWithoutVmsplice && ProgramIsEmulated()) continue;
#ifdef RAVO_POSIX_PORTABLE
      // Without vmsplice a read takes a pipe's packet whole.
      if (transport == Transport::PacketPipe) continue;
#endif
      if (transport == Transport::PipeWithoutVmsplice && !CanRefuseVmsplice) continue;
      if (transport == Transport::PacketPipe && !packet_pipes) continue;
      if (transport == Transport::PipeWithoutVmsplice) launch.before_exec = RefuseVmsplice;
      if (transport == Transport::File) {
        launch.before_exec = [input] { dup2(open(input.c_str(), O_RDONLY), 0); };
      }
      if (transport == Transport::Socket) {
        launch.before_exec = [bytes] {
          int ends[2];
          if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) _exit(126);
          // The whole input is there before the program starts.
          if (write(ends[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            _exit(126);
          shutdown(ends[1], SHUT_WR);
          dup2(ends[0], 0);
        };
      }
      if (transport == Transport::PacketPipe) {
        launch.before_exec = [bytes] { PacketPipeAsInput({bytes}); };
      }
      launch.program = "/bin/sh";
      launch.arguments = {"-c", "\"$0\" >/dev/null; cat >after", Program()};
      auto outcome = RunProgram(folder.path(), launch);
      std::string name = std::to_string(static_cast<int>(transport)) + " " +
                         std::to_string(line_end.size()) + (line_end == "\r" ? " CR" : "");
      std::string left = rest;
#ifdef RAVO_POSIX_PORTABLE
      // Without a look into a pipe the byte after a CR is not taken: the LF
      // of a CR LF stays for the next reader, who is the station list when
      // it is standard input (it drops it), or here the next program.
      const bool pipe = transport == Transport::Pipe || transport == Transport::PipeWithoutVmsplice;
      if (pipe && line_end == "\r\n") left = "\n" + rest;
#endif
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_EQ(folder.Get("after"), left) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
    }
  }
  std::string left_out;
  if (!packet_pipes) left_out += std::string(NoPacketPipes) + "; ";
  if (!CanRefuseVmsplice)
    left_out += "this system cannot refuse vmsplice to a process (no seccomp filter); ";
  if (!left_out.empty()) GTEST_SKIP() << left_out << "the other inputs passed";
}

// A reply written in one write to a pipe in packet mode is read whole, and
// so is the next one after "Redo from start", the two in one packet or in
// two.
TEST(PosixProgram, ReplyFromAPacketPipe) {
#ifdef RAVO_POSIX_PORTABLE
  GTEST_SKIP() << "without vmsplice a read takes a pipe's packet whole";
#endif
  if (!PacketPipes()) GTEST_SKIP() << NoPacketPipes;
  struct Case {
    std::vector<std::string> packets;
    bool redo;
  } cases[] = {
      {{"list.txt\r\n"}, false},       {{"list.txt\r"}, false},
      {{"  list.txt  \n"}, false},     {{"list.txt", "\r\n"}, false},
      {{"a,b\r\nlist.txt\r\n"}, true}, {{"a,b\r", "\nlist.txt\r\n"}, true},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put("list.txt", folder.Get("ilgsteng.txt"));
    folder.Put("ilgsteng.txt", "");
    Launch launch;
    launch.before_exec = [packets = c.packets] { PacketPipeAsInput(packets); };
    auto outcome = RunProgram(folder.path(), launch);
    std::string name = c.packets[0] + (c.packets.size() > 1 ? " +" : "");
    EXPECT_EQ(outcome.output,
              Greeting() + "\r\n" + (c.redo ? "Redo from start\r\n" + Prompt + "\r\n" : ""))
        << name;
    EXPECT_EQ(outcome.status, 0) << name;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
  }
}

// Standard input in packets of `size` bytes: the reply in a packet of its
// own, then `file`.
std::vector<std::string> InPackets(const std::string& reply, const std::string& file,
                                   std::size_t size) {
  std::vector<std::string> packets = {reply};
  for (std::size_t at = 0; at < file.size(); at += size) packets.push_back(file.substr(at, size));
  return packets;
}

// The station list, or PRESETS.TXT, read from a pipe in packet mode, as
// /dev/stdin after the reply: a block takes only its own bytes, and the
// rest of its packet stays in the pipe for the next, whatever the size of
// the packets.
TEST(PosixProgram, InputFileFromAPacketPipe) {
#ifdef RAVO_POSIX_PORTABLE
  GTEST_SKIP() << "without vmsplice a read takes a pipe's packet whole";
#endif
  if (!PacketPipes()) GTEST_SKIP() << NoPacketPipes;
  for (bool presets : {false, true}) {
    for (std::size_t size : {100, 1000, 1024, 4096}) {
      SampleFolder folder;
      const std::string file = folder.Get(presets ? "PRESETS.TXT" : "ilgsteng.txt");
      std::filesystem::remove(folder / "PRESETS.TXT");
      if (presets) std::filesystem::create_symlink("/dev/stdin", folder / "PRESETS.TXT");
      if (!presets) folder.Put("PRESETS.TXT", ReadFile(RAVO_EXAMPLES "/PRESETS.TXT"));
      Launch launch;
      auto packets = InPackets(presets ? "\r\n" : "/dev/stdin\r\n", file, size);
      launch.before_exec = [packets] { PacketPipeAsInput(packets); };
      auto outcome = RunProgram(folder.path(), launch);
      std::string name = std::string(presets ? "presets" : "list") + " in " + std::to_string(size) +
                         "-byte packets";
      EXPECT_EQ(outcome.output, Greeting() + "\r\n") << name;
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
    }
  }
}

// Where the system refuses vmsplice, a read from a pipe takes its whole
// packet: one that drops the rest of a packet stops the run, which does
// not go on without those bytes. The list read so is "Path/File access
// error" at its read, the reply at the reply.
TEST(PosixProgram, PacketCutShortStopsTheRun) {
  if (ProgramIsEmulated()) GTEST_SKIP() << "an emulator filters no system call of the program";
  if (!PacketPipes()) GTEST_SKIP() << NoPacketPipes;
  if (!CanRefuseVmsplice)
    GTEST_SKIP() << "this system cannot refuse vmsplice to a process (no seccomp filter)";
  for (bool reply_in_packet : {false, true}) {
    SampleFolder folder;
    const std::string list = folder.Get("ilgsteng.txt");
    folder.Put("VUVORUZ.OUT", "old content");
    folder.Put("reply", "/dev/fd/5\r\n");
    const std::string reply = (folder / "reply").string();
    Launch launch;
    launch.before_exec = [&] {
      if (reply_in_packet) {
        PacketPipeAsInput(InPackets("/dev/stdin\r\n", list, 1024));
      } else {
        // The reply from a file, the list from the pipe as descriptor 5.
        PacketPipeAsInput(InPackets("", list, 1024));
        dup2(0, 5);
        dup2(open(reply.c_str(), O_RDONLY), 0);
      }
      RefuseVmsplice();
    };
    auto outcome = RunProgram(folder.path(), launch);
    if (reply_in_packet) {
      // No line end was read: only the failure's line break comes first.
      EXPECT_EQ(
          outcome.output,
          Greeting() + "\r\nPath/File access error in module RAVO     at address 1010:0040\r\n");
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
    } else {
      EXPECT_EQ(outcome.output, Greeting() + Report("Path/File access error", "2010:0121"));
    }
    EXPECT_EQ(outcome.status, 1) << reply_in_packet;
  }
}

// Standard input a socket that gives its bytes in records (SOCK_SEQPACKET,
// or SOCK_DGRAM, which has no end but an empty record), holding `records`,
// before the program starts.
void RecordSocketAsInput(const std::vector<std::string>& records, int type = SOCK_SEQPACKET) {
  int ends[2];
  if (socketpair(AF_UNIX, type, 0, ends) != 0) _exit(126);
  for (const auto& record : records)
    if (send(ends[1], record.data(), record.size(), 0) != static_cast<ssize_t>(record.size()))
      _exit(126);
  if (type == SOCK_SEQPACKET) shutdown(ends[1], SHUT_WR);
  dup2(ends[0], 0);
}

// A reply from a socket that gives its bytes in records, where a read takes
// a whole record: the reply's record is read whole, what follows its line
// end in it is the next reply's after "Redo from start", and the records
// after it stay for whatever reads standard input after the program. A
// record that holds more than the reply, which the socket cannot keep,
// stops the run before anything is touched.
TEST(PosixProgram, ReplyFromARecordSocket) {
  struct Case {
    std::vector<std::string> records;
    std::string after;  // what the next reader gets
    bool redo = false;
    bool lost = false;
  } cases[] = {
      {{"list.txt\r\n"}, ""},
      {{"list.txt\n"}, ""},
      {{"list.txt\r", "\n"}, ""},
      {{"list.txt\r", "rest\n"}, "rest\n"},
      {{"list.txt\r\n", "rest\n"}, "rest\n"},
      {{"a,b\r\nlist.txt\r\n"}, "", true},
      {{"a,b\r", "\nlist.txt\r\n"}, "", true},
      {{"list.txt\r\nrest\n"}, "", false, true},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put("list.txt", folder.Get("ilgsteng.txt"));
    folder.Put("ilgsteng.txt", "");
    folder.Put("VUVORUZ.OUT", "old content");
    Launch launch;
    launch.before_exec = [records = c.records] { RecordSocketAsInput(records); };
    launch.program = "/bin/sh";
    launch.arguments = {"-c", "\"$0\"; status=$?; cat >after; exit $status", Program()};
    auto outcome = RunProgram(folder.path(), launch);
    std::string name = c.records[0] + (c.records.size() > 1 ? " + " + c.records[1] : "");
    if (c.lost) {
      EXPECT_EQ(outcome.output, Greeting() + Report("Path/File access error", "1010:0040")) << name;
      EXPECT_EQ(outcome.status, 1) << name;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << name;
      continue;
    }
    EXPECT_EQ(outcome.output,
              Greeting() + "\r\n" + (c.redo ? "Redo from start\r\n" + Prompt + "\r\n" : ""))
        << name;
    EXPECT_EQ(outcome.status, 0) << name;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << name;
    EXPECT_EQ(folder.Get("after"), c.after) << name;
  }
}

// An empty record ends a record socket's input: a reply that has no line
// end by then is "Input past end of file", and the records after the empty
// one are not read. A datagram socket has no end but that record, so a read
// past it would wait for ever; the alarm ends such a run, which the test
// reports.
TEST(PosixProgram, EmptyRecordEndsTheReply) {
  for (int type : {SOCK_SEQPACKET, SOCK_DGRAM}) {
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    Launch launch;
    launch.before_exec = [type] {
      alarm(20);
      RecordSocketAsInput({"ilgsteng.txt", "", "rest\n"}, type);
    };
    if (type == SOCK_SEQPACKET) {
      launch.program = "/bin/sh";
      launch.arguments = {"-c", "\"$0\"; status=$?; cat >after; exit $status", Program()};
    }
    auto outcome = RunProgram(folder.path(), launch);
    EXPECT_EQ(outcome.signal, 0) << type;
    EXPECT_EQ(outcome.output,
              Greeting() + "\r\nInput past end of file in module RAVO     at address 1010:0040\r\n")
        << type;
    EXPECT_EQ(outcome.status, 1) << type;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << type;
    if (type == SOCK_SEQPACKET) {
      EXPECT_EQ(folder.Get("after"), "rest\n");
    }
  }
}

// Once the reply is read the console holds no descriptor of its own: six
// descriptors are enough for a run after a CR LF as after an LF, and no
// reply names a descriptor of the program's own. A run that waits on a
// descriptor of its own is ended by the alarm, which the test reports.
TEST(PosixProgram, ReplyHoldsNoDescriptorOfItsOwn) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  struct Case {
    std::string reply;
    rlim_t descriptors;  // the limit, or 0 for none
    bool converts;
  } cases[] = {
      {"\n", 6, true},
      {"\r\n", 6, true},
      {"\r", 6, true},
      {"/proc/self/fd/3\r\n", 0, false},
      {"/proc/self/fd/4\r\n", 0, false},
      {"/proc/self/fd/3\r", 0, false},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    Launch launch;
    launch.input = c.reply;
    launch.before_exec = [limit = c.descriptors] {
      alarm(20);
      if (limit == 0) return;
      struct rlimit descriptors {
        limit, limit
      };
      setrlimit(RLIMIT_NOFILE, &descriptors);
    };
    auto outcome = RunProgram(folder.path(), launch);
    EXPECT_EQ(outcome.signal, 0) << c.reply;
    if (c.converts) {
      EXPECT_EQ(outcome.output, Greeting() + "\r\n") << c.reply;
      EXPECT_EQ(outcome.status, 0) << c.reply;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << c.reply;
    } else {
      EXPECT_EQ(outcome.output, Greeting() + Report("File not found", "2010:0011")) << c.reply;
      EXPECT_EQ(outcome.status, 1) << c.reply;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << c.reply;
    }
  }
}

// A standard input that does not wait for bytes (O_NONBLOCK) is waited for
// all the same: the reply that comes once the program waits is read, its
// beginning before the wait or not.
TEST(PosixProgram, NonBlockingStandardInput) {
  struct Case {
    std::string before, when_waiting;
  } cases[] = {
      {"", "\r\n"},
      {"ilgst", "eng.txt\r\n"},
      {"a,b\r\n", "\r\n"},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    Launch launch;
    launch.input = c.before;
    launch.input_when_waiting = c.when_waiting;
    launch.before_exec = [] { fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK); };
    auto outcome = RunProgram(folder.path(), launch);
    const bool redo = c.before.starts_with("a,b");
    EXPECT_EQ(outcome.output,
              Greeting() + "\r\n" + (redo ? "Redo from start\r\n" + Prompt + "\r\n" : ""))
        << c.before;
    EXPECT_EQ(outcome.status, 0) << c.before;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << c.before;
  }
}

}  // namespace
}  // namespace ravo::testing
