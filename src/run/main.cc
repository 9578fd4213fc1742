#include <new>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "failure/failure.h"
#include "failure/memory_reserve.h"
#include "platform/command_conventions.h"
#include "platform/files.h"
#include "run/command_line.h"
#include "run/failure_stop.h"
#include "run/run_driver.h"

// The program asks for the one thing it needs; of its arguments only the
// options for help and for the version count.
// Memory that runs out, here or in the run, ends it with "Out of string
// space".
int main(int argc, char** argv) {
  ravo::Console& console = ravo::SystemConsole();
  const ravo::Failure out_of_memory{ravo::Message::OutOfStringSpace, ravo::site::OutOfMemory};
  if (!ravo::KeepMemoryReserve()) return ravo::StopRun(console, out_of_memory, [] {});
  try {
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (ravo::ReadCommandLine(arguments, ravo::SlashOptions)) {
      case ravo::Request::ShowHelp: return ravo::ShowHelp(console);
      case ravo::Request::ShowVersion: return ravo::ShowVersion(console);
      case ravo::Request::Convert: break;
    }
    return ravo::RunConversion(console, ravo::SystemFiles());
  } catch (const std::bad_alloc&) {
    return ravo::StopRun(console, out_of_memory, [] {});
  }
}
