// The mark finder, the one look at the bytes of a block: when a block of an
// input file is read, one pass finds every byte that a rule of the item
// reader or of the station record cares about and sets its bit, and the
// rules then walk those marks instead of looking at the bytes again. Where
// the processor has AVX2 (it is asked at each block) the pass looks at 32
// bytes at a time; with SSE2 (every x86-64 processor) at 16; elsewhere it
// goes byte by byte, as chosen when the program is built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ravo {

// The bytes that one word of marks covers, a bit each: the marks are kept
// in 64-bit words.
inline constexpr std::size_t MarkWordBytes = 64;

// Whether a byte is marked: every byte below 32 (the controls, among them
// NUL, the tab, CR, LF and the end-of-file mark), the double quote, the
// comma, the backslash, and every byte above 127. What each means is for
// the rules to tell.
constexpr bool IsMarked(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte > 127 || c == '"' || c == ',' || c == '\\';
}

// Finds the marked bytes among the first `size` bytes at `bytes`: sets bit
// i % MarkWordBytes of words[i / MarkWordBytes] for a marked byte i and
// clears it for another, in the words up to the one of the last byte, whose
// bits after `size` it clears. The vectors look at every byte of those
// words, so that `bytes` must have `size` rounded up to whole words to be
// read. The form is the best that the processor runs, asked of it at each
// call (a load and a test, once a block).
void FindMarks(const char* bytes, std::size_t size, std::uint64_t* words);

// The forms that FindMarks chooses among, which must agree: byte by byte
// (the plain form), 16 bytes at a time with SSE2, and 32 at a time with
// AVX2. A build without SSE2 has only the plain form, one not for x86-64
// no AVX2: the others then run the form below them.
using MarkFinder = void (*)(const char* bytes, std::size_t size, std::uint64_t* words);
void FindMarksByByte(const char* bytes, std::size_t size, std::uint64_t* words);
void FindMarksWithSse2(const char* bytes, std::size_t size, std::uint64_t* words);
void FindMarksWithAvx2(const char* bytes, std::size_t size, std::uint64_t* words);
// Whether this processor runs the AVX2 form (as AVX2).
bool ProcessorHasAvx2();
// The form that FindMarks runs on a processor with AVX2 or without.
MarkFinder ChooseMarkFinder(bool has_avx2);

}  // namespace ravo
