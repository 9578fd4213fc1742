// How the commands of this platform are written: what its users expect of
// the options and the output of a command.
#pragma once

#include <span>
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
extern const std::string_view ManualLine;
extern const std::span<const std::string_view> OptionLines;

}  // namespace ravo
