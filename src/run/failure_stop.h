// The one place where a failed run ends.
#pragma once

#include <functional>

#include "console/console.h"
#include "failure/failure.h"

namespace ravo {

// Ends a failed run: a line break and the report on the console (two line
// breaks before "STOP"; "*Break*" at the cursor with none), then
// `close_files`, which writes out what is buffered for the load file and
// closes every open file; at a terminal, "Hit any key to return to system"
// and the wait for a key. Returns the exit status, 1.
int StopRun(Console& console, const Failure& failure, const std::function<void()>& close_files);

}  // namespace ravo
