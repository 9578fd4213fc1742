#include "input/byte_search.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAVO_AVX2 1
#endif

namespace ravo {
namespace {

// Clears the bits of the last word after the first `size` bytes.
void ClearPast(std::uint64_t* words, std::size_t size) {
  if (size % 64 != 0) words[size / 64] &= (std::uint64_t{1} << (size % 64)) - 1;
}

// Whether a marked byte of the first `size` is `seen`: the vectors also
// look at the bytes past `size`, which are no part of what is marked.
bool Holds(const char* bytes, std::size_t size, char seen, const std::uint64_t* words) {
  for (std::size_t word = 0; word * 64 < size; ++word)
    for (std::uint64_t bits = words[word]; bits != 0; bits &= bits - 1)
      if (bytes[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))] == seen) return true;
  return false;
}

#if defined(__SSE2__)

// The bits of the 16 bytes at `at` that are marked, and in `seen` the bytes
// equal to its own. Compared as signed bytes, those above 127 are below 32
// too, so that one compare finds both them and the controls.
inline std::uint64_t Marks16(const char* at, __m128i sought, __m128i& seen) {
  const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i marked = _mm_cmplt_epi8(run, _mm_set1_epi8(32));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8('"')));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8(',')));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8('\\')));
  seen = _mm_or_si128(seen, _mm_cmpeq_epi8(run, sought));
  return static_cast<std::uint16_t>(_mm_movemask_epi8(marked));
}

bool MarkWordsSse2(const char* block, std::size_t words, char seen_byte, std::uint64_t* out) {
  const __m128i sought = _mm_set1_epi8(seen_byte);
  __m128i seen = _mm_setzero_si128();
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = block + word * 64;
    out[word] = Marks16(at, sought, seen) | Marks16(at + 16, sought, seen) << 16 |
                Marks16(at + 32, sought, seen) << 32 | Marks16(at + 48, sought, seen) << 48;
  }
  return _mm_movemask_epi8(seen) != 0;
}

#endif

#if defined(RAVO_AVX2)

// The same for 32 bytes at a time, where the processor has AVX2: chosen
// when the program starts, as processors of x86-64 differ in that.
__attribute__((target("avx2"))) inline std::uint64_t Marks32(const char* at, __m256i sought,
                                                             __m256i& seen) {
  const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i marked = _mm256_cmpgt_epi8(_mm256_set1_epi8(32), run);
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8('"')));
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8(',')));
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8('\\')));
  seen = _mm256_or_si256(seen, _mm256_cmpeq_epi8(run, sought));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(marked));
}

__attribute__((target("avx2"))) bool MarkWordsAvx2(const char* block, std::size_t words,
                                                   char seen_byte, std::uint64_t* out) {
  const __m256i sought = _mm256_set1_epi8(seen_byte);
  __m256i seen = _mm256_setzero_si256();
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = block + word * 64;
    out[word] = Marks32(at, sought, seen) | Marks32(at + 32, sought, seen) << 32;
  }
  return _mm256_movemask_epi8(seen) != 0;
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

}  // namespace

bool MarkBytesByByte(const char* bytes, std::size_t size, char seen, std::uint64_t* words) {
  std::fill(words, words + (size + 63) / 64, 0);
  bool found = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsMarked(bytes[i])) words[i / 64] |= std::uint64_t{1} << (i % 64);
    found = found || bytes[i] == seen;
  }
  return found;
}

#if defined(__SSE2__)

// Whole words of 64 bytes, as far as the bytes go: those past `size` are
// looked at too, and then their bits cleared. Whether `seen` stands among
// the bytes is told by their marks.
bool MarkBytesWithSse2(const char* bytes, std::size_t size, char seen, std::uint64_t* words) {
  bool any = MarkWordsSse2(bytes, (size + 63) / 64, seen, words);
  ClearPast(words, size);
  return any && Holds(bytes, size, seen, words);
}

bool MarkBytes(const char* bytes, std::size_t size, char seen, std::uint64_t* words) {
#if defined(RAVO_AVX2)
  if (HasAvx2()) {
    bool any = MarkWordsAvx2(bytes, (size + 63) / 64, seen, words);
    ClearPast(words, size);
    return any && Holds(bytes, size, seen, words);
  }
#endif
  return MarkBytesWithSse2(bytes, size, seen, words);
}

#else

bool MarkBytesWithSse2(const char* bytes, std::size_t size, char seen, std::uint64_t* words) {
  return MarkBytesByByte(bytes, size, seen, words);
}

bool MarkBytes(const char* bytes, std::size_t size, char seen, std::uint64_t* words) {
  return MarkBytesByByte(bytes, size, seen, words);
}

#endif

}  // namespace ravo
