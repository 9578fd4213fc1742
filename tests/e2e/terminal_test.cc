// The real program at a pseudo-terminal: the screen clearing, the edited
// reply, Ctrl-C, the key wait, and the terminal's modes on every way out.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>

#include "support/process.h"
#include "support/screen.h"

namespace ravo::testing {
namespace {

const std::string Fixtures = RAVO_FIXTURES;

// Clears rows 1 to 24 of the 25 and homes the cursor; the bottom row stays.
const std::string Clear = "\x1b[24;80H\x1b[1J\x1b[H";

TEST(Terminal, SuccessfulRun) {
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output, Clear + Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

TEST(Terminal, VersionLeavesTheScreenAsItIs) {
  SampleFolder folder;
  TerminalSession session(folder.path(), false, {"--version"});
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output, VersionShown("\r\n"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
}

// A refused option: its two lines on standard error, which is the
// terminal here; the screen is not cleared, the terminal's modes are as
// they were, nothing is asked.
TEST(Terminal, RefusedOptionLeavesTheScreenAsItIs) {
  SampleFolder folder;
  TerminalSession session(folder.path(), false, {"--hel"});
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output,
            "ravo: unrecognized option '--hel'\r\n"
            "Try 'ravo --help' for more information.\r\n");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

TEST(Terminal, EditingKeys) {
  struct Case {
    const char* name;
    std::string keys;
    std::string echo;   // what the terminal shows after the prompt
    std::string reply;  // the file name that results
  } cases[] = {
      {"typed", "ab\r", "ab\r\n", "ab"},
      {"backspace",
       "ax\x7f"
       "b\r",
       "ax\x1b[1D\x1b[Kb\r\n", "ab"},
      {"left, then insert", "b\x1b[Da\r", "b\x1b[1Dab\x1b[1D\x1b[1C\r\n", "ab"},
      {"home, end, delete", "xab\x1b[H\x1b[3~\x1b[F\r", "xab\x1b[3Dab\x1b[K\x1b[2D\x1b[2C\r\n",
       "ab"},
      {"tab to the next multiple of 8", "a\tb\r", "a       b\r\n", "a       b"},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put(c.reply, folder.Get("ilgsteng.txt"));
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.WaitFor(Prompt)) << c.name;
    session.Type(c.keys);
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.output, Clear + Greeting() + c.echo) << c.name;
    EXPECT_EQ(outcome.status, 0) << c.name;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << c.name;
  }
}

TEST(Terminal, RedoFromStart) {
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("a,b\r");
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output, Clear + Greeting() + "a,b\r\nRedo from start\r\n" + Prompt + "\r\n");
  EXPECT_EQ(outcome.status, 0);
}

// What a test says when it waited in vain for the program to read a key.
const char* const NotSeenReading = "the program was not seen waiting for a key within 10 s";

// Whether a system call is one that sleeps.
bool Sleeps(long call) {
#ifdef SYS_nanosleep
  if (call == SYS_nanosleep) return true;
#endif
#ifdef SYS_clock_nanosleep_time64  // 32-bit systems, with 64-bit time
  if (call == SYS_clock_nanosleep_time64) return true;
#endif
#ifdef SYS_clock_nanosleep
  if (call == SYS_clock_nanosleep) return true;
#endif
#ifdef SYS_restart_syscall
  if (call == SYS_restart_syscall) return true;
#endif
  return false;
}

TEST(Terminal, BellAtThe256thCharacterThenTheKeyWait) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type(std::string(256, 'x'));
  ASSERT_TRUE(session.WaitFor(std::string(24, 'x') + "\a"));
  // A key typed ahead, right behind the Enter, does not end the key wait.
  session.Type("\rk");
  ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
  // Nor does a key typed during the pause before it: the program is caught
  // in its pause and given a key there. A machine so busy that the pause
  // passes unseen leaves this part out.
  bool in_pause = false, reading = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!in_pause && !reading) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline)
        << "in 10 s the program was seen neither in its pause nor reading a key";
    ASSERT_TRUE(session.InspectStopped([&](long call) {
      in_pause = Sleeps(call);
      reading = call == SYS_read;
      if (in_pause) session.Type("k");
    })) << "the program ended before its key wait";
    // A moment between two looks, for the program to go on.
    usleep(1000);
  }
  if (!in_pause) std::cout << "the pause before the key wait passed unseen\n";
  EXPECT_TRUE(session.WaitUntilReading()) << NotSeenReading;
  session.Type("k");
  auto outcome = session.Finish();
  EXPECT_TRUE(
      outcome.output.ends_with("\r\n\r\nFile not found in module RAVO     at address 2010:0011\r\n"
                               "\r\nHit any key to return to system\r\n"))
      << outcome.output.substr(outcome.output.size() - 200);
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

TEST(Terminal, CtrlCWhileTheReplyIsTyped) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("ab\x1b[D\x03");
  ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
  EXPECT_TRUE(session.WaitUntilReading()) << NotSeenReading;
  session.Type("k");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output, Clear + Greeting() +
                                "ab\x1b[1D\x1b[1C*Break*\r\n"
                                "\r\nHit any key to return to system\r\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
}

TEST(Terminal, SignalsWhileTheReplyIsTypedRestoreTheTerminal) {
  std::vector<int> signals = {SIGTERM, SIGHUP,  SIGQUIT, SIGINT,      SIGUSR1,
                              SIGUSR2, SIGALRM, SIGPROF, SIGRTMIN + 1};
  // The last real-time signal too, which an emulator keeps for itself.
  if (!ProgramIsEmulated()) signals.push_back(SIGRTMAX);
  for (int signal_number : signals) {
    SampleFolder folder;
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.WaitFor(Prompt));
    session.Type("ab");
    ASSERT_TRUE(session.WaitFor("ab"));  // echoed: the terminal is in raw mode
    EXPECT_FALSE(SameModes(session.Modes(), session.modes_before));
    kill(session.pid, signal_number);
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.signal, signal_number);
    EXPECT_TRUE(SameModes(session.Modes(), session.modes_before)) << signal_number;
    EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
  }
}

// At the terminal the program holds no descriptor of its own: six are
// enough for a run, as through a pipe, and a reply that names the next
// descriptor after the standard ones finds none, and empties nothing.
TEST(Terminal, HoldsNoDescriptorOfItsOwn) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  {
    SampleFolder folder;
    TerminalSession session(folder.path(), {.before_exec = [] {
                              struct rlimit limit {
                                6, 6
                              };
                              setrlimit(RLIMIT_NOFILE, &limit);
                            }});
    ASSERT_TRUE(session.WaitFor(Prompt));
    session.Type("\r");
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.output, Clear + Greeting() + "\r\n");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
  }
  for (std::string reply : {"/proc/self/fd/3", "/proc/self/fd/4"}) {
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.WaitFor(Prompt)) << reply;
    session.Type(reply + "\r");
    EXPECT_TRUE(
        session.WaitFor("File not found in module RAVO     at address 2010:0011\r\n"
                        "\r\nHit any key to return to system"))
        << reply;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << reply;
    if (!SystemCallsVisible()) continue;
    ASSERT_TRUE(session.WaitUntilReading()) << NotSeenReading;
    session.Type("k");
    EXPECT_EQ(session.Finish().status, 1) << reply;
  }
}

// A stop at the question, as Ctrl-Z at a shell makes it, gives the
// terminal back as it was; going on puts raw mode back and draws the
// question and the reply so far again, so that Ctrl-C is still a key.
TEST(Terminal, StopAndGoOnAtTheQuestion) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  SampleFolder folder;
  TerminalSession session(folder.path(), {.as_job = true});
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("ab");
  ASSERT_TRUE(session.WaitFor("ab"));
  kill(session.pid, SIGTSTP);
  bool stopped = false;
  for (int i = 0; i < 1000 && !stopped; ++i) {
    stopped = session.Stopped();
    if (!stopped) usleep(10000);
  }
  ASSERT_TRUE(stopped);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  kill(session.pid, SIGCONT);
  ASSERT_TRUE(session.WaitFor("\r" + Prompt + "ab\x1b[K"));
  ASSERT_TRUE(session.WaitForRawMode());
  session.Type("\x03");
  ASSERT_TRUE(session.WaitFor("*Break*"));
  ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
  EXPECT_TRUE(session.WaitUntilReading()) << NotSeenReading;
  session.Type("k");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

bool WaitUntilStopped(const TerminalSession& session) {
  for (int i = 0; i < 1000; ++i) {
    if (session.Stopped()) return true;
    usleep(10000);
  }
  return false;
}

// The stops of a terminal at the question: SIGTTIN and SIGTTOU, as a
// program in the background meets them, and the stop key typed; each
// gives the terminal back as it was, and going on in the foreground puts
// raw mode and the question back. The quit key, typed, quits.
TEST(Terminal, EveryStopAtTheQuestionRestoresTheTerminal) {
  struct Case {
    const char* name;
    std::function<void(TerminalSession&)> stop;
  } cases[] = {
      {"SIGTTIN", [](TerminalSession& session) { kill(session.pid, SIGTTIN); }},
      {"SIGTTOU", [](TerminalSession& session) { kill(session.pid, SIGTTOU); }},
      {"Ctrl-Z", [](TerminalSession& session) { session.Type("\x1a"); }},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    TerminalSession session(folder.path(), {.as_job = true});
    ASSERT_TRUE(session.WaitFor(Prompt));
    session.Type("ab");
    ASSERT_TRUE(session.WaitFor("ab"));
    c.stop(session);
    ASSERT_TRUE(WaitUntilStopped(session)) << c.name;
    EXPECT_TRUE(SameModes(session.Modes(), session.modes_before)) << c.name;
    kill(session.pid, SIGCONT);
    ASSERT_TRUE(session.WaitFor("\r" + Prompt + "ab\x1b[K")) << c.name;
    ASSERT_TRUE(session.WaitForRawMode()) << c.name;
    session.Type("\x1c");
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.status, 128 + SIGQUIT) << c.name;
    EXPECT_TRUE(SameModes(session.Modes(), session.modes_before)) << c.name;
    EXPECT_FALSE(folder.Has("VUVORUZ.OUT")) << c.name;
  }
}

// A program that the shell puts in the background while it asks: the
// terminal stays raw only until the program reads it there, which stops it
// with the terminal restored; in the foreground again it asks on, and the
// key typed meanwhile is the reply's.
TEST(Terminal, QuestionInTheBackground) {
  SampleFolder folder;
  TerminalSession session(folder.path(), {.as_job = true});
  ASSERT_TRUE(session.WaitFor(Prompt));
  session.Type("ilgsteng.tx");
  ASSERT_TRUE(session.WaitFor("ilgsteng.tx"));
  session.Background();
  for (int i = 0; i < 1000 && session.ForegroundGroup() == session.pid; ++i) usleep(10000);
  ASSERT_NE(session.ForegroundGroup(), session.pid);
  session.Type("t");
  ASSERT_TRUE(WaitUntilStopped(session));
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  session.Foreground();
  ASSERT_TRUE(session.WaitFor("\r" + Prompt + "ilgsteng.tx\x1b[K"));
  ASSERT_TRUE(session.WaitForRawMode());
  session.Type("\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

// A stop of the terminal at the key wait restores the terminal too.
TEST(Terminal, StopAtTheKeyWaitRestoresTheTerminal) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  for (int signal_number : {SIGTTIN, SIGTTOU}) {
    SampleFolder folder;
    TerminalSession session(folder.path(), {.as_job = true});
    ASSERT_TRUE(session.WaitFor(Prompt));
    session.Type("missing\r");
    ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
    ASSERT_TRUE(session.WaitForRawMode());
    kill(session.pid, signal_number);
    ASSERT_TRUE(WaitUntilStopped(session)) << signal_number;
    EXPECT_TRUE(SameModes(session.Modes(), session.modes_before)) << signal_number;
    kill(session.pid, SIGCONT);
    ASSERT_TRUE(session.WaitForRawMode()) << signal_number;
    ASSERT_TRUE(session.WaitUntilReading())
        << NotSeenReading << " (signal " << signal_number << ")";
    session.Type("k");
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.status, 1) << signal_number;
    EXPECT_TRUE(SameModes(session.Modes(), session.modes_before)) << signal_number;
  }
}

// A key that sends several bytes ends the key wait whole: none of them is
// left for what reads the terminal next.
TEST(Terminal, KeyOfSeveralBytesAtTheKeyWait) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  for (std::string key : {"\x1b[A", "\x1b[15~", "\x1bOP"}) {
    SampleFolder folder;
    TerminalSession session(folder.path(), {.keep_terminal = true});
    ASSERT_TRUE(session.WaitFor(Prompt));
    session.Type("missing\r");
    ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
    ASSERT_TRUE(session.WaitUntilReading()) << NotSeenReading;
    session.Type(key);
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(session.Unread(), "") << key.substr(1);
  }
}

TEST(Terminal, RedirectedOutputGetsNoScreenControl) {
  SampleFolder folder;
  TerminalSession session(folder.path(), true);
  // The screen is cleared on the terminal, and the reply echoed there.
  ASSERT_TRUE(session.WaitFor(Clear));
  ASSERT_TRUE(session.WaitForRawMode());
  session.Type("ilgsteng.txt\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.output, Clear + "ilgsteng.txt\r\n");
  EXPECT_EQ(session.piped, Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

// Keys typed ahead, all at once as a paste sends them: the reply takes
// none past its Enter. What follows is the next reply's after "Redo from
// start", or stays in the terminal for whatever reads it after the run.
TEST(Terminal, KeysTypedAheadStayForTheNextReader) {
  const std::string Redo = "Redo from start\r\n" + Prompt;
  struct Case {
    std::string keys;
    std::string echo;    // what the terminal shows after the prompt
    std::string unread;  // what is left in the terminal after the run
  } cases[] = {
      {"a,b\r\r", "a,b\r\n" + Redo + "\r\n", ""},
      {"a,b\rilgsteng.txt\r", "a,b\r\n" + Redo + "ilgsteng.txt\r\n", ""},
      {"\recho TYPED\r", "\r\n", "echo TYPED\r"},
      {"ilgsteng.txt\r\x1b[A\x7f", "ilgsteng.txt\r\n", "\x1b[A\x7f"},
      {"a,b\rx\x1b[D\x1b[3~\r?", "a,b\r\n" + Redo + "x\x1b[1D\x1b[K\r\n", "?"},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    TerminalSession session(folder.path(), {.keep_terminal = true});
    ASSERT_TRUE(session.WaitFor(Prompt)) << c.keys;
    session.Type(c.keys);
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.output, Clear + Greeting() + c.echo) << c.keys;
    EXPECT_EQ(outcome.status, 0) << c.keys;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << c.keys;
    EXPECT_EQ(session.Unread(), c.unread) << c.keys;
  }
}

// A terminal that does not wait for keys to come (O_NONBLOCK) is waited
// for all the same: by the reply, and by the key wait after a failure.
TEST(Terminal, NonBlockingTerminal) {
  if (!SystemCallsVisible()) GTEST_SKIP() << SystemCallsHidden;
  SampleFolder folder;
  TerminalSession session(folder.path(), {.nonblocking_input = true});
  ASSERT_TRUE(session.WaitFor(Prompt));
  ASSERT_TRUE(session.WaitForRawMode());
  session.Type("missing");
  ASSERT_TRUE(session.WaitFor("missing"));
  session.Type("\r");
  ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
  bool waits = false;
  for (int i = 0; i < 10'000 && !waits; ++i) {
    waits = Ended(session.pid) || WaitsForInput(session.pid);
    if (!waits) usleep(1000);
  }
  ASSERT_TRUE(waits);
  ASSERT_FALSE(Ended(session.pid)) << "the key wait did not wait";
  session.Type("k");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(SameModes(session.Modes(), session.modes_before));
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

}  // namespace
}  // namespace ravo::testing

namespace ravo::testing {
namespace {

// What a user sees happen at a terminal, whatever bytes draw it: these also
// hold for a program whose console is drawn by another layer, such as the
// Windows program under wine.
TEST(Console, EditedReplyConverts) {
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor("Input File? (default ilgsteng.txt in current directory)"));
  session.Type(
      "xy\x7f\x7f"
      "ilgsteng.txt\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(std::string(RAVO_FIXTURES) + "/sample.out"));
}

// The reply as the screen shows it, edited with every editing key, and
// wrapped past the end of the screen line: the screen, drawn as a terminal
// draws it, shows the question and the reply that the program reads.
TEST(Console, ScreenShowsTheEditedReply) {
  const std::string Left = "\x1b[D", Right = "\x1b[C", Home = "\x1b[H", End = "\x1b[F",
                    Delete = "\x1b[3~", Backspace = "\x7f";
  const std::string Question = "Input File? (default ilgsteng.txt in current directory) ";
  std::string dots;
  for (int i = 0; i < 12; ++i) dots += "./";  // fills the rest of the prompt's line
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    std::vector<std::string> rows;  // from the question's row on
  } cases[] = {
      {"every editing key",
       {"lgXsteng.tx", Home, "i", Left, Right, Right, Right, Delete, End, "tQ", Backspace},
       {Question + "ilgsteng.txt"}},
      {"a reply past the end of the line",
       {dots, "ilgstengX.txt", Left, Left, Left, Left, Backspace, Home, Right, End},
       {Question + dots, "ilgsteng.txt"}},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.WaitFor("Input File? (default ilgsteng.txt in current directory)"));
    // Keys typed before the terminal is raw would be echoed by the
    // terminal itself.
    ASSERT_TRUE(session.WaitForRawMode());
    for (const auto& key : c.keys) {
      session.Type(key);
      usleep(50'000);
    }
    session.Type("\r");
    auto outcome = session.Finish();
    EXPECT_EQ(outcome.status, 0) << c.name;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(std::string(RAVO_FIXTURES) + "/sample.out"))
        << c.name;
    Screen screen(25, 80);
    screen.Feed(outcome.output);
    int row = screen.Find("Input File?");
    ASSERT_GE(row, 0) << c.name;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string expected = c.rows[i];
      expected.erase(expected.find_last_not_of(' ') + 1);
      EXPECT_EQ(screen.Row(row + static_cast<int>(i)), expected) << c.name << ", row " << i;
    }
  }
}

// Two replies typed ahead at once, as a paste sends them: the first is
// refused, and the second answers the question asked again.
TEST(Console, RepliesTypedAhead) {
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor("Input File? (default ilgsteng.txt in current directory)"));
  ASSERT_TRUE(session.WaitForRawMode());
  session.Type("a,b\rilgsteng.txt\r");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(std::string(RAVO_FIXTURES) + "/sample.out"));
  Screen screen(25, 80);
  screen.Feed(outcome.output);
  int row = screen.Find("Redo from start");
  ASSERT_GE(row, 0);
  EXPECT_EQ(screen.Row(row + 1),
            "Input File? (default ilgsteng.txt in current directory) ilgsteng.txt");
}

TEST(Console, CtrlCThenTheKeyWait) {
  SampleFolder folder;
  TerminalSession session(folder.path());
  ASSERT_TRUE(session.WaitFor("Input File? (default ilgsteng.txt in current directory)"));
  session.Type("ab\x03");
  ASSERT_TRUE(session.WaitFor("*Break*"));
  ASSERT_TRUE(session.WaitFor("Hit any key to return to system"));
  EXPECT_TRUE(session.StillRunning(1.0));
  session.Type("k");
  auto outcome = session.Finish();
  EXPECT_EQ(outcome.status, 1);
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

}  // namespace
}  // namespace ravo::testing
