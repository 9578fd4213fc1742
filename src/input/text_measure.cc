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
  // A character stands at as many positions after the piece's first as
  // bytes come before it, less those that follow the first of a character.
  const std::size_t first_position = characters_;
  std::size_t extra = 0;
  bytes_ += piece.size();
  characters_ += piece.size();
  if (!well_formed_) return;
  const unsigned char* data = Bytes(piece);
  const unsigned char* end = data + piece.size();
  // Every byte above 127 is among the places, so that the continuation
  // bytes of a sequence are at the places that follow its lead byte's.
  for (std::size_t k = 0; k < high_bytes.size();) {
    std::size_t at = high_bytes[k];
    if (data[at] <= 127) {
      ++k;
      continue;
    }
    above_127_ = true;
    std::size_t length = SequenceLength(data + at, end);
    if (length == 0) {
      well_formed_ = false;
      return;
    }
    characters_ -= length - 1;
    if (wide_) {
      wide_->push_back({static_cast<std::uint16_t>(first_position + at - extra),
                        static_cast<std::uint8_t>(length - 1)});
    }
    extra += length - 1;
    k += length;
  }
}

void GrowingMeasure::MoveWide(std::size_t count) {
  for (WideCharacter& character : *wide_)
    character.position = static_cast<std::uint16_t>(character.position + count);
}

}  // namespace ravo
