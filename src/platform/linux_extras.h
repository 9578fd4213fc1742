// Whether the POSIX layer uses the calls of Linux's own: vmsplice and tee
// on pipes. A build with RAVO_POSIX_PORTABLE goes without them, on Linux
// too, and so takes the paths that macOS and the BSDs take.
#pragma once

#if defined(__linux__) && !defined(RAVO_POSIX_PORTABLE)
#define RAVO_LINUX_EXTRAS 1
#else
#define RAVO_LINUX_EXTRAS 0
#endif
