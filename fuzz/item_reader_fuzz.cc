// The item reader over arbitrary bytes: it reads every input as the plain
// reader does (the same items, the same places noted in them, the same
// failure, however the bytes arrive and however it is called; a difference
// aborts); items never hold NUL or the end-of-file mark, never anything from
// beyond the mark, never more than the text limit; and outside double
// quotes, a file whose lines all end in CR LF reads the same with LF or LF CR
// line ends.
#include <cstdlib>
#include <string>
#include <vector>

#include "input/item_reader.h"
#include "input/item_reader_plain.h"
#include "support/item_readings.h"
#include "support/memory_io.h"
#include "text/text.h"

using namespace ravo;

using testing::AllCalls;
using testing::ReadAll;
using testing::Reading;
using testing::ReadNoted;

namespace {

// Whether every CR and every LF of `bytes` belongs to a CR LF.
bool OnlyCrLfLineEnds(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')) return false;
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) return false;
  }
  return true;
}

std::string WithLineEnds(const std::string& bytes, const std::string& line_end) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text += line_end;
      ++i;
    } else {
      text += bytes[i];
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (auto calls : AllCalls) {
    auto plain = ReadNoted<PlainItemReader>(bytes, BlockSize, calls);
    for (std::size_t chunk : {BlockSize, std::size_t{1}, std::size_t{7}})
      if (!(ReadNoted<ItemReader>(bytes, chunk, calls) == plain)) std::abort();
  }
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
  if (bytes.find('"') == std::string::npos && OnlyCrLfLineEnds(bytes)) {
    if (!(ReadAll(WithLineEnds(bytes, "\n"), BlockSize) == whole)) std::abort();
    if (!(ReadAll(WithLineEnds(bytes, "\n\r"), BlockSize) == whole)) std::abort();
  }
  return 0;
}
