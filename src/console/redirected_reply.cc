#include "console/redirected_reply.h"

#include <algorithm>

#include "console/console.h"

namespace ravo {

int RedirectedReplyReader::Next() {
  if (position_ == filled_) {
    filled_ = input_.read(std::span(buffer_).first(blocks_ ? buffer_.size() : 1));
    position_ = 0;
    if (filled_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

void RedirectedReplyReader::TakeLineFeedAfterCr() {
  // A file has its next byte, or its end, at once, and gives back what was
  // read past the line end.
  if (position_ < filled_ || blocks_) {
    int next = Next();
    if (next >= 0 && next != '\n') --position_;
    return;
  }
  int peeked = input_.peek();
  if (peeked == '\n') {
    Next();
  } else if (peeked == ByteWaitingUnseen) {
    // Taken to be seen: an LF is dropped, another byte stays in the buffer
    // for a next reply, and is lost to any other reader. (The input may
    // have been at its end after all.)
    int next = Next();
    if (next >= 0 && next != '\n') --position_;
  } else if (peeked == NoByteWaiting) {
    // An LF yet to come is dropped if it begins the next line, so that an
    // input that gives the CR alone does not keep the reply waiting.
    lf_belongs_to_cr_ = true;
  }
}

void RedirectedReplyReader::GiveBackRest() {
  if (blocks_ && position_ < filled_ && input_.give_back(filled_ - position_)) position_ = filled_;
}

bool RedirectedReplyReader::ReadLine(std::string& line) {
  if (!probed_) {
    blocks_ = input_.give_back(0);
    probed_ = true;
  }
  line.clear();
  for (;;) {
    int c = Next();
    if (c < 0) return false;
    if (lf_belongs_to_cr_) {
      lf_belongs_to_cr_ = false;
      if (c == '\n') continue;
    }
    if (c == '\r') {
      TakeLineFeedAfterCr();
      GiveBackRest();
      return true;
    }
    if (c == '\n') {
      GiveBackRest();
      return true;
    }
    if (c == '\t') {
      std::size_t stop = std::min((line.size() / 8 + 1) * 8, MaxReplyLength);
      line.resize(std::max(line.size(), stop), ' ');
    } else if (line.size() < MaxReplyLength) {
      line.push_back(static_cast<char>(c));
    }
  }
}

}  // namespace ravo
