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

// "/?" is the one option with a slash: "/help" or "/version" would be
// taken as no option at all, and the program would convert.
constexpr std::string_view Options[] = {
    "  /?, -h, --help  show this text and end",
    "  --version       show the version and end",
};

}  // namespace

const bool SlashOptions = true;

const std::string_view NativeLineEnd = "\r\n";

const std::string_view UsageLine = "Usage: ravo [/? | --help | --version]";
const std::span<const std::string_view> ReplyOnStandardInput = Examples;
const std::string_view ManualLine = "Manual: MANUAL.txt, beside ravo.exe";
const std::span<const std::string_view> OptionLines = Options;

}  // namespace ravo
