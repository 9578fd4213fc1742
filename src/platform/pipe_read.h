// Reading a pipe without throwing any of it away. A read(2) from a pipe in
// packet mode (Linux: O_DIRECT) takes its whole packet however few bytes
// it asks for and drops what does not fit; vmsplice(2) takes only the
// bytes it gives and leaves the rest of the packet in the pipe.
#pragma once

#include <sys/types.h>

#include <span>

#include "platform/linux_extras.h"

namespace ravo {

// The error of a read that found part of a packet thrown away.
inline constexpr int PacketCutShort = -2;

class PipeReader {
 public:
  // As read(2) on `fd`, a pipe: the bytes read, 0 at its end, -1 with
  // errno set; or PacketCutShort, where the system gives no way to take
  // part of a packet (no vmsplice, or a sandbox that refuses it) and the
  // read has dropped the rest of one, as the pipe's count of its bytes
  // shows.
  ssize_t Read(int fd, std::span<char> buffer);

 private:
#if RAVO_LINUX_EXTRAS
  bool vmsplice_refused_ = false;
#endif
};

}  // namespace ravo
