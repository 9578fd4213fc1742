#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/command_conventions.h"
#include "support/memory_io.h"

namespace ravo {
namespace {

// The first option decides; a name is ignored wherever it stands; an
// option that is not one of the three is refused, as GNU tools refuse what
// their option parser does not know.
TEST(ReadCommandLine, TheFirstOptionDecides) {
  using enum Request;
  using enum RefusedOption::Kind;
  struct Case {
    std::vector<std::string_view> arguments;
    bool slash_options;
    Request request;
    RefusedOption refused = {};  // for a refusal
  } cases[] = {
      {{}, false, Convert},
      {{"--help"}, false, ShowHelp},
      {{"-h"}, false, ShowHelp},
      {{"--version"}, false, ShowVersion},
      {{"list.txt", "--version"}, false, ShowVersion},
      {{"--version", "--help"}, false, ShowVersion},
      {{"-h", "--version"}, false, ShowHelp},
      {{"--version", "--hel"}, false, ShowVersion},
      {{"-h", "-V"}, false, ShowHelp},
      // Names are ignored: a lone dash too, which names standard input to
      // the tools that read files, and an empty argument.
      {{"list.txt"}, false, Convert},
      {{"-"}, false, Convert},
      {{""}, false, Convert},
      {{"list.txt", "-", "", "a b"}, false, Convert},
      // "--" ends the options: what follows it is a name.
      {{"--", "--help"}, false, Convert},
      {{"--", "--hel", "-V"}, false, Convert},
      {{"--"}, false, Convert},
      // Long options are written whole: no abbreviation, no other case.
      {{"--hel"}, false, RefuseOption, {UnknownLong, "--hel", "--hel"}},
      {{"--h"}, false, RefuseOption, {UnknownLong, "--h", "--h"}},
      {{"--helpme"}, false, RefuseOption, {UnknownLong, "--helpme", "--helpme"}},
      {{"--Version"}, false, RefuseOption, {UnknownLong, "--Version", "--Version"}},
      {{"--verbose", "--help"}, false, RefuseOption, {UnknownLong, "--verbose", "--verbose"}},
      {{"list.txt", "--hel"}, false, RefuseOption, {UnknownLong, "--hel", "--hel"}},
      {{"---"}, false, RefuseOption, {UnknownLong, "---", "---"}},
      {{"--hel=3"}, false, RefuseOption, {UnknownLong, "--hel=3", "--hel=3"}},
      {{"--=3"}, false, RefuseOption, {UnknownLong, "--=3", "--=3"}},
      // Neither option takes a value.
      {{"--help=3"}, false, RefuseOption, {TakesNoArgument, "--help", "--help=3"}},
      {{"--version="}, false, RefuseOption, {TakesNoArgument, "--version", "--version="}},
      // Short options: one a character after the dash, -h the only one.
      {{"-V"}, false, RefuseOption, {UnknownShort, "V", "-V"}},
      {{"-H"}, false, RefuseOption, {UnknownShort, "H", "-H"}},
      {{"-help"}, false, ShowHelp},
      {{"-hV"}, false, ShowHelp},
      {{"-Vh"}, false, RefuseOption, {UnknownShort, "V", "-Vh"}},
      {{"-xh", "--help"}, false, RefuseOption, {UnknownShort, "x", "-xh"}},
      {{"-\xC3\xA9"}, false, RefuseOption, {UnknownShort, "\xC3", "-\xC3\xA9"}},
      {{"-?"}, false, RefuseOption, {UnknownShort, "?", "-?"}},
      // A slash begins a path where options take dashes.
      {{"/?"}, false, Convert},
      {{"/x"}, false, Convert},
      // Where options take slashes too, "/?" is the one written so.
      {{"/?"}, true, ShowHelp},
      {{"list.txt", "/?"}, true, ShowHelp},
      {{"/help"}, true, RefuseOption, {UnknownSlash, "/help", "/help"}},
      {{"/version"}, true, RefuseOption, {UnknownSlash, "/version", "/version"}},
      {{"/x", "/?"}, true, RefuseOption, {UnknownSlash, "/x", "/x"}},
      {{"/?x"}, true, RefuseOption, {UnknownSlash, "/?x", "/?x"}},
      {{"/"}, true, Convert},
      {{"--", "/x"}, true, Convert},
      {{"-x"}, true, RefuseOption, {UnknownShort, "x", "-x"}},
      {{"--hel"}, true, RefuseOption, {UnknownLong, "--hel", "--hel"}},
      {{"-h"}, true, ShowHelp},
      {{"--version"}, true, ShowVersion},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (auto argument : c.arguments) shown += "'" + std::string(argument) + "' ";
    auto read = ReadCommandLine(c.arguments, c.slash_options);
    EXPECT_EQ(read.request, c.request) << shown;
    if (c.request != RefuseOption || read.request != RefuseOption) continue;
    EXPECT_EQ(read.refused.kind, c.refused.kind) << shown;
    EXPECT_EQ(read.refused.option, c.refused.option) << shown;
    EXPECT_EQ(read.refused.argument, c.refused.argument) << shown;
  }
}

// What a user reads of a refused option, whole, in the words of the
// platform's own tools.
TEST(RefusalText, InThePlatformsWords) {
  using enum RefusedOption::Kind;
  struct Case {
    RefusedOption refused;
    const char* posix;
    const char* windows;
  } cases[] = {
      {{UnknownLong, "--hel", "--hel"},
       "ravo: unrecognized option '--hel'\n",
       "ERROR: Invalid argument/option - '--hel'.\r\n"},
      {{UnknownShort, "V", "-V"},
       "ravo: invalid option -- 'V'\n",
       "ERROR: Invalid argument/option - '-V'.\r\n"},
      {{UnknownShort, "x", "-xh"},
       "ravo: invalid option -- 'x'\n",
       "ERROR: Invalid argument/option - '-x'.\r\n"},
      {{TakesNoArgument, "--help", "--help=3"},
       "ravo: option '--help' doesn't allow an argument\n",
       "ERROR: Invalid argument/option - '--help=3'.\r\n"},
      {{UnknownSlash, "/x", "/x"},
       "ravo: unrecognized option '/x'\n",
       "ERROR: Invalid argument/option - '/x'.\r\n"},
  };
  for (const auto& c : cases) {
    std::string expected = SlashOptions
                               ? std::string(c.windows) + "Type \"ravo /?\" for usage.\r\n"
                               : std::string(c.posix) + "Try 'ravo --help' for more information.\n";
    EXPECT_EQ(RefusalText(c.refused), expected) << c.refused.argument;
  }
}

TEST(ShowVersion, NameVersionCopyrightLicenceAndAddress) {
  testing::FakeConsole console;
  EXPECT_EQ(ShowVersion(console), 0);
  EXPECT_EQ(console.screen, "ravo " RAVO_VERSION
                            "\n"
                            "Copyright (c) 2026 the ravo developers\n"
                            "License MIT: <https://opensource.org/licenses/MIT>.\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n"
                            "\n"
                            "Obtain ILGRadio Data from " RAVO_PROVIDER_ADDRESS "\n");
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
      "Exit status: 0 after a normal end, 1 after any failure, and 2\n"
      "after an unknown option, which touches nothing.\n";
  const std::string posix = "Usage: ravo [--help | --version]\n" + common +
                            "  echo list.txt | ravo\n"
                            "  echo | ravo                 (converts ilgsteng.txt)\n" +
                            files +
                            "Manual: man ravo (once installed),\n"
                            "        or man -l ravo.1 in the build folder (before an install)\n"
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
