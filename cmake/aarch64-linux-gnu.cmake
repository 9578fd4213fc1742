# Cross-building the Linux program for aarch64 (64-bit Arm) with Debian's
# cross compiler (package g++-aarch64-linux-gnu), run under qemu-user:
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(RAVO_CROSS_TRIPLET aarch64-linux-gnu)
set(RAVO_CROSS_PROCESSOR aarch64)
set(RAVO_CROSS_EMULATOR qemu-aarch64-static)
set(RAVO_CROSS_DEBIAN_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
