// Searching runs of bytes for the few that matter, many bytes at a time
// where the processor can: the reader's scan for the bytes that end a run
// of an item, and the record's for the load file's delimiters.
#pragma once

#include <cstddef>
#include <span>

namespace ravo {

// Bytes that FindStop may read past the end of its run; they must belong
// to the same buffer.
inline constexpr std::size_t SearchPadding = 64;

// What FindStop looks for: bytes up to a limit (as unsigned), and up to
// three others.
struct Stops {
  unsigned char limit;
  char a, b, c;
};

// A way of searching: byte by byte, or many bytes at a time with the
// vector instructions of a processor.
struct ByteSearch {
  const char* (*find_stop)(const char* from, const char* to, const Stops& stops);
  const char* (*find_either)(const char* from, const char* to, char a, char b);
};

// The ways this build has and this processor runs, byte by byte first;
// FindStop and FindEither take the last, the fastest.
std::span<const ByteSearch> ByteSearches();
extern const ByteSearch FastestByteSearch;

// The first byte in [from, to) that `stops` names; `to` when there is none.
// Reads up to SearchPadding bytes past `to`.
inline const char* FindStop(const char* from, const char* to, const Stops& stops) {
  return FastestByteSearch.find_stop(from, to, stops);
}

// The first byte in [from, to) that is `a` or `b`; `to` when there is none.
// Reads nothing past `to`.
inline const char* FindEither(const char* from, const char* to, char a, char b) {
  return FastestByteSearch.find_either(from, to, a, b);
}

}  // namespace ravo
