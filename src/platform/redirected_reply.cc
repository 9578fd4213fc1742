#include "platform/redirected_reply.h"

#include <algorithm>

#include "platform/console.h"

namespace ravo {

int RedirectedReplyReader::Next() {
  if (position_ == filled_) {
    filled_ = read_(buffer_);
    position_ = 0;
    if (filled_ == 0) return -1;
  }
  return static_cast<unsigned char>(buffer_[position_++]);
}

bool RedirectedReplyReader::ReadLine(std::string& line) {
  line.clear();
  for (;;) {
    int c = Next();
    if (c < 0) return false;
    if (lf_belongs_to_cr_) {
      lf_belongs_to_cr_ = false;
      if (c == '\n') continue;
    }
    if (c == '\r') {
      // The LF that may follow is dropped with the next read, so that a
      // pipe that delivers the CR alone does not keep the reply waiting.
      lf_belongs_to_cr_ = true;
      return true;
    }
    if (c == '\n') return true;
    if (c == '\t') {
      std::size_t stop = std::min((line.size() / 8 + 1) * 8, MaxReplyLength);
      line.resize(std::max(line.size(), stop), ' ');
    } else if (line.size() < MaxReplyLength) {
      line.push_back(static_cast<char>(c));
    }
  }
}

}  // namespace ravo
