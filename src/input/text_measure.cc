#include "input/text_measure.h"

namespace ravo {
namespace {

// The length of the well-formed sequence that begins at `at`, a byte above
// 127; 0 when there is none there. The second byte's range excludes the
// overlong forms, the surrogates and what lies above U+10FFFF.
std::size_t SequenceLength(const unsigned char* at, const unsigned char* end) {
  unsigned char lead = at[0];
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;  // a continuation byte alone, or a lead byte that no sequence has
  }
  if (static_cast<std::size_t>(end - at) < length) return 0;  // cut off
  if (at[1] < low || at[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!IsUtf8Continuation(static_cast<char>(at[i]))) return 0;
  return length;
}

const unsigned char* Bytes(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::optional<std::size_t> Utf8Characters(std::string_view text) {
  const unsigned char* at = Bytes(text);
  const unsigned char* end = at + text.size();
  std::size_t characters = 0;
  while (at < end) {
    std::size_t length = *at <= 127 ? 1 : SequenceLength(at, end);
    if (length == 0) return std::nullopt;
    ++characters;
    at += length;
  }
  return characters;
}

void GrowingMeasure::AddWithHighBytes(std::string_view piece,
                                      std::span<const std::uint16_t> high_bytes) {
  const std::size_t bytes_before = bytes_;
  const std::size_t shift = bytes_ - characters_;
  bytes_ += piece.size();
  characters_ += piece.size();
  if (!well_formed_) return;
  // Each character noted takes two places at least: a piece with no more
  // than twice as many as the room has left notes its characters with no
  // look at the room.
  if (high_bytes.size() / 2 <= static_cast<std::size_t>(wide_full_ - wide_end_)) {
    AddCharacters<false>(piece, high_bytes, bytes_before, shift);
  } else {
    AddCharacters<true>(piece, high_bytes, bytes_before, shift);
  }
}

template <bool CheckRoom>
[[gnu::always_inline]] inline void GrowingMeasure::AddCharacters(
    std::string_view piece, std::span<const std::uint16_t> high_bytes, std::size_t bytes_before,
    std::size_t shift) {
  // A character stands at as many positions from the start of the text as
  // bytes come before it, less those of them that follow the first of a
  // character: `shift`, which is the text's bytes less its characters.
  // Every position after the character is shifted by those and its own.
  // A byte's place in the piece plus `origin` is its position.
  std::size_t origin = bytes_before - shift;
  const unsigned char* data = Bytes(piece);
  const std::size_t size = piece.size();
  WideCharacter* wide = wide_end_;
  WideCharacter* const full = wide_full_;
  auto note = [&](std::size_t at, std::size_t length) {
    std::size_t position = origin + at;
    shift += length - 1;
    origin -= length - 1;
    if (!CheckRoom || wide != full)
      *wide++ = {static_cast<std::uint16_t>(position), static_cast<std::uint16_t>(shift)};
  };
  // Every byte above 127 is among the places, so that the continuation
  // bytes of a sequence are at the places that follow its lead byte's.
  const std::uint16_t* place = high_bytes.data();
  const std::uint16_t* places_end = place + high_bytes.size();
  while (place < places_end) {
    const std::size_t at = *place;
    const unsigned char lead = data[at];
    // Most characters of several bytes have two: their lead byte and the
    // other byte in a compare each.
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < size &&
        IsUtf8Continuation(static_cast<char>(data[at + 1]))) [[likely]] {
      note(at, 2);
      place += 2;
      continue;
    }
    std::size_t length = SequenceLength(data + at, data + size);
    if (length == 0) {
      well_formed_ = false;
      measure_ = Measure::Bytes;
      return;
    }
    note(at, length);
    place += length;
  }
  // Well-formed, and with a byte above 127: a character of several bytes.
  characters_ = bytes_ - shift;
  measure_ = Measure::Characters;
  if (wide_) *wide = {NoPosition, 0};
  wide_end_ = wide;
}

}  // namespace ravo
