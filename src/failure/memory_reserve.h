// Memory kept back for the failure stop. When the program runs out of
// memory, the reserve goes back to the allocator before std::bad_alloc is
// thrown, so that the throw, the report and the closing of the files have
// room, and the run ends with "Out of string space" rather than an abort.
#pragma once

#include <cstddef>

namespace ravo {

inline constexpr std::size_t MemoryReserveBytes = 8 * 1024;

// Takes the reserve and has every allocation that fails give it back and
// throw std::bad_alloc. False when not even the reserve can be had.
bool KeepMemoryReserve();

}  // namespace ravo
