# Cross-building the Linux program for s390x (64-bit, big-endian) with
# Debian's cross compiler (package g++-s390x-linux-gnu), run under qemu-user:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/s390x-linux-gnu.cmake
set(RAVO_CROSS_TRIPLET s390x-linux-gnu)
set(RAVO_CROSS_PROCESSOR s390x)
set(RAVO_CROSS_EMULATOR qemu-s390x-static)
set(RAVO_CROSS_DEBIAN_ARCH s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
