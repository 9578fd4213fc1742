/*
 * Checks a name byte by byte and refuses it at the first byte that may not stand where it does.
 */
#include "input/file_name.h"

namespace ravo {
namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool IsRefused(std::string_view name, std::size_t i) {
  // Unsigned, so that bytes above 127 do not count as below 32.
  unsigned char c = static_cast<unsigned char>(name[i]);
  if (c < 32 || c == 127) return true;
  switch (c) {
    case '*':
    case '?':
    case '"':
    case '+':
    case ',':
    case ';':
    case '<':
    case '=':
    case '>':
    case '[':
    case ']':
    case '|': return true;
    // "C:LIST" passes; "AB:X" and ":X" do not.
    case ':': return !(i == 1 && IsDriveLetter(name[0]));
    default: return false;
  }
}

}  // namespace

bool IsValidFileName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i)
    if (IsRefused(name, i)) return false;
  // An empty name passes too.
  return true;
}

}  // namespace ravo
