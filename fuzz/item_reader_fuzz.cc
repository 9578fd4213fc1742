// The item reader over arbitrary bytes: items never hold NUL or the
// end-of-file mark, never anything from beyond the mark, never more than
// the text limit; and the items do not depend on how the bytes arrive.
#include <cstdlib>
#include <string>
#include <vector>

#include "input/item_reader.h"
#include "input/text.h"
#include "support/memory_io.h"

using namespace ravo;

using testing::ReadAll;
using testing::Reading;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  Reading whole = ReadAll(bytes, BlockSize);
  std::size_t data_bytes = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t delivered = 0;
  for (const auto& item : whole.items) {
    if (item.find('\0') != std::string::npos || item.find('\x1a') != std::string::npos)
      std::abort();
    if (item.size() > MaxTextLength) std::abort();
    delivered += item.size();
  }
  if (delivered > data_bytes) std::abort();
  if (!(ReadAll(bytes, 1) == whole) || !(ReadAll(bytes, 7) == whole)) std::abort();
  return 0;
}
