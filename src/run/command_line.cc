/*
 * Turns the arguments into one request and carries out the requests that end without a conversion.
 * ReadCommandLine() only decides and shows nothing; its caller then picks the function for the
 * request. Help and version text go through one routine that writes tables of lines to the
 * console, while a refusal goes to standard error and needs no console.
 */
#include "run/command_line.h"

#include <initializer_list>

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
    "Exit status: 0 after a normal end, 1 after any failure, and 2",
    "after an unknown option, which touches nothing.",
};

constexpr std::string_view OptionsHeading[] = {"", "Options:"};

// As LICENSE has it.
const std::string_view Version[] = {
    "ravo " RAVO_VERSION,
    "Copyright (c) 2026 the ravo developers",
    "License MIT: <https://opensource.org/licenses/MIT>.",
    "This is free software: you are free to change and redistribute it.",
    "There is NO WARRANTY, to the extent permitted by law.",
    "",
    ProviderLine,
};

// Writes the parts in the order given. A console lost midway ends the output there and becomes
// status 1 instead of an exception for the caller.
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

CommandLine ReadCommandLine(std::span<const std::string_view> arguments, bool slash_options) {
  using Kind = RefusedOption::Kind;
  auto refuse = [](Kind kind, std::string_view option, std::string_view argument) {
    return CommandLine{Request::RefuseOption, {kind, option, argument}};
  };
  for (auto argument : arguments) {
    // Tested before the long options, since "--" begins with two dashes itself and would be
    // refused as an unknown one.
    if (argument == "--") break;
    if (argument.starts_with("--")) {
      // Without a '=', find() gives npos and the name is the whole argument. "--help=x" gives the
      // name "--help", 6 characters of 8, so it is refused for its argument; "--hel" matches
      // neither name and is unknown.
      auto name = argument.substr(0, argument.find('='));
      if (name == "--help" || name == "--version") {
        if (name.size() < argument.size()) return refuse(Kind::TakesNoArgument, name, argument);
        return {name == "--help" ? Request::ShowHelp : Request::ShowVersion};
      }
      return refuse(Kind::UnknownLong, argument, argument);
    }
    // With slash options on, "/data" is refused as unknown; with them off it falls through to the
    // end of the loop and is ignored as a name.
    if (slash_options && argument.starts_with('/') && argument.size() > 1) {
      if (argument == "/?") return {Request::ShowHelp};
      return refuse(Kind::UnknownSlash, argument, argument);
    }
    // -h is the one short option, and it decides: what follows it in
    // the same argument is not read.
    if (argument.starts_with('-') && argument.size() > 1) {
      if (argument[1] == 'h') return {Request::ShowHelp};
      // Only the character after the dash is named as the option: "-Vh" is refused for "V", and
      // its h is never reached. The size check above keeps that character in range.
      return refuse(Kind::UnknownShort, argument.substr(1, 1), argument);
    }
  }
  return {Request::Convert};
}

int ShowHelp(Console& console) {
  // The usage line is a single string, so it is passed as a span of one line.
  return Show(console, {{&UsageLine, 1},
                        Description,
                        ReplyOnStandardInput,
                        FileTable,
                        ManualLines,
                        OptionsHeading,
                        OptionLines});
}

int ShowVersion(Console& console) { return Show(console, {Version}); }

int RefuseOption(const RefusedOption& refused) {
  WriteStandardError(RefusalText(refused));
  return RefusedOptionStatus;
}

}  // namespace ravo
