#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/command_conventions.h"
#include "platform/files.h"
#include "run/command_line.h"
#include "run/run_driver.h"

// The program asks for the one thing it needs; of its arguments only the
// options for help and for the version count.
int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  ravo::Console& console = ravo::SystemConsole();
  switch (ravo::ReadCommandLine(arguments, ravo::SlashOptions)) {
    case ravo::Request::ShowHelp: return ravo::ShowHelp(console);
    case ravo::Request::ShowVersion: return ravo::ShowVersion(console);
    case ravo::Request::Convert: break;
  }
  return ravo::RunConversion(console, ravo::SystemFiles());
}
