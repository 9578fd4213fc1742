#include "input/byte_search.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define RAVO_AVX2 1
#endif

namespace ravo {
namespace {

// Clears the bits of the words after the first `size` bytes.
void ClearPast(std::array<std::uint64_t, BlockMarks::Words>& words, std::size_t size) {
  for (std::size_t word = (size + 63) / 64; word < BlockMarks::Words; ++word) words[word] = 0;
  if (size % 64 != 0) words[size / 64] &= (std::uint64_t{1} << (size % 64)) - 1;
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

bool BlockMarks::MarkByByte(const std::array<char, BlockSize>& block, std::size_t size, char seen) {
  words_.fill(0);
  bool found = false;
  for (std::size_t i = 0; i < size; ++i) {
    if (IsMarked(block[i])) words_[i / 64] |= std::uint64_t{1} << (i % 64);
    found = found || block[i] == seen;
  }
  return found;
}

#if defined(__SSE2__)

// Whole words of 64 bytes, as far as the block is filled: the bytes of the
// block past `size` are looked at too, and then their bits cleared. Whether
// `seen` stands among them is told by its marks.
bool BlockMarks::MarkWithSse2(const std::array<char, BlockSize>& block, std::size_t size,
                              char seen) {
  bool any = MarkWordsSse2(block.data(), (size + 63) / 64, seen, words_.data());
  ClearPast(words_, size);
  return any && Holds(block, size, seen);
}

bool BlockMarks::Mark(const std::array<char, BlockSize>& block, std::size_t size, char seen) {
#if defined(RAVO_AVX2)
  if (HasAvx2()) {
    bool any = MarkWordsAvx2(block.data(), (size + 63) / 64, seen, words_.data());
    ClearPast(words_, size);
    return any && Holds(block, size, seen);
  }
#endif
  return MarkWithSse2(block, size, seen);
}

#else

bool BlockMarks::MarkWithSse2(const std::array<char, BlockSize>& block, std::size_t size,
                              char seen) {
  return MarkByByte(block, size, seen);
}

bool BlockMarks::Mark(const std::array<char, BlockSize>& block, std::size_t size, char seen) {
  return MarkByByte(block, size, seen);
}

#endif

bool BlockMarks::Holds(const std::array<char, BlockSize>& block, std::size_t size,
                       char seen) const {
  for (std::size_t at = Next(0); at < size; at = Next(at + 1))
    if (block[at] == seen) return true;
  return false;
}

}  // namespace ravo
