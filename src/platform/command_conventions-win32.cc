#include "platform/command_conventions.h"

namespace ravo {

const bool SlashOptions = true;

}  // namespace ravo
