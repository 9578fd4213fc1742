#include <unistd.h>

#include <cerrno>

#include "platform/command_conventions.h"

namespace ravo {
namespace {

// A bare echo pipes just a line end, an empty reply.
constexpr std::string_view Examples[] = {
    "  echo list.txt | ravo",
    "  echo | ravo                 (converts ilgsteng.txt)",
};

// The page is installed with the program; before that it is in the build
// folder, where man reads it by its path.
constexpr std::string_view Manual[] = {
    "Manual: man ravo (once installed),",
    "        or man -l ravo.1 in the build folder (before an install)",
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
const std::span<const std::string_view> ManualLines = Manual;
const std::span<const std::string_view> OptionLines = Options;

// In the words of the GNU tools' option parser.
std::string RefusalText(const RefusedOption& refused) {
  std::string text = "ravo: ";
  switch (refused.kind) {
    case RefusedOption::Kind::UnknownShort:
      text += "invalid option -- '" + std::string(refused.option) + "'";
      break;
    case RefusedOption::Kind::TakesNoArgument:
      text += "option '" + std::string(refused.option) + "' doesn't allow an argument";
      break;
    case RefusedOption::Kind::UnknownLong:
    case RefusedOption::Kind::UnknownSlash:
      text += "unrecognized option '" + std::string(refused.option) + "'";
      break;
  }
  return text + "\nTry 'ravo --help' for more information.\n";
}

void WriteStandardError(std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace ravo
