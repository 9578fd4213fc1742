// The command line. The program converts whatever it is given, except that
// an option asking for help or for the version shows that and ends.
#pragma once

#include <span>
#include <string_view>

#include "console/console.h"

namespace ravo {

enum class Request { Convert, ShowHelp, ShowVersion };

// The first of --help, -h (and /? where `slash_options`, as on Windows) or
// --version among `arguments`, the program's name left out, decides; "--"
// ends the options. Every other argument is ignored: callers may pass some.
Request ReadCommandLine(std::span<const std::string_view> arguments, bool slash_options);

// Shows what the program does and how to run it; returns the exit status.
int ShowHelp(Console& console);

// Shows the program's name and version, and the provider's address.
int ShowVersion(Console& console);

}  // namespace ravo
