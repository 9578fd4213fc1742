# What every cross build of the Linux program with Debian's cross compilers
# shares, run under qemu-user (package qemu-user-static). A target's own
# toolchain file sets RAVO_CROSS_TRIPLET (the compilers' prefix), the
# processor, the emulator's name and Debian's name of the architecture, then
# includes this.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${RAVO_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${RAVO_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RAVO_CROSS_TRIPLET}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${RAVO_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The programs run under the emulator, which finds no libraries of the
# target: they need none.
set(CMAKE_CROSSCOMPILING_EMULATOR ${RAVO_CROSS_EMULATOR})
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The hardening flags of Debian for this architecture, not the build
# machine's.
set(RAVO_DEB_HOST_ARCH ${RAVO_CROSS_DEBIAN_ARCH})
