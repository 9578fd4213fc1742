#include "input/byte_search.h"

#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravo {

const char* FindFirstOfByByte(const char* from, const char* to, const ByteSet& set) {
  while (from < to && !set.Contains(*from)) ++from;
  return from;
}

const char* FindFirstAbove127ByByte(const char* from, const char* to) {
  while (from < to && static_cast<unsigned char>(*from) <= 127) ++from;
  return from;
}

#if defined(__SSE2__)

namespace {

// The bytes of a set of Size bytes, each in every lane of a vector.
template <std::size_t Size>
struct Sought {
  explicit Sought(const ByteSet& set) {
    for (std::size_t i = 0; i < Size; ++i) bytes[i] = _mm_set1_epi8(set[i]);
  }
  // A bit for each of the 16 bytes at `at` that equals one of the set.
  unsigned Matches(const char* at) const {
    __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i found = _mm_cmpeq_epi8(run, bytes[0]);
    for (std::size_t i = 1; i < Size; ++i)
      found = _mm_or_si128(found, _mm_cmpeq_epi8(run, bytes[i]));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
  }
  __m128i bytes[Size];
};

// Each byte is compared with every byte of the set, 32 bytes a round; the
// first that equals one of them is the one found. The last bytes, fewer
// than 16, are looked at as the last 16 of the run, of which those looked
// at before hold none of the set. A run shorter than 16 goes byte by byte.
template <std::size_t Size>
const char* FindInVectors(const char* from, const char* to, const ByteSet& set) {
  if (to - from < 16) return FindFirstOfByByte(from, to, set);
  const Sought<Size> sought(set);
  for (; to - from >= 32; from += 32) {
    if (unsigned mask = sought.Matches(from) | sought.Matches(from + 16) << 16)
      return from + std::countr_zero(mask);
  }
  if (to - from >= 16) {
    if (unsigned mask = sought.Matches(from)) return from + std::countr_zero(mask);
    from += 16;
  }
  if (from == to) return to;
  unsigned mask = sought.Matches(to - 16);
  return mask ? to - 16 + std::countr_zero(mask) : to;
}

}  // namespace

const char* FindFirstOf(const char* from, const char* to, const ByteSet& set) {
  switch (set.size()) {
    case 1: return FindInVectors<1>(from, to, set);
    case 2: return FindInVectors<2>(from, to, set);
    case 3: return FindInVectors<3>(from, to, set);
    case 4: return FindInVectors<4>(from, to, set);
    default: return FindInVectors<ByteSet::MaxSize>(from, to, set);
  }
}

// A byte's top bit is its bit of the mask; the rounds and the last bytes
// go as for a set.
const char* FindFirstAbove127(const char* from, const char* to) {
  if (to - from < 16) return FindFirstAbove127ByByte(from, to);
  auto high = [](const char* at) {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
  };
  for (; to - from >= 32; from += 32) {
    if (unsigned mask = high(from) | high(from + 16) << 16) return from + std::countr_zero(mask);
  }
  if (to - from >= 16) {
    if (unsigned mask = high(from)) return from + std::countr_zero(mask);
    from += 16;
  }
  if (from == to) return to;
  unsigned mask = high(to - 16);
  return mask ? to - 16 + std::countr_zero(mask) : to;
}

#else

const char* FindFirstOf(const char* from, const char* to, const ByteSet& set) {
  return FindFirstOfByByte(from, to, set);
}

const char* FindFirstAbove127(const char* from, const char* to) {
  return FindFirstAbove127ByByte(from, to);
}

#endif

}  // namespace ravo
