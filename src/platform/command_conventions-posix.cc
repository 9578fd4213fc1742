#include "platform/command_conventions.h"

namespace ravo {

// A slash begins a path.
const bool SlashOptions = false;

}  // namespace ravo
