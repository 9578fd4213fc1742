/*
 * Decides from the arguments whether to show the help, show the version or convert, and prints the
 * first two. The texts are tables of lines, some kept here and some taken from the platform's
 * conventions, and Show writes them in order. Its result serves as the exit status.
 */
#include "run/command_line.h"

#include <initializer_list>

#include "platform/command_conventions.h"
#include "run/run_driver.h"

// The version is a setting of the build.
#if !defined(RAVO_VERSION)
#error "the build defines RAVO_VERSION"
#endif

namespace ravo {
namespace {

// Every line is shorter than 70 characters, as all the program shows. The
// ways to give the reply on standard input are the platform's.
constexpr std::string_view Description[] = {
    "",
    "ravo turns an ILGRadio station list into VUVORUZ.OUT, a load file",
    "for the VOVIZOR database loader, with the receiver presets of",
    "PRESETS.TXT. Run it in the folder that holds the files: it asks",
    "for the name of the station list, and Enter takes ilgsteng.txt.",
    "A name on the command line is ignored; give it as the reply.",
    "",
    "In a script, give the name on standard input:",
};

constexpr std::string_view FileTable[] = {
    "",
    "Files (PRESETS.TXT and VUVORUZ.OUT in the current folder):",
    "  ilgsteng.txt  read     the station list, or the one named",
    "  PRESETS.TXT   read     your presets; it may be empty",
    "  VUVORUZ.OUT   written  the load file, created or emptied",
    "",
    "Exit status: 0 after a normal end, 1 after any failure.",
};

constexpr std::string_view OptionsHeading[] = {"", "Options:"};

const std::string_view Version[] = {"ravo " RAVO_VERSION, ProviderLine};

// Each part is a span over a table, so tables of different lengths can be chained without copying.
// Losing the output midway ends the text quietly with 1, since there is nowhere left to report it.
int Show(Console& console, std::initializer_list<std::span<const std::string_view>> parts) {
  try {
    for (auto part : parts)
      for (auto line : part) console.WriteNativeLine(line);
    return 0;
  } catch (const ConsoleLost&) {
    return 1;
  }
}

}  // namespace

// The first option recognised wins, and other arguments are passed over: "list.txt --version
// --help" shows the version. After "--" nothing counts as an option, so "-- --help" converts. "/?"
// is an option only where slash_options is set.
Request ReadCommandLine(std::span<const std::string_view> arguments, bool slash_options) {
  for (auto argument : arguments) {
    if (argument == "--") break;
    if (argument == "--help" || argument == "-h" || (slash_options && argument == "/?"))
      return Request::ShowHelp;
    if (argument == "--version") return Request::ShowVersion;
  }
  return Request::Convert;
}

int ShowHelp(Console& console) {
  // UsageLine and ManualLine are single lines, so each is wrapped as a span of length 1 to stand
  // beside the tables.
  return Show(console, {{&UsageLine, 1},
                        Description,
                        ReplyOnStandardInput,
                        FileTable,
                        {&ManualLine, 1},
                        OptionsHeading,
                        OptionLines});
}

int ShowVersion(Console& console) { return Show(console, {Version}); }

}  // namespace ravo
