#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/command_conventions.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

TEST(ReadCommandLine, OnlyHelpAndVersionCount) {
  struct Case {
    std::vector<std::string_view> arguments;
    bool slash_options;
    Request request;
  } cases[] = {
      {{}, false, Request::Convert},
      {{"--help"}, false, Request::ShowHelp},
      {{"-h"}, false, Request::ShowHelp},
      {{"--version"}, false, Request::ShowVersion},
      {{"list.txt", "--version"}, false, Request::ShowVersion},
      {{"--version", "--help"}, false, Request::ShowVersion},
      {{"-h", "--version"}, false, Request::ShowHelp},
      {{"/?"}, true, Request::ShowHelp},
      // "/?" is the only slash form, as the Windows usage says.
      {{"/help"}, true, Request::Convert},
      {{"/version"}, true, Request::Convert},
      // A slash begins a path where options take dashes.
      {{"/?"}, false, Request::Convert},
      {{"--", "--help"}, false, Request::Convert},
      {{"list.txt"}, false, Request::Convert},
      {{"-x", "--helpme", "--Version", "-help", "-H", "-v", "-V"}, false, Request::Convert},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto argument : c.arguments) shown += std::string(argument) + " ";
    EXPECT_EQ(ReadCommandLine(c.arguments, c.slash_options), c.request) << shown;
  }
}

TEST(ShowVersion, NameVersionAndAddress) {
  testing::FakeConsole console;
  EXPECT_EQ(ShowVersion(console), 0);
  EXPECT_EQ(console.screen,
            "ravo " RAVO_VERSION "\nObtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS "\n");
  EXPECT_EQ(console.clears, 0);
}

// The usage text of this platform, whole: every line shorter than 70
// characters, as all that the program shows, each platform naming its own
// forms of the options and its own manual.
TEST(ShowHelp, TheUsageText) {
  const std::string common =
      "\n"
      "ravo turns an ILGRadio station list into VUVORUZ.OUT, a load file\n"
      "for the VOVIZOR database loader, with the receiver presets of\n"
      "PRESETS.TXT. Run it in the folder that holds the files: it asks\n"
      "for the name of the station list, and Enter takes ilgsteng.txt.\n"
      "A name on the command line is ignored; give it as the reply.\n"
      "\n"
      "In a script, give the name on standard input:\n";
  const std::string files =
      "\n"
      "Files (PRESETS.TXT and VUVORUZ.OUT in the current folder):\n"
      "  ilgsteng.txt  read     the station list, or the one named\n"
      "  PRESETS.TXT   read     your presets; it may be empty\n"
      "  VUVORUZ.OUT   written  the load file, created or emptied\n"
      "\n"
      "Exit status: 0 after a normal end, 1 after any failure.\n";
  const std::string posix = "Usage: ravo [--help | --version]\n" + common +
                            "  echo list.txt | ravo\n"
                            "  echo | ravo                 (converts ilgsteng.txt)\n" +
                            files +
                            "Manual: man ravo, or man -l ravo.1 in the build folder\n"
                            "\n"
                            "Options:\n"
                            "  -h, --help  show this text and end\n"
                            "  --version   show the version and end\n";
  const std::string windows =
      "Usage: ravo [/? | --help | --version]\n" + common +
      "  echo list.txt | ravo        (cmd)\n"
      "  echo. | ravo                (cmd: converts ilgsteng.txt)\n"
      "  'list.txt' | .\\ravo.exe     (PowerShell)\n"
      "  '' | .\\ravo.exe             (PowerShell: converts ilgsteng.txt)\n" +
      files +
      "Manual: MANUAL.txt, beside ravo.exe\n"
      "\n"
      "Options:\n"
      "  /?, -h, --help  show this text and end\n"
      "  --version       show the version and end\n";
  testing::FakeConsole console;
  EXPECT_EQ(ShowHelp(console), 0);
  EXPECT_EQ(console.clears, 0);
  EXPECT_EQ(console.screen, SlashOptions ? windows : posix);
  for (std::size_t start = 0; start < console.screen.size();) {
    std::size_t end = console.screen.find('\n', start);
    EXPECT_LT(end - start, 70u) << console.screen.substr(start, end - start);
    start = end + 1;
  }
}

}  // namespace
}  // namespace ravo
