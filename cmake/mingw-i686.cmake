# Cross build for the host's process: 32-bit Windows, MinGW-w64 with POSIX
# threads, everything linked statically so the DLL imports system DLLs only.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ZT_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ZT_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZT_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZT_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZT_MINGW_PREFIX})
# Installed with the SDK (PREFIX/lib/cmake/ZtPluginSdk), this file also lets
# packages be found below PREFIX, so -DCMAKE_PREFIX_PATH=PREFIX finds the SDK.
get_filename_component(ZT_SDK_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(EXISTS "${ZT_SDK_PREFIX}/lib/cmake/ZtPluginSdk/ZtPluginSdkConfig.cmake")
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZT_SDK_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program of ours runs under Wine through this wrapper (ctest, test
# discovery, custom commands).
# Each build directory has a Wine prefix of its own, so test runs of two
# builds never share files in the Windows directory. The keeper comes with
# the installed SDK, beside this file; this tree builds it into bin/.
set(ZT_WINE_KEEPER_EXE ${CMAKE_CURRENT_LIST_DIR}/wine_keeper.exe)
if(NOT EXISTS ${ZT_WINE_KEEPER_EXE})
  set(ZT_WINE_KEEPER_EXE ${CMAKE_BINARY_DIR}/bin/wine_keeper.exe)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
  env ZT_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
      ZT_WINE_KEEPER=${ZT_WINE_KEEPER_EXE}
      ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
