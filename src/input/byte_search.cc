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

// The words of marks that `size` bytes take.
constexpr std::size_t WordsOf(std::size_t size) {
  return (size + MarkWordBytes - 1) / MarkWordBytes;
}

#if defined(__SSE2__)

// Clears the bits of the last word after the first `size` bytes.
void ClearPast(std::uint64_t* words, std::size_t size) {
  if (size % MarkWordBytes != 0)
    words[size / MarkWordBytes] &= (std::uint64_t{1} << (size % MarkWordBytes)) - 1;
}

// The bits of the 16 bytes at `at` that are marked. Compared as signed
// bytes, those above 127 are below 32 too, so that one compare finds both
// them and the controls.
inline std::uint64_t Marks16(const char* at) {
  const __m128i run = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  __m128i marked = _mm_cmplt_epi8(run, _mm_set1_epi8(32));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8('"')));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8(',')));
  marked = _mm_or_si128(marked, _mm_cmpeq_epi8(run, _mm_set1_epi8('\\')));
  return static_cast<std::uint16_t>(_mm_movemask_epi8(marked));
}

void MarkWordsSse2(const char* block, std::size_t words, std::uint64_t* out) {
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = block + word * MarkWordBytes;
    out[word] =
        Marks16(at) | Marks16(at + 16) << 16 | Marks16(at + 32) << 32 | Marks16(at + 48) << 48;
  }
}

#endif

#if defined(RAVO_AVX2)

// The same for 32 bytes at a time, where the processor has AVX2, which
// processors of x86-64 differ in.
__attribute__((target("avx2"))) inline std::uint64_t Marks32(const char* at, __m256i below) {
  const __m256i run = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  __m256i marked = _mm256_cmpgt_epi8(below, run);
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8('"')));
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8(',')));
  marked = _mm256_or_si256(marked, _mm256_cmpeq_epi8(run, _mm256_set1_epi8('\\')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(marked));
}

__attribute__((target("avx2"))) void MarkWordsAvx2(const char* block, std::size_t words,
                                                   std::uint64_t* out) {
  // The bound of the controls, hidden from the compiler, which would
  // otherwise compare through a minimum: two instructions for one.
  __m256i below = _mm256_set1_epi8(32);
  asm("" : "+x"(below));
  for (std::size_t word = 0; word < words; ++word) {
    const char* at = block + word * MarkWordBytes;
    out[word] = Marks32(at, below) | Marks32(at + 32, below) << 32;
  }
}

#endif

}  // namespace

void FindMarksByByte(const char* bytes, std::size_t size, std::uint64_t* words) {
  std::fill(words, words + WordsOf(size), 0);
  for (std::size_t i = 0; i < size; ++i)
    if (IsMarked(bytes[i])) words[i / MarkWordBytes] |= std::uint64_t{1} << (i % MarkWordBytes);
}

// Whole words of marks, as far as the bytes go: those past `size` are
// looked at too, and then their bits cleared.
void FindMarksWithSse2(const char* bytes, std::size_t size, std::uint64_t* words) {
#if defined(__SSE2__)
  MarkWordsSse2(bytes, WordsOf(size), words);
  ClearPast(words, size);
#else
  FindMarksByByte(bytes, size, words);
#endif
}

void FindMarksWithAvx2(const char* bytes, std::size_t size, std::uint64_t* words) {
#if defined(RAVO_AVX2)
  MarkWordsAvx2(bytes, WordsOf(size), words);
  ClearPast(words, size);
#else
  FindMarksWithSse2(bytes, size, words);
#endif
}

bool ProcessorHasAvx2() {
#if defined(RAVO_AVX2)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

MarkFinder ChooseMarkFinder(bool has_avx2) {
  return has_avx2 ? &FindMarksWithAvx2 : &FindMarksWithSse2;
}

void FindMarks(const char* bytes, std::size_t size, std::uint64_t* words) {
  // Asking the processor costs a load and a test, once a block.
  ChooseMarkFinder(ProcessorHasAvx2())(bytes, size, words);
}

}  // namespace ravo
