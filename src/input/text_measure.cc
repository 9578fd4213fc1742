#include "input/text_measure.h"

#include "input/byte_search.h"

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

}  // namespace

std::optional<std::size_t> Utf8Characters(std::string_view text) {
  const char* at = text.data();
  const char* end = at + text.size();
  std::size_t characters = 0;
  for (;;) {
    // A run of ASCII is as many characters as bytes.
    const char* high = FindFirstAbove127(at, end);
    characters += static_cast<std::size_t>(high - at);
    if (high == end) return characters;
    std::size_t length = SequenceLength(reinterpret_cast<const unsigned char*>(high),
                                        reinterpret_cast<const unsigned char*>(end));
    if (length == 0) return std::nullopt;
    ++characters;
    at = high + length;
  }
}

std::size_t NextAbove127(std::string_view text, std::size_t from) {
  const char* data = text.data();
  return static_cast<std::size_t>(FindFirstAbove127(data + from, data + text.size()) - data);
}

void GrowingMeasure::Add(std::string_view piece) {
  bytes_ += piece.size();
  if (!well_formed_) return;
  const char* end = piece.data() + piece.size();
  const char* high = FindFirstAbove127(piece.data(), end);
  characters_ += static_cast<std::size_t>(high - piece.data());
  if (high == end) return;
  above_127_ = true;
  auto characters = Utf8Characters(std::string_view(high, end));
  well_formed_ = characters.has_value();
  characters_ += characters.value_or(0);
}

}  // namespace ravo
