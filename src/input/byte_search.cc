#include "input/byte_search.h"

#include <algorithm>
#include <bit>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAVO_AVX2 1
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravo {
namespace {

bool IsStop(char c, unsigned char limit, char special) {
  return static_cast<unsigned char>(c) <= limit || c == special;
}

[[maybe_unused]] const char* FindStopByByte(const char* from, const char* to, unsigned char limit,
                                            char special) {
  while (from < to && !IsStop(*from, limit, special)) ++from;
  return from;
}

const char* FindEitherByByte(const char* from, const char* to, char a, char b) {
  while (from < to && *from != a && *from != b) ++from;
  return from;
}

#if defined(__SSE2__)
// A byte is at most the limit when the smaller of it and the limit is
// itself.
__m128i Stops(__m128i bytes, __m128i limit, __m128i special) {
  return _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(bytes, limit), bytes),
                      _mm_cmpeq_epi8(bytes, special));
}

const char* FindStopSse2(const char* from, const char* to, unsigned char limit, char special) {
  const __m128i limits = _mm_set1_epi8(static_cast<char>(limit));
  const __m128i specials = _mm_set1_epi8(special);
  for (; from < to; from += 32) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(Stops(a, limits, specials))) |
                    static_cast<unsigned>(_mm_movemask_epi8(Stops(b, limits, specials))) << 16;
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
// The same, 32 bytes in one register, where the processor has AVX2.
__attribute__((target("avx2"))) const char* FindStopAvx2(const char* from, const char* to,
                                                         unsigned char limit, char special) {
  const __m256i limits = _mm256_set1_epi8(static_cast<char>(limit));
  const __m256i specials = _mm256_set1_epi8(special);
  for (; from < to; from += 32) {
    __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    __m256i stops = _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(bytes, limits), bytes),
                                    _mm256_cmpeq_epi8(bytes, specials));
    unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(stops));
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

// The fastest of them.
const ByteSearch Fastest = Searches.back();

}  // namespace

std::span<const ByteSearch> ByteSearches() { return Searches; }

const char* FindStop(const char* from, const char* to, unsigned char limit, char special) {
  return Fastest.find_stop(from, to, limit, special);
}

const char* FindEither(const char* from, const char* to, char a, char b) {
  return Fastest.find_either(from, to, a, b);
}

}  // namespace ravo
