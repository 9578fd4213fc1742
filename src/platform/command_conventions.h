// How the commands of this platform are written: what its users expect of
// the options and the output of a command.
#pragma once

namespace ravo {

// Whether options may be written with a slash, as "/?" on Windows.
extern const bool SlashOptions;

}  // namespace ravo
