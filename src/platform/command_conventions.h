// How the commands of this platform are written: what its users expect of
// the options and the output of a command.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ravo {

// Whether options may be written with a slash, as "/?" on Windows.
extern const bool SlashOptions;

// The line end of a command's own output, such as its help: LF, or CR LF
// on Windows. (The run's dialogue ends its lines by the console's rule.)
extern const std::string_view NativeLineEnd;

// The platform's own parts of the usage text, each line shorter than 70
// characters: the usage line, how to give the reply on standard input
// where its users type commands, where its manual is, and the options as
// they are written there.
extern const std::string_view UsageLine;
extern const std::span<const std::string_view> ReplyOnStandardInput;
extern const std::span<const std::string_view> ManualLines;
extern const std::span<const std::string_view> OptionLines;

// An option that the program does not take, as the command line held it.
struct RefusedOption {
  enum class Kind {
    UnknownLong,      // "--hel", "--hel=3"
    UnknownShort,     // a character after one dash that is no option: "-V"
    UnknownSlash,     // "/x", where options take slashes
    TakesNoArgument,  // "--help=3": an option that takes no value given one
  };
  Kind kind;
  // The letter of UnknownShort, the option's name ("--help") of
  // TakesNoArgument, else the argument whole.
  std::string_view option;
  // The argument as it stands on the command line.
  std::string_view argument;
};

// What this platform's users read of a refused option: what is wrong, then
// where to find the options; each line ended by NativeLineEnd.
std::string RefusalText(const RefusedOption& refused);

// Writes `text` to standard error as it is. A standard error that cannot
// be written loses it: the exit status tells all the same.
void WriteStandardError(std::string_view text);

}  // namespace ravo
