// Which names may name an input file. The name is used as it is given; a
// name that holds a character no file name of the provider's system may
// hold is refused before the file system sees it.
#pragma once

#include <string_view>

namespace ravo {

// False when `name` holds a wildcard (* ?), a control character (below 32,
// or 127), one of the reserved characters " + , ; < = > [ ] |, or a colon
// anywhere but directly after a drive letter at its start.
bool IsValidFileName(std::string_view name);

}  // namespace ravo
