# An example toolchain: plug-ins built on Linux with clang and lld for
# 32-bit Windows (i686-w64-mingw32), on MinGW-w64's headers, libraries and
# GCC runtime. Debian's clang finds MinGW-w64's C headers by itself, but
# neither its C++ headers nor the folder of libstdc++ and libgcc, and the
# static libstdc++ needs winpthreads, which clang's driver does not link: this
# file supplies the three. MinGW-w64's GCC keeps thread-local variables
# emulated, libstdc++'s own among them (std::call_once's), so clang is told
# to emulate them too, or such a call does not link. The folder is Debian's
# (g++-mingw-w64-i686-posix); ZT_MINGW_GCC_DIR names another.
#   cmake -S . -B build -DCMAKE_TOOLCHAIN_FILE=<sdk>/toolchains/i686-w64-mingw32-clang.cmake \
#     -DCMAKE_PREFIX_PATH=<sdk>
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(triple i686-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_ASM_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)

set(ZT_MINGW_GCC_DIR /usr/lib/gcc/${triple}/12-posix CACHE PATH
  "MinGW-w64's GCC folder: its include/c++, libstdc++.a and libgcc.a")
if(NOT EXISTS ${ZT_MINGW_GCC_DIR}/include/c++)
  message(FATAL_ERROR "${ZT_MINGW_GCC_DIR} holds no include/c++: install MinGW-w64's GCC "
    "for i686 with POSIX threads (Debian: g++-mingw-w64-i686-posix), or name its folder "
    "with -DZT_MINGW_GCC_DIR=")
endif()
set(CMAKE_CXX_FLAGS_INIT "-femulated-tls -isystem ${ZT_MINGW_GCC_DIR}/include/c++ \
-isystem ${ZT_MINGW_GCC_DIR}/include/c++/${triple}")
set(CMAKE_C_FLAGS_INIT "-femulated-tls")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${ZT_MINGW_GCC_DIR} -lpthread")
endforeach()

set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(CMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY OFF)
