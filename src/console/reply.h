// The one keyboard reply of a run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace ravo {

// The value of a reply line, or nothing when the line is rejected. Leading
// spaces and tabs go. A line that then begins with a double quote gives the
// text up to the next double quote (or the end), untrimmed, and may only be
// followed by spaces and tabs; any other line gives its text with trailing
// spaces removed, and may hold no comma.
std::optional<std::string> ParseReply(std::string_view line);

// Shows `prompt`, reads a reply line and returns its value. A rejected reply
// is answered with "Redo from start" and asked for again. Fails with "Input
// past end of file" when standard input ends before a line end, and with
// "*Break*" on Ctrl-C.
std::string ReadReply(Console& console, std::string_view prompt);

}  // namespace ravo
