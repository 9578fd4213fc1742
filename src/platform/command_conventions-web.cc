#include "platform/command_conventions.h"

// The page takes no command line: it has no options, no usage text and no
// standard error, so of this platform's conventions it needs only the line
// end of its console's own lines, which end as the run's lines do.
namespace ravo {

const std::string_view NativeLineEnd = "\r\n";

}  // namespace ravo
