# An example toolchain: plug-ins built on Linux with MinGW-w64's GCC for
# 32-bit Windows, POSIX threads. The names and the folder are Debian's
# (package g++-mingw-w64-i686-posix); another system names its own. On
# Windows, MinGW-w64's GCC needs no toolchain file.
#   cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=<sdk>/toolchains/i686-w64-mingw32-gcc.cmake \
#     -DCMAKE_PREFIX_PATH=<sdk>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages for Windows (the SDK, a GoogleTest built for it) are named by
# CMAKE_PREFIX_PATH, not found in the Linux system's folders.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY OFF)
