#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>

#include "platform/pipe_read.h"

namespace ravo {

ssize_t PipeReader::Read(int fd, std::span<char> buffer) {
#if RAVO_LINUX_EXTRAS
  if (!vmsplice_refused_) {
    struct iovec into {
      buffer.data(), buffer.size()
    };
    ssize_t n = vmsplice(fd, &into, 1, 0);
    if (n >= 0 || errno == EINTR || errno == EAGAIN) return n;
    vmsplice_refused_ = true;
  }
#endif
  // Only a reader takes bytes out of a pipe: when the pipe has lost more
  // than this read gives, the rest of a packet is gone. (Bytes written
  // meanwhile may hide the loss, and another reader of the same pipe would
  // look like one.)
  int before = 0, after = 0;
  bool counted = ioctl(fd, FIONREAD, &before) == 0;
  ssize_t n = read(fd, buffer.data(), buffer.size());
  if (n > 0 && counted && ioctl(fd, FIONREAD, &after) == 0 && after < before - n)
    return PacketCutShort;
  return n;
}

}  // namespace ravo
