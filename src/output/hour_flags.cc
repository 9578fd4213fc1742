#include "output/hour_flags.h"

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ravo {
namespace {

constexpr auto Blank = [] {
  std::array<bool, 256> blank{};
  blank[' '] = blank['.'] = blank['!'] = true;
  return blank;
}();

[[maybe_unused]] bool IsBlank(char c) { return Blank[static_cast<unsigned char>(c)]; }

}  // namespace

HourFlags DeriveHourFlags(std::string_view graphic) {
  HourFlags flags;
#if defined(__SSE2__)
  // Sixteen characters at a time: a byte of all ones where a character is
  // blank; each 16-bit lane, an hour's cell, then becomes all ones exactly
  // when both of its bytes are. Packed to one byte a cell and added to '1',
  // all ones (-1) gives '0'.
  const __m128i space = _mm_set1_epi8(' '), stop = _mm_set1_epi8('.'), bang = _mm_set1_epi8('!');
  __m128i cells[3];
  for (int part = 0; part < 3; ++part) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(graphic.data() + 16 * part));
    __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, space), _mm_cmpeq_epi8(v, stop)),
                                 _mm_cmpeq_epi8(v, bang));
    cells[part] = _mm_srai_epi16(_mm_and_si128(blank, _mm_slli_epi16(blank, 8)), 8);
  }
  const __m128i one = _mm_set1_epi8('1');
  __m128i first = _mm_add_epi8(one, _mm_packs_epi16(cells[0], cells[1]));
  __m128i last = _mm_add_epi8(one, _mm_packs_epi16(cells[2], cells[2]));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(flags.data()), first);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(flags.data() + 16), last);
#else
  for (std::size_t hour = 0; hour < 24; ++hour) {
    bool blank = IsBlank(graphic[2 * hour]) && IsBlank(graphic[2 * hour + 1]);
    flags[hour] = blank ? '0' : '1';
  }
#endif
  flags[24] = flags[0];
  return flags;
}

}  // namespace ravo
