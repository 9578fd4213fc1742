// A physical line of the load file while it is being built: fixed room, so
// that building a row allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ravo {

class LineBuffer {
 public:
  // Room for the longest line of a row (72 characters) and to spare.
  static constexpr std::size_t Capacity = 128;

  void Clear() { size_ = 0; }

  LineBuffer& operator+=(std::string_view text) {
    // The row layout bounds every line; more would be a fault of the code.
    if (text.size() > Capacity - size_) std::abort();
    if (text.empty()) return *this;  // an empty cut may have no data at all
    std::memcpy(bytes_.data() + size_, text.data(), text.size());
    size_ += text.size();
    return *this;
  }
  LineBuffer& operator+=(char c) { return *this += std::string_view(&c, 1); }

  std::string_view view() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, Capacity> bytes_;
  std::size_t size_ = 0;
};

}  // namespace ravo
