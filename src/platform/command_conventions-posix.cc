#include "platform/command_conventions.h"

namespace ravo {
namespace {

constexpr std::string_view Examples[] = {
    "  echo list.txt | ravo",
    "  echo | ravo                 (converts ilgsteng.txt)",
};

}  // namespace

// A slash begins a path.
const bool SlashOptions = false;

const std::string_view NativeLineEnd = "\n";

const std::span<const std::string_view> ReplyOnStandardInput = Examples;

}  // namespace ravo
