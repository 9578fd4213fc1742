#include "failure/memory_reserve.h"

#include <cstdlib>
#include <new>

namespace ravo {
namespace {

void* reserve = nullptr;

// The allocator's handler when it finds no memory: the first time the
// reserve makes room for what follows; the allocation itself fails.
void GiveBackReserveAndFail() {
  std::free(reserve);
  reserve = nullptr;
  throw std::bad_alloc();
}

}  // namespace

bool KeepMemoryReserve() {
  reserve = std::malloc(MemoryReserveBytes);
  // Touched, so that the pages are there when they are needed.
  if (reserve) static_cast<volatile char*>(reserve)[0] = 0;
  std::set_new_handler(GiveBackReserveAndFail);
  return reserve != nullptr;
}

}  // namespace ravo
