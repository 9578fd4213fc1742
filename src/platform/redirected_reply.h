// Reading the reply from a standard input that is not a terminal: CR, CR LF
// or LF ends the line (an LF right after a CR belongs to it), a tab becomes
// spaces up to the next multiple of 8, characters past MaxReplyLength are
// dropped. Nothing is echoed.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

namespace ravo {

class RedirectedReplyReader {
 public:
  // `read` fills a buffer with the next bytes of standard input and says
  // how many; 0 at its end or on an error.
  explicit RedirectedReplyReader(std::function<std::size_t(std::span<char>)> read)
      : read_(std::move(read)) {}

  // Reads the next line into `line`; false when the input ends first.
  bool ReadLine(std::string& line);

 private:
  int Next();

  std::function<std::size_t(std::span<char>)> read_;
  std::array<char, 512> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  bool lf_belongs_to_cr_ = false;
};

}  // namespace ravo
