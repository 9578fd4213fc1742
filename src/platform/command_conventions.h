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

// How to give the reply on standard input where this platform's users type
// commands: lines of the usage text, each shorter than 70 characters.
extern const std::span<const std::string_view> ReplyOnStandardInput;

}  // namespace ravo
