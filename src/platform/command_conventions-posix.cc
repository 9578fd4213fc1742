#include "platform/command_conventions.h"

namespace ravo {
namespace {

constexpr std::string_view Examples[] = {
    "  echo list.txt | ravo",
    "  echo | ravo                 (converts ilgsteng.txt)",
};

constexpr std::string_view Options[] = {
    "  -h, --help  show this text and end",
    "  --version   show the version and end",
};

}  // namespace

// A slash begins a path.
const bool SlashOptions = false;

const std::string_view NativeLineEnd = "\n";

const std::string_view UsageLine = "Usage: ravo [--help | --version]";
const std::span<const std::string_view> ReplyOnStandardInput = Examples;
const std::string_view ManualLine = "Manual: man ravo, or man -l ravo.1 in the build folder";
const std::span<const std::string_view> OptionLines = Options;

}  // namespace ravo
