// The floor of a conversion: the converter's own file calls and nothing
// else. It opens the files as the converter does (the station list, then
// VUVORUZ.OUT created or emptied, then PRESETS.TXT), reads PRESETS.TXT and
// the list to their ends in blocks of 512 bytes, and writes LOAD_BYTES
// bytes of zeros to VUVORUZ.OUT in blocks of 512 bytes, each block as soon
// as the list read so far would have produced it, the converter's ratio of
// load file to list bytes taken as even; then it closes the files in the
// converter's order. So it makes the same calls in the same order with the
// same sizes, and converts nothing.
//
// usage: ravo_floor LIST LOAD_BYTES   (run in the folder of PRESETS.TXT)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::size_t Block = 512;

[[noreturn]] void Die(const char* what) {
  std::perror(what);
  std::exit(1);
}

void WriteBlock(int fd, const char* bytes, std::size_t count) {
  if (write(fd, bytes, count) != static_cast<ssize_t>(count)) Die("write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ravo_floor LIST LOAD_BYTES\n");
    return 2;
  }
  const std::uint64_t load_bytes = std::strtoull(argv[2], nullptr, 10);
  // The converter looks at each input file once it is open, and at the
  // load file's name before it makes it (whether it is the list).
  struct stat info;
  int list = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (list < 0 || fstat(list, &info) != 0) Die(argv[1]);
  const std::uint64_t list_bytes = static_cast<std::uint64_t>(info.st_size);
  stat("VUVORUZ.OUT", &info);
  int load = open("VUVORUZ.OUT", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (load < 0) Die("VUVORUZ.OUT");
  int presets = open("PRESETS.TXT", O_RDONLY | O_CLOEXEC);
  if (presets < 0 || fstat(presets, &info) != 0) Die("PRESETS.TXT");

  static char in[Block];
  static const char out[Block] = {};
  while (read(presets, in, Block) > 0) {
  }
  std::uint64_t read_so_far = 0, written = 0;
  for (ssize_t n; (n = read(list, in, Block)) != 0;) {
    if (n < 0) Die("read");
    read_so_far += static_cast<std::uint64_t>(n);
    // The load file bytes that the list read so far would have made.
    std::uint64_t due = list_bytes > 0 ? load_bytes * read_so_far / list_bytes : load_bytes;
    for (; written + Block <= due; written += Block) WriteBlock(load, out, Block);
  }
  for (; written + Block <= load_bytes; written += Block) WriteBlock(load, out, Block);
  if (written < load_bytes) WriteBlock(load, out, load_bytes - written);
  close(list);
  if (close(load) != 0) Die("close");
  close(presets);
  return 0;
}
