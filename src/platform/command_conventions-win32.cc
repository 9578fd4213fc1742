#include <windows.h>

#include "platform/command_conventions.h"

namespace ravo {
namespace {

// In cmd a bare "echo" prints "ECHO is on."; "echo." prints an empty line.
constexpr std::string_view Examples[] = {
    "  echo list.txt | ravo        (cmd)",
    "  echo. | ravo                (cmd: converts ilgsteng.txt)",
    "  'list.txt' | .\\ravo.exe     (PowerShell)",
    "  '' | .\\ravo.exe             (PowerShell: converts ilgsteng.txt)",
};

constexpr std::string_view Manual[] = {"Manual: MANUAL.txt, beside ravo.exe"};

// "/?" is the one option with a slash: "/help" or "/version" is refused
// as any other unknown option is.
constexpr std::string_view Options[] = {
    "  /?, -h, --help  show this text and end",
    "  --version       show the version and end",
};

}  // namespace

const bool SlashOptions = true;

const std::string_view NativeLineEnd = "\r\n";

const std::string_view UsageLine = "Usage: ravo [/? | --help | --version]";
const std::span<const std::string_view> ReplyOnStandardInput = Examples;
const std::span<const std::string_view> ManualLines = Manual;
const std::span<const std::string_view> OptionLines = Options;

// In the words of the commands of Windows, such as tasklist: the option
// as it was typed, the letter of a short one with its dash.
std::string RefusalText(const RefusedOption& refused) {
  std::string option = refused.kind == RefusedOption::Kind::UnknownShort
                           ? "-" + std::string(refused.option)
                           : std::string(refused.argument);
  return "ERROR: Invalid argument/option - '" + option + "'.\r\nType \"ravo /?\" for usage.\r\n";
}

void WriteStandardError(std::string_view text) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written == 0)
      return;
    text.remove_prefix(written);
  }
}

}  // namespace ravo
