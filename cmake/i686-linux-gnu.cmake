# Cross-building the Linux program for i686 (32-bit) with Debian's cross
# compiler (package g++-i686-linux-gnu), run under qemu-user:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(RAVO_CROSS_TRIPLET i686-linux-gnu)
set(RAVO_CROSS_PROCESSOR i686)
set(RAVO_CROSS_EMULATOR qemu-i386-static)
set(RAVO_CROSS_DEBIAN_ARCH i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
