// Memory that runs out ends a run with "Out of string space", never with an
// abort: the program is run under limits of its address space, from the
// smallest at which it starts to the first at which it converts. (Built
// only without AddressSanitizer, which reserves more address space than
// any such limit allows.)
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "support/process.h"

namespace ravo::testing {
namespace {

const std::string Fixtures = RAVO_FIXTURES;

struct LimitedRun {
  Outcome outcome;
  bool has_load_file;
  std::string load_file;
};

LimitedRun RunWithin(SampleFolder& folder, const std::string& reply, rlim_t kilobytes) {
  std::filesystem::remove(folder / "VUVORUZ.OUT");
  Launch launch{reply, [kilobytes] {
                  struct rlimit limit {
                    kilobytes * 1024, kilobytes * 1024
                  };
                  setrlimit(RLIMIT_AS, &limit);
                  // The C library's allocator grows its heap by exactly what
                  // is asked, without the 128 KB it otherwise adds: memory
                  // then runs out where the program needs more, and not
                  // where a heap that has room by chance happens to end (on
                  // a 32-bit system, the long record fits in that room).
                  setenv("GLIBC_TUNABLES", "glibc.malloc.top_pad=0", 1);
                  // What the dynamic loader says when the program cannot start.
                  int null = open("/dev/null", O_WRONLY);
                  dup2(null, 2);
                }};
  LimitedRun run{RunProgram(folder.path(), launch), std::filesystem::exists(folder / "VUVORUZ.OUT"),
                 ""};
  if (run.has_load_file) run.load_file = folder.Get("VUVORUZ.OUT");
  return run;
}

// Whether the program started: the loader ends a program it cannot load
// with status 127; a program linked statically that has no room to set
// itself up dies of SIGSEGV in the C library's start, before a byte of its
// own. (A program that starts writes its banner or its report at once.)
bool Starts(const LimitedRun& run) {
  if (run.outcome.status == 127) return false;
  return !(run.outcome.signal == SIGSEGV && run.outcome.output.empty());
}

// The sample list, where memory runs out before the run needs more, and
// the list with a last record of 30,000 bytes, whose item takes more memory
// in the middle of the run.
TEST(PosixProgram, OutOfMemoryAtEveryLimit) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  SampleFolder folder;
  const std::string golden = ReadFile(Fixtures + "/sample.out");
  folder.Put("long.txt",
             folder.Get("ilgsteng.txt") + " 9500.0 " + std::string(30000, 'x') + "\r\n");
  const std::string report = "Out of string space in module RAVO     at address 1010:0FF0\r\n";
  for (std::string list : {"ilgsteng.txt", "long.txt"}) {
    const std::string reply = list + "\r\n";
    // What the list converts to without a limit: the sample's rows, and for
    // the long list one more.
    auto whole = RunWithin(folder, reply, RLIM_INFINITY / 1024);
    ASSERT_EQ(whole.outcome.status, 0) << list;
    ASSERT_TRUE(whole.load_file.starts_with(golden)) << list;
    // The smallest limit at which the program starts, to 4 KB.
    rlim_t low = 1024, high = 256 * 1024;
    ASSERT_FALSE(Starts(RunWithin(folder, reply, low)));
    ASSERT_EQ(RunWithin(folder, reply, high).outcome.status, 0);
    while (high - low > 4) {
      rlim_t middle = (low + high) / 2;
      (Starts(RunWithin(folder, reply, middle)) ? high : low) = middle;
    }
    // From there in steps of 4 KB, up to the first clean conversion: each
    // run before it reports, and leaves a prefix of the load file.
    int reports = 0, reports_after_rows = 0;
    for (rlim_t kilobytes = high;; kilobytes += 4) {
      ASSERT_LT(kilobytes, high + 16 * 1024) << list << ": no conversion within 16 MB of the start";
      auto run = RunWithin(folder, reply, kilobytes);
      const Outcome& outcome = run.outcome;
      std::string name = list + " in " + std::to_string(kilobytes) + " KB: ";
      ASSERT_EQ(outcome.signal, 0) << name << outcome.output;
      if (outcome.status == 0) {
        EXPECT_EQ(run.load_file, whole.load_file) << name;
        std::cout << list << " from " << high << " KB: " << reports << " reports ("
                  << reports_after_rows << " after rows), converts at " << kilobytes << " KB\n";
        break;
      }
      ASSERT_EQ(outcome.status, 1) << name << outcome.output;
      EXPECT_TRUE(outcome.output.ends_with(report)) << name << outcome.output;
      EXPECT_EQ(whole.load_file.substr(0, run.load_file.size()), run.load_file) << name;
      ++reports;
      if (run.load_file.size() > golden.size() / 2) ++reports_after_rows;
    }
    // The long record needs its memory after the sample's rows.
    if (list == "long.txt") {
      EXPECT_GT(reports_after_rows, 0);
    }
  }
}

}  // namespace
}  // namespace ravo::testing
