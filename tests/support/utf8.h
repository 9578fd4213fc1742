// The same text in two character sets: a single-byte text and its UTF-8
// form, for showing that a list saved in UTF-8 converts as its original.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ravo::testing {

// `code_point` in UTF-8.
inline std::string Utf8(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80) {
    bytes += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    bytes += static_cast<char>(0xC0 | code_point >> 6);
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    bytes += static_cast<char>(0xE0 | code_point >> 12);
    bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | code_point >> 18);
    bytes += static_cast<char>(0x80 | (code_point >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return bytes;
}

// `text` read as Latin-1 and written in UTF-8: each byte above 127 becomes
// the character of its Latin-1 code, or the one `instead` names for it.
inline std::string Latin1ToUtf8(std::string_view text,
                                const std::map<unsigned char, char32_t>& instead = {}) {
  std::string utf8;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    auto other = instead.find(byte);
    utf8 += byte < 0x80 ? std::string(1, c) : Utf8(other != instead.end() ? other->second : byte);
  }
  return utf8;
}

}  // namespace ravo::testing
