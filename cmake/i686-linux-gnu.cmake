# Cross-building the Linux program for i686 with Debian's cross compiler
# (package g++-i686-linux-gnu), run under qemu-user (package qemu-user-static):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs run under the emulator, which finds no libraries of the
# target: they need none.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-i386-static)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The hardening flags of Debian for this architecture, not the build machine's.
set(RAVO_DEB_HOST_ARCH i386)
