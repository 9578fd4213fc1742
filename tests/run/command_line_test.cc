#include "run/command_line.h"

#include <gtest/gtest.h>

#include <vector>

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

TEST(ShowHelp, TheUsageText) {
  testing::FakeConsole console;
  EXPECT_EQ(ShowHelp(console), 0);
  EXPECT_EQ(console.screen,
            "Usage: ravo [--help | --version]\n"
            "\n"
            "ravo turns an ILGRadio station list into VUVORUZ.OUT, a load file\n"
            "for the VOVIZOR database loader, with the receiver presets of\n"
            "PRESETS.TXT. Run it in the folder that holds the files: it asks\n"
            "for the name of the station list, and Enter takes ilgsteng.txt.\n"
            "\n"
            "In a script, give the name on standard input:\n"
            "  echo list.txt | ravo\n"
            "  echo | ravo                 (converts ilgsteng.txt)\n"
            "\n"
            "Files (PRESETS.TXT and VUVORUZ.OUT in the current folder):\n"
            "  ilgsteng.txt  read     the station list, or the one named\n"
            "  PRESETS.TXT   read     your presets; it may be empty\n"
            "  VUVORUZ.OUT   written  the load file, created or emptied\n"
            "\n"
            "Exit status: 0 after a normal end, 1 after any failure.\n"
            "Manual: man ravo; on Windows MANUAL.txt, beside ravo.exe.\n"
            "\n"
            "Options:\n"
            "  -h, --help  show this text and end (on Windows also /?)\n"
            "  --version   show the version and end\n");
  EXPECT_EQ(console.clears, 0);
}

}  // namespace
}  // namespace ravo
