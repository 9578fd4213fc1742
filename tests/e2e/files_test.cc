// A run's files are its own: other names for them, other runs, a limit on
// the file size, and a standard input that holds both the reply and more.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <iostream>
#include <iterator>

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
// or a moment later.
TEST(PosixProgram, ReplyAndListInOnePipe) {
  SampleFolder folder;
  // Without the space before its first frequency, which the record gets
  // back by its alignment: a byte lost after the reply would show.
  const std::string list = folder.Get("ilgsteng.txt").substr(1);
  ASSERT_TRUE(list.starts_with("6075.0"));
  for (const char* reply :
       {"/dev/stdin\n", "/dev/stdin\r\n", "  /dev/stdin  \r\n", "/dev/stdin\r"}) {
    for (bool pause : {false, true}) {
      Launch launch;
      launch.input = std::string(reply) + (pause ? "" : list);
      if (pause) launch.input_after_pause = list;
      std::filesystem::remove(folder / "VUVORUZ.OUT");
      auto outcome = RunProgram(folder.path(), launch);
      EXPECT_EQ(outcome.status, 0) << reply << pause;
      EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << reply << pause;
    }
  }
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
// one write, before the program starts.
void PacketPipeAsInput(const std::vector<std::string>& packets) {
  int ends[2];
  if (!PacketPipe(ends)) _exit(126);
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
      EXPECT_EQ(outcome.status, 0) << name;
      EXPECT_EQ(folder.Get("after"), rest) << name;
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
