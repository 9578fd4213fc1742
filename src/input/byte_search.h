// Finding the first of a few bytes in a run of bytes: the item reader's
// search for the bytes that end a run of an item, the station record's for
// the load file's delimiters, and the search for the bytes above 127 that
// only a record in a character set other than ASCII holds. Where the
// processor has SSE2 (every x86-64 processor) the search looks at 16 bytes
// at a time; elsewhere it goes byte by byte. The form is chosen when the
// program is built.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ravo {

// A small set of bytes, named where it is used.
class ByteSet {
 public:
  static constexpr std::size_t MaxSize = 5;

  // The set of the bytes of `bytes`: at least one, at most MaxSize.
  consteval explicit ByteSet(std::string_view bytes) : size_(bytes.size()) {
    if (bytes.empty() || bytes.size() > MaxSize) throw "a byte set holds 1 to 5 bytes";
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes_[i] = bytes[i];
  }

  constexpr bool Contains(char c) const {
    for (std::size_t i = 0; i < size_; ++i)
      if (bytes_[i] == c) return true;
    return false;
  }
  constexpr std::size_t size() const { return size_; }
  constexpr char operator[](std::size_t i) const { return bytes_[i]; }

 private:
  std::array<char, MaxSize> bytes_{};
  std::size_t size_;
};

// The first byte in [from, to) that `set` holds; `to` when there is none.
// Reads nothing outside [from, to).
const char* FindFirstOf(const char* from, const char* to, const ByteSet& set);

// The same, byte by byte: the form that FindFirstOf must agree with.
const char* FindFirstOfByByte(const char* from, const char* to, const ByteSet& set);

// The first byte in [from, to) above 127; `to` when there is none.
const char* FindFirstAbove127(const char* from, const char* to);
const char* FindFirstAbove127ByByte(const char* from, const char* to);

// The first byte in [from, to) that `set` holds or that is above 127: a
// record's delimiters and the sign of another character set, in one look.
const char* FindFirstOfOrAbove127(const char* from, const char* to, const ByteSet& set);
const char* FindFirstOfOrAbove127ByByte(const char* from, const char* to, const ByteSet& set);

}  // namespace ravo
