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
// options count. An option that it does not take is refused before the
// console is set up or a file opened, so that nothing is touched.
// Memory that runs out, here or in the run, ends it with "Out of string
// space".
int main(int argc, char** argv) {
  const ravo::Failure out_of_memory{ravo::Message::OutOfStringSpace, ravo::site::OutOfMemory};
  if (!ravo::KeepMemoryReserve()) return ravo::StopRun(ravo::SystemConsole(), out_of_memory, [] {});
  try {
    std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    auto command_line = ravo::ReadCommandLine(arguments, ravo::SlashOptions);
    switch (command_line.request) {
      case ravo::Request::RefuseOption: return ravo::RefuseOption(command_line.refused);
      case ravo::Request::ShowHelp: return ravo::ShowHelp(ravo::SystemConsole());
      case ravo::Request::ShowVersion: return ravo::ShowVersion(ravo::SystemConsole());
      case ravo::Request::Convert: break;
    }
    return ravo::RunConversion(ravo::SystemConsole(), ravo::SystemFiles());
  } catch (const std::bad_alloc&) {
    return ravo::StopRun(ravo::SystemConsole(), out_of_memory, [] {});
  }
}
