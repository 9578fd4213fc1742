// Counting the characters of a text in UTF-8, by the code points.
#include "reference.h"

namespace ravo::reference {
namespace {

// The bytes of the character that begins at `at` when it is well-formed
// UTF-8, else 0: a byte of 0 to 127 alone, or a lead byte 110xxxxx,
// 1110xxxx or 11110xxx followed by its continuation bytes 10xxxxxx, whose
// code point needs that many bytes, is no surrogate and not above U+10FFFF.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length;
  char32_t code;
  char32_t least;  // the smallest code point of that many bytes
  if ((lead & 0xE0) == 0xC0) {
    length = 2, code = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, code = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, code = lead & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::optional<std::size_t> Utf8Characters(std::string_view text) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++characters) {
    std::size_t length = CharacterLength(text, at);
    if (length == 0) return std::nullopt;
    at += length;
  }
  return characters;
}

Measure MeasureOf(std::string_view text) {
  bool above_127 = false;
  for (char c : text)
    if (static_cast<unsigned char>(c) > 127) above_127 = true;
  return above_127 && Utf8Characters(text) ? Measure::Characters : Measure::Bytes;
}

std::vector<std::string_view> CharactersOf(std::string_view text, Measure measure) {
  std::vector<std::string_view> characters;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = measure == Measure::Bytes ? 1 : CharacterLength(text, at);
    // A text that is not UTF-8 counted in characters all the same (as a test
    // may ask): a byte that begins no character is one by itself.
    if (length == 0) length = 1;
    characters.push_back(text.substr(at, length));
    at += length;
  }
  return characters;
}

}  // namespace ravo::reference
