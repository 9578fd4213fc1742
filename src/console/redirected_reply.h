// Reading the reply from a standard input that is not a terminal: CR, CR LF
// or LF ends the line (an LF right after a CR belongs to it), a tab becomes
// spaces up to the next multiple of 8, characters past MaxReplyLength are
// dropped. Nothing is echoed. Nothing past the line end is taken from the
// input, which may hold more for whatever reads it next (the station list
// itself, as /dev/stdin): a file is moved back, and the byte after a CR is
// looked at without taking it. Only an input that offers no way to look
// (not a file, a pipe or a socket) loses the byte after a lone CR.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string>

#include "platform/byte_io.h"
#include "platform/console_device.h"

namespace ravo {

// The standard input as the reader needs it.
struct ReplyInput {
  // Fills a buffer with the next bytes and says how many; 0 at the end or
  // on an error.
  std::function<std::size_t(std::span<char>)> read;
  // Moves the input back by `count` bytes just read, so that the next
  // reader gets them; false where it cannot, as on a pipe. With 0 it tells
  // whether it can.
  std::function<bool(std::size_t)> give_back;
  // The next byte without taking it or waiting for it, or NoByteWaiting,
  // or ByteWaitingUnseen (see ConsoleDevice::PeekInput).
  std::function<int()> peek;
};

class RedirectedReplyReader {
 public:
  explicit RedirectedReplyReader(ReplyInput input) : input_(std::move(input)) {}

  // Reads the next line into `line`; false when the input ends first. An
  // input that can move back is read in blocks and moved back to just
  // after the line end; any other is read a byte at a time.
  bool ReadLine(std::string& line);

 private:
  // The next byte, or -1 at the end of the input.
  int Next();
  // Takes the LF of a CR LF when it is there, and nothing else.
  void TakeLineFeedAfterCr();
  // Gives the bytes read past the line end back to the input.
  void GiveBackRest();

  ReplyInput input_;
  bool probed_ = false;
  bool blocks_ = false;
  std::array<char, BlockSize> buffer_;
  std::size_t position_ = 0;
  std::size_t filled_ = 0;
  // An LF that begins the next line belongs to the CR that ended the last.
  bool lf_belongs_to_cr_ = false;
};

}  // namespace ravo
