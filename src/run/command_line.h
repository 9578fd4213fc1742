// The command line, read as the tools of the platform read theirs: an
// option asking for help or for the version shows that and ends, any other
// option is refused before anything is touched, and the names among the
// arguments are ignored, since the station list is named in the reply.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"
#include "platform/command_conventions.h"

namespace ravo {

// The exit status after a refused option, as GNU tools end on a command
// line they cannot take; a run that converted or failed ends in 0 or 1.
inline constexpr int RefusedOptionStatus = 2;

enum class Request { Convert, ShowHelp, ShowVersion, RefuseOption };

struct CommandLine {
  Request request = Request::Convert;
  RefusedOption refused{};  // for RefuseOption
};

// Reads `arguments`, the program's name left out, from the first on, as
// GNU tools read theirs; the first option decides. Options: --help, -h
// (and /? where `slash_options`, as on Windows), --version. After one dash
// each character is a short option ("-hV" is -h, which decides, then -V),
// and "--" ends the options. Any other argument that begins with a dash
// (or a slash, where `slash_options`) is refused; a lone "-" or "/", an
// empty argument and every other argument are names, which are ignored.
CommandLine ReadCommandLine(std::span<const std::string_view> arguments, bool slash_options);

// Shows what the program does and how to run it; returns the exit status.
int ShowHelp(Console& console);

// Shows the program's name and version, its copyright and licence, and the
// provider's address; returns the exit status.
int ShowVersion(Console& console);

// Tells on standard error which option is refused and where the options
// are told; returns RefusedOptionStatus.
int RefuseOption(const RefusedOption& refused);

}  // namespace ravo
