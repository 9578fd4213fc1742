// The item reader over arbitrary bytes: it reads every input as the
// reference converter's reader does (the same items, the places in them
// that it must note, the same failure, however the bytes arrive and however
// it is called; a difference shows both readings and aborts); items never hold NUL or the
// end-of-file mark, never anything from beyond the mark, never more than the text limit; and
// outside double quotes, a file whose lines all end in CR LF reads the same with LF or LF CR line
// ends.
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "input/item_reader.h"
#include "support/item_readings.h"
#include "support/memory_io.h"
#include "support/reference_check.h"
#include "text/text.h"

using namespace ravo;
using fuzzing::Expect;

using testing::AllCalls;
using testing::NotedReading;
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

// Both readings, for a difference.
std::string Both(const NotedReading& program, const NotedReading& reference) {
  std::ostringstream said;
  said << "the program reads:\n";
  testing::PrintTo(program, &said);
  said << "\nthe reference reads:\n";
  testing::PrintTo(reference, &said);
  return said.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  for (auto calls : AllCalls) {
    NotedReading expected = testing::ReferenceReading(bytes, calls);
    for (std::size_t chunk : {BlockSize, std::size_t{1}, std::size_t{7}}) {
      NotedReading read = ReadNoted<ItemReader>(bytes, chunk, calls);
      Expect(read == expected, Both(read, expected) + "\n(" + std::to_string(chunk) +
                                   " bytes a read, calls " +
                                   std::to_string(static_cast<int>(calls)) + ")");
    }
  }
  Reading whole = ReadAll(bytes, BlockSize);
  std::size_t data_bytes = std::min(bytes.find('\x1a'), bytes.size());
  std::size_t delivered = 0;
  for (const auto& item : whole.items) {
    Expect(item.find('\0') == std::string::npos && item.find('\x1a') == std::string::npos,
           "an item holds NUL or Ctrl-Z: " + testing::Shown(item));
    Expect(item.size() <= MaxTextLength, "an item past the text limit");
    delivered += item.size();
  }
  Expect(delivered <= data_bytes, "more bytes delivered than the data hold");
  Expect(ReadAll(bytes, 1) == whole && ReadAll(bytes, 7) == whole,
         "the items differ by the bytes a read");
  if (bytes.find('"') == std::string::npos && OnlyCrLfLineEnds(bytes)) {
    Expect(ReadAll(WithLineEnds(bytes, "\n"), BlockSize) == whole, "LF line ends read otherwise");
    Expect(ReadAll(WithLineEnds(bytes, "\n\r"), BlockSize) == whole,
           "LF CR line ends read otherwise");
  }
  return 0;
}
