// Searching runs of bytes for the few that matter, many bytes at a time
// where the processor can: the reader's scan for the bytes that end a run
// of an item, and the record's for the load file's delimiters.
#pragma once

#include <cstddef>
#include <span>

namespace ravo {

// Bytes that FindStop may read past the end of its run; they must belong
// to the same buffer.
inline constexpr std::size_t SearchPadding = 32;

// The first byte in [from, to) that is at most `limit` (as unsigned) or is
// `special`; `to` when there is none. Reads up to SearchPadding bytes past
// `to`.
const char* FindStop(const char* from, const char* to, unsigned char limit, char special);

// The first byte in [from, to) that is `a` or `b`; `to` when there is none.
// Reads nothing past `to`.
const char* FindEither(const char* from, const char* to, char a, char b);

// A way of searching: byte by byte, or many bytes at a time with the
// vector instructions of a processor.
struct ByteSearch {
  const char* (*find_stop)(const char* from, const char* to, unsigned char limit, char special);
  const char* (*find_either)(const char* from, const char* to, char a, char b);
};

// The ways this build has and this processor runs, byte by byte first;
// FindStop and FindEither take the last, the fastest.
std::span<const ByteSearch> ByteSearches();

}  // namespace ravo
