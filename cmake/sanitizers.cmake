# Native robustness builds of the platform-free core.
#
#   -DZT_SANITIZE=ON  AddressSanitizer and UndefinedBehaviorSanitizer on every
#                     target; any finding aborts the test that made it.
#   -DZT_FUZZ=ON      the libFuzzer targets of tests/fuzz (clang only), with
#                     coverage instrumentation on the code they exercise.
#   ZT_FUZZ_SECONDS   how long each fuzz target runs as a ctest test.
option(ZT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(ZT_FUZZ "Build the libFuzzer targets (needs clang)" OFF)
set(ZT_FUZZ_SECONDS 15 CACHE STRING "Seconds each fuzz target runs under ctest")

if((ZT_SANITIZE OR ZT_FUZZ) AND WIN32)
  message(FATAL_ERROR "ZT_SANITIZE and ZT_FUZZ are for the native build")
endif()

if(ZT_SANITIZE)
  set(ZT_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${ZT_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

if(ZT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZT_FUZZ needs clang (configure with CXX=clang++ CC=clang)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
  # Clang has no -fexec-charset=GBK; the launcher compiles a copy of src/
  # whose literals carry their GBK bytes as escapes.
  get_directory_property(zt_options COMPILE_OPTIONS)
  list(REMOVE_ITEM zt_options -fexec-charset=GBK)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${zt_options}")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_CURRENT_LIST_DIR}/clang-gbk-launcher.sh
      ${PROJECT_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/gbk-src)
endif()
