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

bool RedirectedReplyReader::NextWaiting() {
  // A file has its next byte, or its end, at once.
  return position_ < filled_ || blocks_ || input_.byte_waiting();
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
      // The LF of a CR LF is taken with it when it is there; one that is
      // yet to come is dropped if it begins the next line, so that an
      // input that gives the CR alone does not keep the reply waiting.
      if (NextWaiting()) {
        int next = Next();
        if (next >= 0 && next != '\n') --position_;
      } else {
        lf_belongs_to_cr_ = true;
      }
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
