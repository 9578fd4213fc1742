#include "platform/command_conventions.h"

// The page takes no command line: it has no options and no usage text. Its
// console's own lines end as the run's lines do.
namespace ravo {

const bool SlashOptions = false;

const std::string_view NativeLineEnd = "\r\n";

const std::string_view UsageLine = "";
const std::span<const std::string_view> ReplyOnStandardInput = {};
const std::span<const std::string_view> ManualLines = {};
const std::span<const std::string_view> OptionLines = {};

}  // namespace ravo
