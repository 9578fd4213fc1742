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

}  // namespace

const bool SlashOptions = true;

const std::string_view NativeLineEnd = "\r\n";

const std::span<const std::string_view> ReplyOnStandardInput = Examples;

}  // namespace ravo
