// The real program in a temporary folder, its console through pipes.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <map>

#include "support/load_file_rows.h"
#include "support/process.h"
#include "support/utf8.h"

namespace ravo::testing {
namespace {

const std::string Examples = RAVO_EXAMPLES;
const std::string Fixtures = RAVO_FIXTURES;

TEST(Program, ConvertsTheSampleList) {
  SampleFolder folder;
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

// The sample files as today's editors save them: the same lines with
// other line ends, a UTF-8 byte-order mark in front. The samples have no
// empty lines, so every way of ending a line reads the same.
struct Saved {
  const char* line_ends;  // cycled through the lines
  bool byte_order_mark;
};

std::string Resave(const std::string& crlf_text, const Saved& saved) {
  std::vector<std::string> ends;
  for (std::string_view rest = saved.line_ends; !rest.empty();) {
    auto space = rest.find(' ');
    std::string_view name = rest.substr(0, space);
    ends.emplace_back(name == "CRLF"   ? "\r\n"
                      : name == "LFCR" ? "\n\r"
                      : name == "LF"   ? "\n"
                                       : "\r");
    rest = space == std::string_view::npos ? "" : rest.substr(space + 1);
  }
  std::string text = saved.byte_order_mark ? "\xEF\xBB\xBF" : "";
  std::size_t line = 0;
  for (std::size_t start = 0; start < crlf_text.size();) {
    auto end = crlf_text.find("\r\n", start);
    text += crlf_text.substr(start, end - start);
    text += ends[line++ % ends.size()];
    start = end + 2;
  }
  return text;
}

// Also for the files in UTF-8, whose load file is the one of the Latin-1
// sample in UTF-8.
TEST(Program, FilesWithOtherLineEndsAndAByteOrderMark) {
  const Saved styles[] = {
      {"CRLF", false}, {"LF", false}, {"LFCR", false}, {"CR", false}, {"CRLF LF CR LFCR", false},
      {"CRLF", true},  {"LF", true},  {"LFCR", true},  {"CR", true},  {"LF CRLF LFCR CR", true},
  };
  for (bool utf8 : {false, true}) {
    auto encoded = [utf8](const std::string& text) { return utf8 ? Latin1ToUtf8(text) : text; };
    const std::string list = encoded(ReadFile(Examples + "/ilgsteng.txt"));
    const std::string presets = encoded(ReadFile(Examples + "/PRESETS.TXT"));
    const std::string expected = encoded(ReadFile(Fixtures + "/sample.out"));
    for (const auto& list_style : styles) {
      for (const auto& preset_style : styles) {
        TempFolder folder;
        folder.Put("ilgsteng.txt", Resave(list, list_style));
        folder.Put("PRESETS.TXT", Resave(presets, preset_style));
        auto outcome = RunProgram(folder.path(), "\r\n");
        std::string saved = std::string(utf8 ? "UTF-8 " : "") + "list " + list_style.line_ends +
                            (list_style.byte_order_mark ? " with mark" : "") + ", presets " +
                            preset_style.line_ends +
                            (preset_style.byte_order_mark ? " with mark" : "");
        EXPECT_EQ(outcome.output, Greeting() + "\r\n") << saved;
        EXPECT_EQ(outcome.status, 0) << saved;
        EXPECT_EQ(folder.Get("VUVORUZ.OUT"), expected) << saved;
      }
    }
  }
}

// --help and --version show their text and end: nothing is asked, no file
// is touched, the screen stays as it is.
TEST(Program, HelpAndVersion) {
  SampleFolder folder;
  folder.Put("VUVORUZ.OUT", "old content");
  auto shown =
      RunProgram(folder.path(), Launch{"list.txt\r\n", nullptr, false, false, {"--version"}});
  EXPECT_EQ(shown.output, VersionShown());
  EXPECT_EQ(shown.status, 0);
  // Lines that end the platform's way, as a command's own output does.
  const std::string end = NativeLineEnd();
  auto help = RunProgram(folder.path(), Launch{"\r\n", nullptr, false, false, {"--help"}});
  // Each platform's own usage line; /? only on Windows.
  const bool windows = std::getenv("RAVO_PROGRAM_WINDOWS") != nullptr;
  std::string usage =
      windows ? "Usage: ravo [/? | --help | --version]" : "Usage: ravo [--help | --version]";
  EXPECT_TRUE(help.output.starts_with(usage + end + end)) << help.output;
  EXPECT_EQ(help.output.find("man ravo") == std::string::npos, windows) << help.output;
  EXPECT_EQ(help.output.find("MANUAL.txt") != std::string::npos, windows) << help.output;
  EXPECT_TRUE(help.output.ends_with("show the version and end" + end)) << help.output;
  std::string other_end = end == "\n" ? "\r" : "\n\n";
  EXPECT_EQ(help.output.find(other_end), std::string::npos) << help.output;
  EXPECT_EQ(help.status, 0);
  auto short_help = RunProgram(folder.path(), Launch{"", nullptr, false, false, {"x", "-h"}});
  EXPECT_EQ(short_help.output, help.output);
  EXPECT_EQ(short_help.status, 0);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

// Names are ignored: the list is named in the reply. So is a lone dash,
// and whatever follows "--".
TEST(Program, NamesAreIgnored) {
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"list.txt"}, {"-"}, {"", "a b"}, {"--"}, {"--", "--help"}, {"--", "-x", "--hel"}}) {
    std::string shown;
    for (const auto& argument : arguments) shown += "'" + argument + "' ";
    SampleFolder folder;
    auto outcome = RunProgram(folder.path(), Launch{"\r\n", nullptr, false, false, arguments});
    EXPECT_EQ(outcome.output, Greeting() + "\r\n") << shown;
    EXPECT_EQ(outcome.status, 0) << shown;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << shown;
  }
}

// An option that ravo does not take is refused on standard error in the
// words of the platform's tools, with status 2, before anything is asked
// or touched: nothing is shown on standard output, the old load file
// stays, nothing is created.
TEST(Program, UnknownOptionsAreRefused) {
  const bool windows = std::getenv("RAVO_PROGRAM_WINDOWS") != nullptr;
  struct Case {
    std::vector<std::string> arguments;
    const char* posix;    // what standard error shows, without the "Try" line
    const char* windows;  // the same from the Windows program
  } cases[] = {
      {{"--hel"}, "ravo: unrecognized option '--hel'", "ERROR: Invalid argument/option - '--hel'."},
      {{"-V"}, "ravo: invalid option -- 'V'", "ERROR: Invalid argument/option - '-V'."},
      {{"list.txt", "-xh", "--help"},
       "ravo: invalid option -- 'x'",
       "ERROR: Invalid argument/option - '-x'."},
      {{"--version=2"},
       "ravo: option '--version' doesn't allow an argument",
       "ERROR: Invalid argument/option - '--version=2'."},
      {{"/x"}, nullptr, "ERROR: Invalid argument/option - '/x'."},
      {{"/help"}, nullptr, "ERROR: Invalid argument/option - '/help'."},
  };
  const std::string try_help =
      windows ? "Type \"ravo /?\" for usage.\r\n" : "Try 'ravo --help' for more information.\n";
  for (const auto& c : cases) {
    const char* refusal = windows ? c.windows : c.posix;
    if (!refusal) continue;  // a path, where options take dashes only
    std::string shown;
    for (const auto& argument : c.arguments) shown += "'" + argument + "' ";
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    TempFolder error_folder;
    const std::string error_file = (error_folder / "stderr").string();
    auto outcome = RunProgram(folder.path(), Launch{"list.txt\r\n",
                                                    [&error_file] {
                                                      int fd =
                                                          open(error_file.c_str(),
                                                               O_WRONLY | O_CREAT | O_TRUNC, 0600);
                                                      if (fd < 0 || dup2(fd, 2) != 2) _exit(126);
                                                    },
                                                    false, false, c.arguments});
    EXPECT_EQ(outcome.output, "") << shown;
    EXPECT_EQ(outcome.status, 2) << shown;
    EXPECT_EQ(error_folder.Get("stderr"), refusal + std::string(windows ? "\r\n" : "\n") + try_help)
        << shown;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << shown;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
        << shown;
  }
}

TEST(Program, ReplyLineEnds) {
  // CR, CR LF and LF each end the reply; the LF of a CR LF is not a second,
  // empty line.
  for (std::string input : {"list.txt\r", "list.txt\r\n", "list.txt\n", "  list.txt  \r\n",
                            "\"list.txt\"\r\n", "a,b\r\nlist.txt\r\n"}) {
    SampleFolder folder;
    folder.Put("list.txt", folder.Get("ilgsteng.txt"));
    folder.Put("ilgsteng.txt", "");
    auto outcome = RunProgram(folder.path(), input);
    std::string expected = input.starts_with("a,b")
                               ? Greeting() + "\r\nRedo from start\r\n" + Prompt + "\r\n"
                               : Greeting() + "\r\n";
    EXPECT_EQ(outcome.output, expected) << input;
    EXPECT_EQ(outcome.status, 0) << input;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out")) << input;
  }
}

TEST(Program, InputThatEndsBeforeALineEnd) {
  for (std::string input : {"", "list.txt", "a,b\r\n"}) {
    SampleFolder folder;
    auto outcome = RunProgram(folder.path(), input);
    EXPECT_TRUE(outcome.output.ends_with(
        "\r\nInput past end of file in module RAVO     at address 1010:0040\r\n"))
        << outcome.output;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
  }
}

TEST(Program, FailuresToOpenTheStationList) {
  struct Case {
    const char* reply;
    const char* message;
    const char* address;
  } cases[] = {
      {"missing.txt", "File not found", "2010:0011"},
      {"nodir/list.txt", "Path not found", "2010:0011"},
      {"list.txt/x", "Path not found", "2010:0011"},
      {"sub", "Path/File access error", "2010:0011"},
      {"a*.txt", "Bad file name", "2010:0011"},
      {"a;b", "Bad file name", "2010:0011"},
  };
  for (const auto& c : cases) {
    SampleFolder folder;
    folder.Put("list.txt", "");
    std::filesystem::create_directory(folder / "sub");
    folder.Put("VUVORUZ.OUT", "old content");
    auto outcome = RunProgram(folder.path(), std::string(c.reply) + "\r\n");
    EXPECT_EQ(outcome.output, Greeting() + Report(c.message, c.address)) << c.reply;
    EXPECT_EQ(outcome.status, 1) << c.reply;
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << c.reply;
  }
}

TEST(Program, MissingPresetFileLeavesAnEmptyLoadFile) {
  SampleFolder folder;
  std::filesystem::remove(folder / "PRESETS.TXT");
  folder.Put("VUVORUZ.OUT", "old content");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("File not found", "2010:0013"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_TRUE(folder.Has("VUVORUZ.OUT"));
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "");
}

TEST(Program, TooManyPresets) {
  SampleFolder folder;
  std::string presets;
  for (int i = 0; i < 10000; ++i) presets += "; x\r\n" + std::to_string(10000 + i) + ".0 A 1\r\n";
  folder.Put("PRESETS.TXT", presets);
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() +
                                "\r\n*** More than 200 presets - Aborting ***\r\n"
                                "\r\n\r\nSTOP in module RAVO     at address 1020:00A2\r\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "");
}

TEST(Program, ReplyNamingTheLoadFile) {
  for (std::string reply : {"VUVORUZ.OUT", "./VUVORUZ.OUT", "sub/../VUVORUZ.OUT", "link"}) {
    SampleFolder folder;
    folder.Put("VUVORUZ.OUT", "old content");
    std::filesystem::create_directory(folder / "sub");
    std::filesystem::create_symlink("VUVORUZ.OUT", folder / "link");
    auto outcome = RunProgram(folder.path(), reply + "\r\n");
    EXPECT_EQ(outcome.output, Greeting() + Report("File already open", "3010:0008")) << reply;
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content") << reply;
  }
  // The absolute path of the load file, too.
  SampleFolder folder;
  folder.Put("VUVORUZ.OUT", "old content");
  auto outcome = RunProgram(folder.path(), (folder / "VUVORUZ.OUT").string() + "\r\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
}

TEST(Program, LoadFileThatIsADirectory) {
  SampleFolder folder;
  std::filesystem::create_directory(folder / "VUVORUZ.OUT");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("Path/File access error", "3010:0012"));
  EXPECT_EQ(outcome.status, 1);
}

// The tests of this suite use what only a POSIX system gives: devices,
// limits, users.
TEST(PosixProgram, LoadFileThatCannotBeWritten) {
  // The device that is always full (Linux, and others that have it).
  const bool full_device = std::filesystem::exists("/dev/full");
  if (full_device) {
    SampleFolder folder;
    std::filesystem::create_symlink("/dev/full", folder / "VUVORUZ.OUT");
    auto outcome = RunProgram(folder.path(), "\r\n");
    EXPECT_EQ(outcome.output, Greeting() + Report("Disk full", "3010:01C4"));
    EXPECT_EQ(outcome.status, 1);
  }
  {
    // The current directory is gone by the time the load file is made.
    SampleFolder folder;
    std::filesystem::create_directory(folder / "gone");
    std::string list = (folder / "ilgsteng.txt").string();
    std::string gone = (folder / "gone").string();
    auto outcome =
        RunProgram(folder.path(), Launch{list + "\r\n", [gone] {
                                           if (chdir(gone.c_str()) != 0 || rmdir(gone.c_str()) != 0)
                                             _exit(126);
                                         }});
    EXPECT_EQ(outcome.output, Greeting() + Report("Path not found", "3010:0012"));
    EXPECT_EQ(outcome.status, 1);
  }
  if (!full_device) GTEST_SKIP() << "this system has no /dev/full: the full disk is not tried";
}

// No file handle left for the load file: every handle but one is taken
// before the program starts, and the station list takes that one. An
// emulator takes handles of its own within the same limit.
TEST(PosixProgram, NoFileHandleLeftForTheLoadFile) {
  if (ProgramIsEmulated()) GTEST_SKIP() << ProgramEmulated;
  SampleFolder folder;
  auto outcome = RunProgram(folder.path(), Launch{"\r\n", [] {
                                                    struct rlimit limit {
                                                      64, 64
                                                    };
                                                    setrlimit(RLIMIT_NOFILE, &limit);
                                                    while (open("/dev/null", O_RDONLY) < 62) {
                                                    }
                                                  }});
  EXPECT_EQ(outcome.output, Greeting() + Report("Too many files", "3010:0012"));
  EXPECT_EQ(outcome.status, 1);
}

// Here a slash begins a path, not an option ("/?" asks for help only on
// Windows).
TEST(PosixProgram, SlashIsNoOption) {
  SampleFolder folder;
  auto outcome = RunProgram(folder.path(), Launch{"\r\n", nullptr, false, false, {"/?"}});
  EXPECT_EQ(outcome.output, Greeting() + "\r\n");
  EXPECT_EQ(outcome.status, 0);
}

// A load file that may not be written, for an ordinary user: the user
// running the tests, or nobody when that is root, whom no permission stops.
TEST(PosixProgram, ReadOnlyLoadFileForAnOrdinaryUser) {
  SampleFolder folder;
  folder.Put("VUVORUZ.OUT", "old content");
  std::filesystem::permissions(folder / "VUVORUZ.OUT", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
  Launch launch;
  launch.input = "\r\n";
  // The build may sit where only its owner can go: nobody runs a copy.
  TempFolder copy;
  if (geteuid() == 0) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
    std::filesystem::copy_file(Program(), copy / "ravo");
    const auto everyone = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                          std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                          std::filesystem::perms::others_exec;
    std::filesystem::permissions(copy.path(), everyone);
    std::filesystem::permissions(copy / "ravo", everyone);
    launch.before_exec = [] {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(126);
    };
    launch.program = (copy / "ravo").string();
  }
  auto outcome = RunProgram(folder.path(), launch);
  EXPECT_EQ(outcome.output, Greeting() + Report("Path/File access error", "3010:0012"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "old content");
}

TEST(Program, ListThatEndsInsideARecord) {
  SampleFolder folder;
  std::string list = folder.Get("ilgsteng.txt");
  folder.Put("ilgsteng.txt", list + " 9500.0 a record cut short\r\n");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("Input past end of file", "2010:0231"));
  EXPECT_EQ(outcome.status, 1);
  // Every complete row is in the file, the last one with its line end.
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), ReadFile(Fixtures + "/sample.out"));
}

TEST(Program, EmptyStationLists) {
  for (std::string list : {std::string(), std::string("\x1a"), std::string("\x1a\r\nmore")}) {
    SampleFolder folder;
    folder.Put("ilgsteng.txt", list);
    auto outcome = RunProgram(folder.path(), "\r\n");
    EXPECT_EQ(outcome.status, 0);
    std::string header = ReadFile(Fixtures + "/sample.out").substr(0, HeaderBytes);
    EXPECT_EQ(folder.Get("VUVORUZ.OUT"), header);
  }
}

TEST(Program, ConsoleThatCannotBeWritten) {
  SampleFolder folder;
  auto closed = RunProgram(folder.path(), Launch{"\r\n", nullptr, true});
  EXPECT_EQ(closed.status, 1);
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
  auto gone = RunProgram(folder.path(), Launch{"\r\n", nullptr, false, true});
  EXPECT_EQ(gone.status, 1);
  EXPECT_EQ(gone.signal, 0);
  EXPECT_FALSE(folder.Has("VUVORUZ.OUT"));
}

TEST(Program, PresetFileThatIsADirectory) {
  SampleFolder folder;
  std::filesystem::remove(folder / "PRESETS.TXT");
  std::filesystem::create_directory(folder / "PRESETS.TXT");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("Path/File access error", "2010:0013"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), "");
}

TEST(Program, LineOfAMegabyteIsIllegal) {
  SampleFolder folder;
  folder.Put("ilgsteng.txt", " 9500.0" + std::string(1 << 20, 'x') + "\r\n");
  auto outcome = RunProgram(folder.path(), "\r\n");
  EXPECT_EQ(outcome.output, Greeting() + Report("Illegal function call", "2010:0341"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT").size(), HeaderBytes);
  EXPECT_LT(outcome.peak_kb, 16 * 1024);
}

TEST(Program, ListOfRandomBytes) {
  std::uint64_t state = 12345;
  for (int list = 0; list < 20; ++list) {
    std::string bytes(20000 + list * 997, '\0');
    for (char& c : bytes) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      c = static_cast<char>(state >> 56);
    }
    SampleFolder folder;
    folder.Put("ilgsteng.txt", bytes);
    auto outcome = RunProgram(folder.path(), "\r\n");
    EXPECT_EQ(outcome.signal, 0) << list;
    EXPECT_TRUE(outcome.status == 0 || outcome.status == 1) << list;
    EXPECT_TRUE(folder.Get("VUVORUZ.OUT")
                    .starts_with(ReadFile(Fixtures + "/sample.out").substr(0, HeaderBytes)));
  }
}

// A small file system of its own for a run of the program. Root mounts it
// for the test; an ordinary user mounts it inside a user and mount
// namespace of the run's own (unshare -rm), where the kernel allows that.
// Both need Linux's tmpfs and its umount.
class SmallFileSystem {
 public:
  explicit SmallFileSystem(const std::string& options) : options_(options) {
#ifndef RAVO_TEST_HAVE_UMOUNT
    why_not_ = "needs Linux's tmpfs and umount(2) to mount a small file system";
#else
    if (geteuid() == 0) {
      mounted_ = system(("mount -t tmpfs -o " + options + " tmpfs '" +
                         mount_point_.path().string() + "' 2>/dev/null")
                            .c_str()) == 0;
      if (!mounted_) why_not_ = "root could not mount a tmpfs";
    } else if (system("unshare -rm true 2>/dev/null") != 0) {
      why_not_ = "needs root, or user namespaces (unshare -rm), to mount a small file system";
    }
#endif
  }
  ~SmallFileSystem() {
#ifdef RAVO_TEST_HAVE_UMOUNT
    if (mounted_) umount(mount_point_.path().c_str());
#endif
  }
  // Empty when the file system can be had, else why not.
  const std::string& why_not() const { return why_not_; }

  // Runs the program in the file system's root folder with `files` put
  // there; the load file it leaves there goes to `load_file`.
  Outcome Run(const std::map<std::string, std::string>& files, const std::string& input,
              std::string& load_file) {
    const fs::path root = mount_point_.path();
    if (mounted_) {
      for (const auto& [name, bytes] : files) mount_point_.Put(name, bytes);
      auto outcome = RunProgram(root, input);
      load_file = mount_point_.Get("VUVORUZ.OUT");
      return outcome;
    }
    // Mounted, filled and emptied again inside the namespace: the files
    // come in and the load file goes out through a folder outside.
    TempFolder staging;
    for (const auto& [name, bytes] : files) staging.Put(name, bytes);
    Launch launch;
    launch.input = input;
    launch.program = "/usr/bin/unshare";
    launch.arguments = {
        "-rm",
        "sh",
        "-c",
        "mount -t tmpfs -o \"$1\" tmpfs \"$2\" || exit 125; cp \"$3\"/* \"$2\"/; cd \"$2\";"
        " \"$4\"; status=$?; if [ -e VUVORUZ.OUT ]; then cp VUVORUZ.OUT \"$3\"/; fi; exit $status",
        "small",
        options_,
        root.string(),
        staging.path().string(),
        Program()};
    auto outcome = RunProgram(staging.path(), launch);
    load_file = staging.Has("VUVORUZ.OUT") && !files.count("VUVORUZ.OUT")
                    ? staging.Get("VUVORUZ.OUT")
                    : std::string();
    return outcome;
  }

 private:
  std::string options_;
  TempFolder mount_point_;
  bool mounted_ = false;
  std::string why_not_;
};

// A file system with little room: the write that does not fit is short,
// then refused. The load file then holds exactly the blocks that fitted.
TEST(PosixProgram, SmallFileSystemFills) {
  SmallFileSystem small("size=16k");
  if (!small.why_not().empty()) GTEST_SKIP() << small.why_not();
  std::string list;
  for (int i = 0; i < 20; ++i) list += ReadFile(Examples + "/ilgsteng.txt");
  TempFolder folder;
  folder.Put("ilgsteng.txt", list);
  folder.Put("PRESETS.TXT", ReadFile(Examples + "/PRESETS.TXT"));
  ASSERT_EQ(RunProgram(folder.path(), "\r\n").status, 0);
  std::string good = folder.Get("VUVORUZ.OUT");
  // The list stays outside; the small file system holds the presets and
  // gets the load file.
  std::string written;
  auto outcome = small.Run({{"PRESETS.TXT", ReadFile(Examples + "/PRESETS.TXT")}},
                           (folder / "ilgsteng.txt").string() + "\r\n", written);
  EXPECT_EQ(outcome.output, Greeting() + Report("Disk full", "3010:01C4"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_GT(written.size(), 0u);
  EXPECT_LT(written.size(), good.size());
  EXPECT_EQ(written, good.substr(0, written.size()));
}

// A folder whose file system has no inode left for the load file.
TEST(PosixProgram, FolderThatTakesNoNewFile) {
  // The root folder and PRESETS.TXT take the two inodes.
  SmallFileSystem small("size=64k,nr_inodes=2");
  if (!small.why_not().empty()) GTEST_SKIP() << small.why_not();
  std::string written;
  auto outcome = small.Run({{"PRESETS.TXT", ReadFile(Examples + "/PRESETS.TXT")}},
                           Examples + "/ilgsteng.txt\r\n", written);
  EXPECT_EQ(outcome.output, Greeting() + Report("Too many files", "3010:0012"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(written, "");
}

// A load file that another program holds: here the program that runs from
// it, which the system keeps from being written.
TEST(PosixProgram, LoadFileThatARunningProgramHolds) {
  SampleFolder folder;
  std::filesystem::copy_file("/bin/sleep", folder / "VUVORUZ.OUT");
  std::filesystem::permissions(folder / "VUVORUZ.OUT", std::filesystem::perms::owner_all);
  pid_t holder = fork();
  if (holder == 0) {
    execl((folder / "VUVORUZ.OUT").c_str(), "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Once the program runs from the file, the system refuses to open it for
  // writing.
  bool held = false;
  for (int i = 0; i < 1000 && !held; ++i) {
    int fd = open((folder / "VUVORUZ.OUT").c_str(), O_WRONLY);
    held = fd < 0 && errno == ETXTBSY;
    if (fd >= 0) close(fd);
    if (!held) usleep(10000);
  }
  if (!held) {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    GTEST_SKIP() << "this system lets the file of a running program be written";
  }
  std::string before = folder.Get("VUVORUZ.OUT");
  auto outcome = RunProgram(folder.path(), "\r\n");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(outcome.output, Greeting() + Report("Permission denied", "3010:0012"));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(folder.Get("VUVORUZ.OUT"), before);
}

}  // namespace
}  // namespace ravo::testing
