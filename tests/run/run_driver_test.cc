/*
 * Runs RunConversion from start to finish against an in-memory console and file store, and checks
 * the exit status, the exact screen text and the bytes of the load file. A test scripts the
 * replies, puts files under their names, starts the run and then reads back what the console and
 * the store recorded: names opened and closed, and whether the sink was emptied or closed. Later
 * tests wrap the store to watch the order of opening or to make a read fail. The files must be in
 * place before the run starts, and a fresh store is built for each run because its records
 * accumulate.
 */
#include "run/run_driver.h"

#include <gtest/gtest.h>

#include "support/load_file_rows.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

using testing::FakeConsole;
using testing::MemoryFiles;

// Compared character for character as the start of the screen, so the lines that hold a single
// space differ from the empty ones and must stay so.
const std::string Banner =
    "RAVO - Prepare ILGRadio Language Files for VOVIZOR into .QTB Database\n"
    "V" RAVO_VERSION
    " Revision Date 06Feb2004\n"
    " \n"
    "Obtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS
    "\n"
    "\n\n\n\n"
    " \n";
const std::string Ask = "Input File? (default ilgsteng.txt in current directory) ";

// 297 characters are past the 280 at which a record is complete, so one line makes one record and
// no further item is joined to it.
std::string Record(std::string_view frequency, char fill) {
  std::string record(frequency);
  record.resize(297, fill);
  return record + "\r\n";
}

// The full stop of each frequency stands at position 6, beyond the five positions that alignment
// tests, so the records stay as written. The three meter bands, 31, 19 and 49, have labels of
// equal length, which keeps the rows equally long.
const std::string List = Record(" 9500.0", 'a') + Record("15100.0", 'b') + Record(" 6000.0", 'c');

// The status given at construction is a placeholder that Start overwrites; the console and files
// keep what the run did for the checks afterwards.
struct Session {
  int status;
  FakeConsole console;
  MemoryFiles files;
};

void Start(Session& run) { run.status = RunConversion(run.console, run.files); }

TEST(RunConversion, ConvertsTheListNamedInTheReply) {
  Session run{0, FakeConsole({"my.txt"}), {}};
  run.files.Put("my.txt", List);
  // Ten characters, padded to eleven: " 9500.0 A 1". Characters 1 to 7 give the key " 9500.0",
  // character 9 the preset "A" and character 11 the page "1", so the key matches the first record
  // with its leading space.
  run.files.Put("PRESETS.TXT", "9500.0 A 1\r\n");
  Start(run);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.console.clears, 1);
  EXPECT_EQ(run.console.screen, Banner + Ask + "my.txt\n");
  // Opening VUVORUZ.OUT for writing does not empty it yet, so it can come before PRESETS.TXT here
  // and still hold its old content when PRESETS.TXT is opened.
  EXPECT_EQ(run.files.opened, (std::vector<std::string>{"my.txt", "VUVORUZ.OUT", "PRESETS.TXT"}));
  // The header and three rows, the first with a preset.
  const std::string& file = run.files.sink.bytes;
  // RowBytes counts a row without a preset, whose PRESET and PAGE are two spaces each. "A" and "1"
  // are one character each, so the first row is two bytes shorter.
  EXPECT_EQ(file.size(), testing::HeaderBytes + 3 * testing::RowBytes - 2);
  auto rows = testing::Rejoin(file);
  ASSERT_EQ(rows.size(), 4u);
  struct Expected {
    const char* freq;
    const char* preset;
    const char* page;
  } expected[] = {{" 9500.0", "A", "1"}, {"15100.0", "  ", "  "}, {" 6000.0", "  ", "  "}};
  // Row 0 is the header, hence i + 1. Counted from 0 in the header's order, PRESET is value 31 and
  // PAGE value 32 of the 60.
  for (std::size_t i = 0; i < 3; ++i) {
    auto values = testing::Values(rows[i + 1]);
    ASSERT_EQ(values.size(), 60u) << i;
    EXPECT_EQ(values[0], expected[i].freq);
    EXPECT_EQ(values[31], expected[i].preset) << expected[i].freq;
    EXPECT_EQ(values[32], expected[i].page) << expected[i].freq;
  }
  EXPECT_TRUE(run.files.sink.closed);
}

// Every file read is closed once, at the end of the run and at a failure
// stop alike: the station list when it has ended, the preset file last.
TEST(RunConversion, ClosesEveryFileItReads) {
  const struct {
    const char* name;
    std::string presets;
    std::string list;
  } cases[] = {
      {"a normal end", "9500.0 A 1\r\n", List},
      {"a list that ends inside a record", "9500.0 A 1\r\n", List + "short\r\n"},
      {"a preset file that ends with spaces", "9500.0 A 1\r\n  ", List},
  };
  for (const auto& c : cases) {
    Session run{0, FakeConsole({""}), {}};
    run.files.Put("ilgsteng.txt", c.list);
    run.files.Put("PRESETS.TXT", c.presets);
    Start(run);
    // Comparing the whole list checks the order and also that no name appears twice.
    EXPECT_EQ(run.files.closed, (std::vector<std::string>{"ilgsteng.txt", "PRESETS.TXT"}))
        << c.name;
    EXPECT_TRUE(run.files.sink.closed) << c.name;
  }
}

TEST(RunConversion, EmptyRepliesTakeTheDefaultList) {
  // Nothing typed, spaces alone and a quoted empty text must all count as no name.
  for (std::string reply : {"", "    ", "\"\""}) {
    Session run{0, FakeConsole({reply}), {}};
    run.files.Put("ilgsteng.txt", "");
    run.files.Put("PRESETS.TXT", "");
    Start(run);
    EXPECT_EQ(run.status, 0) << reply;
    EXPECT_EQ(run.files.opened.front(), "ilgsteng.txt");
    EXPECT_EQ(run.files.sink.bytes.size(), testing::HeaderBytes);
  }
}

TEST(RunConversion, FailuresStopTheRun) {
  struct Case {
    const char* name;
    std::map<std::string, std::string> files;
    std::string screen_after_reply;
    std::optional<std::size_t> load_file_size;  // nothing: not made the run's
  } cases[] = {
      {"missing list",
       {{"PRESETS.TXT", ""}},
       "\nFile not found in module RAVO     at address 2010:0011\n",
       std::nullopt},
      {"missing presets",
       {{"ilgsteng.txt", List}},
       "\nFile not found in module RAVO     at address 2010:0013\n",
       0},
      {"too many presets", {{"ilgsteng.txt", List}}, "", 0},
      {"list ends inside a record",
       {{"ilgsteng.txt", List + " 7000.0 short\r\n"}, {"PRESETS.TXT", ""}},
       "\nInput past end of file in module RAVO     at address 2010:0231\n",
       testing::HeaderBytes + 3 * testing::RowBytes},
  };
  // 201 entries, one per line.
  std::string presets;
  // The limit is 200, so the 201st entry is the first refused. The entries are identical:
  // duplicates count towards the limit like others.
  for (int i = 0; i < 201; ++i) presets += "9500.0 A 1\r\n";
  // Index 2 is the "too many presets" case; reordering the table above means changing it here and
  // in the next statement.
  cases[2].files["PRESETS.TXT"] = presets;
  cases[2].screen_after_reply =
      "*** More than 200 presets - Aborting ***\n\n\nSTOP in module RAVO     at address "
      "1020:00A2\n";

  for (const auto& c : cases) {
    Session run{0, FakeConsole({""}), {}};
    for (const auto& [name, bytes] : c.files) run.files.Put(name, bytes);
    Start(run);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.console.screen, Banner + Ask + "\n" + c.screen_after_reply) << c.name;
    // A size of 0 and no size differ: with 0 the load file was emptied before the stop, with none
    // the run ended before touching its content.
    EXPECT_EQ(run.files.sink.emptied, c.load_file_size.has_value()) << c.name;
    if (c.load_file_size) {
      EXPECT_EQ(run.files.sink.bytes.size(), *c.load_file_size) << c.name;
      EXPECT_TRUE(run.files.sink.closed) << c.name;
    }
  }
}

TEST(RunConversion, ReplyNamingTheLoadFile) {
  Session run{0, FakeConsole({"./VUVORUZ.OUT"}), {}};
  run.files.Put("VUVORUZ.OUT", "old");
  // Two spellings of one file: comparing the names as text would miss that the list is the load
  // file, and emptying it would destroy the list.
  run.files.Link("./VUVORUZ.OUT", "VUVORUZ.OUT");
  run.files.Put("PRESETS.TXT", "");
  Start(run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console.screen,
            Banner + Ask +
                "./VUVORUZ.OUT\n\nFile already open in module RAVO     at address 3010:0008\n");
  EXPECT_FALSE(run.files.sink.emptied);
  EXPECT_EQ(run.files.Get("VUVORUZ.OUT"), "old");
}

// PRESETS.TXT made a link to a load file that does not exist yet: it is
// the load file once that is created, and is refused before it is read.
TEST(RunConversion, PresetFileThatBecomesTheLoadFile) {
  Session run{0, FakeConsole({""}), {}};
  run.files.Put("ilgsteng.txt", List);
  run.files.Link("PRESETS.TXT", "VUVORUZ.OUT");
  Start(run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console.screen,
            Banner + Ask + "\n\nFile already open in module RAVO     at address 2010:0453\n");
  // Not even the header row is written, since the stop comes before any output.
  EXPECT_EQ(run.files.sink.bytes, "");
  EXPECT_TRUE(run.files.sink.closed);
}

// Files that note, when PRESETS.TXT is opened, whether the load file has
// been emptied by then.
class WatchedFiles final : public Files {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    if (name == "PRESETS.TXT") emptied_at_presets = files.sink.emptied;
    return files.OpenForReading(name, file_number);
  }
  std::optional<FileId> IdOf(const std::string& name) override { return files.IdOf(name); }
  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    return files.OpenForWriting(name);
  }
  testing::MemoryFiles files;
  // Holds nothing until PRESETS.TXT is opened, so a run that never opens it fails the comparison
  // with false too.
  std::optional<bool> emptied_at_presets;
};

// PRESETS.TXT is opened before the load file is emptied, so that the file
// opened, not its name, tells whether it is the load file; a preset file
// that cannot be opened is reported once the load file is emptied.
TEST(RunConversion, PresetFileOpenedBeforeTheLoadFileIsEmptied) {
  for (bool missing : {false, true}) {
    FakeConsole console({""});
    WatchedFiles files;
    files.files.Put("ilgsteng.txt", List);
    files.files.Put("VUVORUZ.OUT", "old");
    if (!missing) files.files.Put("PRESETS.TXT", "");
    int status = RunConversion(console, files);
    // The attempt to open comes first even when the file is missing; its failure is held back,
    // which is why the sink is found emptied below.
    EXPECT_EQ(files.emptied_at_presets, false) << missing;
    EXPECT_TRUE(files.files.sink.emptied) << missing;
    EXPECT_EQ(status, missing ? 1 : 0) << missing;
    EXPECT_EQ(console.screen, Banner + Ask + "\n" +
                                  (missing ? "\nFile not found in module RAVO     at address "
                                             "2010:0013\n"
                                           : ""))
        << missing;
    EXPECT_EQ(files.files.sink.bytes.size(),
              missing ? 0 : testing::HeaderBytes + 3 * testing::RowBytes)
        << missing;
  }
}

// One file may be read under both roles; the refusal of a file already open concerns the load
// file. Being empty, it gives no presets and no records, and the header alone is written.
TEST(RunConversion, PresetFileAsTheStationList) {
  Session run{0, FakeConsole({"PRESETS.TXT"}), {}};
  run.files.Put("PRESETS.TXT", "");
  Start(run);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.files.sink.bytes.size(), testing::HeaderBytes);
}

TEST(RunConversion, BreakDuringTheReply) {
  // The comma makes the first reply two values where one is asked for, so the question is put
  // again; the second reply breaks off the run.
  Session run{0, FakeConsole({"a,b", "^C"}), {}};
  Start(run);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.console.screen, Banner + Ask + "a,b\nRedo from start\n" + Ask + "*Break*\n");
}

TEST(RunConversion, KeyWaitOnlyAtATerminal) {
  // The second argument makes the console a terminal. The failure tests above leave it out and
  // expect their screens to end without the key prompt.
  Session run{0, FakeConsole({""}, true), {}};
  Start(run);
  EXPECT_EQ(run.console.screen, Banner + Ask +
                                    "\n\nFile not found in module RAVO     at address 2010:0011\n"
                                    "\nHit any key to return to system<key>\n");
}

// A load file that fails at its Nth block, for every N the conversion
// reaches: the run stops with "Disk full", and what reached the file is
// exactly the good output of the blocks before.
TEST(RunConversion, WriteFailureAtEveryBlock) {
  std::string list;
  // A different fill letter for each record, 'a' to 'l', so that a block lost, repeated or out of
  // place changes the bytes compared.
  for (int i = 0; i < 12; ++i) list += Record(" 9500.0", static_cast<char>('a' + i));
  Session good{0, FakeConsole({""}), {}};
  good.files.Put("ilgsteng.txt", list);
  good.files.Put("PRESETS.TXT", "");
  Start(good);
  ASSERT_EQ(good.status, 0);
  const std::string& complete = good.files.sink.bytes;
  // Rounded up, so that a last partial block counts: 1024 bytes make 2 blocks, 1025 make 3.
  std::size_t blocks = (complete.size() + 511) / 512;  // blocks of 512 bytes
  // Guards the loop below against passing with hardly a block tried, should the output shrink.
  ASSERT_GT(blocks, 5u);
  for (std::size_t n = 1; n <= blocks; ++n) {
    Session run{0, FakeConsole({""}), {}};
    run.files.Put("ilgsteng.txt", list);
    run.files.Put("PRESETS.TXT", "");
    run.files.fail_at = static_cast<int>(n);
    Start(run);
    EXPECT_EQ(run.status, 1) << n;
    EXPECT_EQ(run.console.screen,
              Banner + Ask + "\n\nDisk full in module RAVO     at address 3010:01C4\n")
        << n;
    // With n = 1 nothing has arrived; with n = 3 the first 1024 bytes have. This holds as long as
    // the program hands over its output in full blocks of 512 bytes.
    EXPECT_EQ(run.files.sink.bytes, complete.substr(0, (n - 1) * 512)) << n;
    EXPECT_TRUE(run.files.sink.closed) << n;
  }
}

}  // namespace
}  // namespace ravo

namespace ravo {
namespace {

// Files whose station list cannot be read for want of memory.
class StarvedFiles final : public Files {
 public:
  std::unique_ptr<ByteSource> OpenForReading(const std::string& name, int file_number) override {
    if (name == "PRESETS.TXT") return files.OpenForReading(name, file_number);
    struct Starved final : ByteSource {
      // Opening succeeds and the first read throws, so the exception rises in the middle of the
      // conversion and must end as a reported failure, not escape RunConversion.
      std::size_t Read(std::span<char>) override { throw std::bad_alloc(); }
      void Close() override {}
    };
    return std::make_unique<Starved>();
  }
  // No name has an identity here, so the list cannot be taken for the load file and the run gets
  // as far as the read.
  std::optional<FileId> IdOf(const std::string&) override { return std::nullopt; }
  std::unique_ptr<ByteSink> OpenForWriting(const std::string& name) override {
    return files.OpenForWriting(name);
  }
  testing::MemoryFiles files;
};

TEST(RunConversion, MemoryThatRunsOut) {
  testing::FakeConsole console({""});
  StarvedFiles files;
  files.files.Put("PRESETS.TXT", "");
  EXPECT_EQ(RunConversion(console, files), 1);
  EXPECT_TRUE(console.screen.ends_with(
      "\n\nOut of string space in module RAVO     at address 1010:0FF0\n"));
  // The header row was written before; it stays.
  EXPECT_EQ(files.files.sink.bytes.size(), testing::HeaderBytes);
}

}  // namespace
}  // namespace ravo
