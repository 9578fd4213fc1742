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

const char* FindFirstOfOrAbove127ByByte(const char* from, const char* to, const ByteSet& set) {
  while (from < to && !set.Contains(*from) && static_cast<unsigned char>(*from) <= 127) ++from;
  return from;
}

#if defined(__SSE2__)

namespace {

// What is sought among 16 bytes at a time: the bytes of a set of Size
// bytes, each in every lane of a vector, and with Above127 every byte above
// 127, whose top bit is its mark.
template <std::size_t Size, bool Above127>
struct Sought {
  explicit Sought(const ByteSet* set) {
    for (std::size_t i = 0; i < Size; ++i) bytes[i] = _mm_set1_epi8((*set)[i]);
  }
  // A bit for each of the 16 bytes at `at` that is sought.
  unsigned Matches(const char* at) const {
    __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i found = Above127 ? run : _mm_setzero_si128();
    for (std::size_t i = 0; i < Size; ++i)
      found = _mm_or_si128(found, _mm_cmpeq_epi8(run, bytes[i]));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
  }
  __m128i bytes[Size > 0 ? Size : 1];
};

// The first byte sought, 32 bytes a round. The last bytes, fewer than 16,
// are looked at as the last 16 of the run, of which those looked at before
// hold none that is sought. A run shorter than 16 goes byte by byte.
template <std::size_t Size, bool Above127>
const char* FindInVectors(const char* from, const char* to, const ByteSet* set) {
  if (to - from < 16) {
    if constexpr (Size == 0) {
      return FindFirstAbove127ByByte(from, to);
    } else if constexpr (Above127) {
      return FindFirstOfOrAbove127ByByte(from, to, *set);
    } else {
      return FindFirstOfByByte(from, to, *set);
    }
  }
  const Sought<Size, Above127> sought(set);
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

template <bool Above127>
const char* FindOfSet(const char* from, const char* to, const ByteSet& set) {
  switch (set.size()) {
    case 1: return FindInVectors<1, Above127>(from, to, &set);
    case 2: return FindInVectors<2, Above127>(from, to, &set);
    case 3: return FindInVectors<3, Above127>(from, to, &set);
    case 4: return FindInVectors<4, Above127>(from, to, &set);
    default: return FindInVectors<ByteSet::MaxSize, Above127>(from, to, &set);
  }
}

}  // namespace

const char* FindFirstOf(const char* from, const char* to, const ByteSet& set) {
  return FindOfSet<false>(from, to, set);
}

const char* FindFirstOfOrAbove127(const char* from, const char* to, const ByteSet& set) {
  return FindOfSet<true>(from, to, set);
}

const char* FindFirstAbove127(const char* from, const char* to) {
  return FindInVectors<0, true>(from, to, nullptr);
}

#else

const char* FindFirstOf(const char* from, const char* to, const ByteSet& set) {
  return FindFirstOfByByte(from, to, set);
}

const char* FindFirstOfOrAbove127(const char* from, const char* to, const ByteSet& set) {
  return FindFirstOfOrAbove127ByByte(from, to, set);
}

const char* FindFirstAbove127(const char* from, const char* to) {
  return FindFirstAbove127ByByte(from, to);
}

#endif

}  // namespace ravo
