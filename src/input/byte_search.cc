#include "input/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAVO_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravo {
namespace {

bool IsStop(char c, const Stops& stops) {
  return static_cast<unsigned char>(c) <= stops.limit || c == stops.a || c == stops.b ||
         c == stops.c;
}

const char* FindStopByByte(const char* from, const char* to, const Stops& stops) {
  while (from < to && !IsStop(*from, stops)) ++from;
  return from;
}

const char* FindEitherByByte(const char* from, const char* to, char a, char b) {
  while (from < to && *from != a && *from != b) ++from;
  return from;
}

#if defined(__SSE2__)
// The stops among 16 bytes. A byte is at most the limit when the smaller of
// it and the limit is itself.
struct StopsSse2 {
  explicit StopsSse2(const Stops& stops)
      : limit(_mm_set1_epi8(static_cast<char>(stops.limit))),
        a(_mm_set1_epi8(stops.a)),
        b(_mm_set1_epi8(stops.b)),
        c(_mm_set1_epi8(stops.c)) {}
  unsigned Mask(const char* at) const {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes);
    __m128i named = _mm_or_si128(_mm_cmpeq_epi8(bytes, a),
                                 _mm_or_si128(_mm_cmpeq_epi8(bytes, b), _mm_cmpeq_epi8(bytes, c)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low, named)));
  }
  __m128i limit, a, b, c;
};

const char* FindStopSse2(const char* from, const char* to, const Stops& stops) {
  const StopsSse2 vectors(stops);
  for (; from < to; from += 32) {
    unsigned mask = vectors.Mask(from) | vectors.Mask(from + 16) << 16;
    if (mask != 0) return std::min(from + std::countr_zero(mask), to);
  }
  return to;
}

const char* FindEitherSse2(const char* from, const char* to, char a, char b) {
  if (to - from < 16) return FindEitherByByte(from, to, a, b);
  const __m128i as = _mm_set1_epi8(a), bs = _mm_set1_epi8(b);
  // The last 16 bytes are looked at last, some of them again, found to be
  // neither before.
  for (const char* last = to - 16;; from = std::min(from + 16, last)) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    unsigned mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, as), _mm_cmpeq_epi8(bytes, bs))));
    if (mask != 0) return from + std::countr_zero(mask);
    if (from == last) return to;
  }
}
#endif

#if defined(RAVO_AVX2)
// The same, 32 bytes in one register, 64 a round, where the processor has
// AVX2.
__attribute__((target("avx2"))) const char* FindStopAvx2(const char* from, const char* to,
                                                         const Stops& stops) {
  const __m256i limit = _mm256_set1_epi8(static_cast<char>(stops.limit));
  const __m256i a = _mm256_set1_epi8(stops.a), b = _mm256_set1_epi8(stops.b),
                c = _mm256_set1_epi8(stops.c);
  for (; from < to; from += 64) {
    __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32));
    __m256i first_stops =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(first, limit), first),
                                        _mm256_cmpeq_epi8(first, a)),
                        _mm256_or_si256(_mm256_cmpeq_epi8(first, b), _mm256_cmpeq_epi8(first, c)));
    __m256i second_stops = _mm256_or_si256(
        _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(second, limit), second),
                        _mm256_cmpeq_epi8(second, a)),
        _mm256_or_si256(_mm256_cmpeq_epi8(second, b), _mm256_cmpeq_epi8(second, c)));
    std::uint64_t mask =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(first_stops)) |
        static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(second_stops)))
            << 32;
    if (mask != 0) return std::min(from + std::countr_zero(mask), to);
  }
  return to;
}

__attribute__((target("avx2"))) const char* FindEitherAvx2(const char* from, const char* to, char a,
                                                           char b) {
  if (to - from < 32) return FindEitherSse2(from, to, a, b);
  const __m256i as = _mm256_set1_epi8(a), bs = _mm256_set1_epi8(b);
  // The last 32 bytes are looked at last, some of them again, found to be
  // neither before.
  for (const char* last = to - 32;; from = std::min(from + 32, last)) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_or_si256(_mm256_cmpeq_epi8(bytes, as), _mm256_cmpeq_epi8(bytes, bs))));
    if (mask != 0) return from + std::countr_zero(mask);
    if (from == last) return to;
  }
}
#endif

const std::vector<ByteSearch> Searches = [] {
  std::vector<ByteSearch> searches = {{&FindStopByByte, &FindEitherByByte}};
#if defined(__SSE2__)
  searches.push_back({&FindStopSse2, &FindEitherSse2});
#endif
#if defined(RAVO_AVX2)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) searches.push_back({&FindStopAvx2, &FindEitherAvx2});
#endif
  return searches;
}();

}  // namespace

std::span<const ByteSearch> ByteSearches() { return Searches; }

const ByteSearch FastestByteSearch = Searches.back();

}  // namespace ravo
