# find_package(ZtPluginSdk): zt::sdk and zt_add_plugin for a plug-in of your
# own, zt::testkit and zt_add_plugin_tests for its tests. The libraries are
# built inside your project from the sources beside this folder, with your
# compiler and its standard library, so there is no prebuilt library to
# match; each is built only when a target of yours links it.
get_filename_component(ZT_SDK_ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)

if(NOT TARGET zt::sdk)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    message(WARNING "ZtPluginSdk is built and tested with MinGW-w64's GCC and with clang "
      "for i686-w64-mingw32; ${CMAKE_CXX_COMPILER_ID} is not, and its guide says what "
      "MSVC would still need")
  endif()
  # The guarded host call is assembly in the GNU syntax, assembled by the
  # project's C++ compiler driver unless the project chose an assembler.
  if(NOT CMAKE_ASM_COMPILER)
    set(CMAKE_ASM_COMPILER ${CMAKE_CXX_COMPILER})
    set(CMAKE_ASM_COMPILER_TARGET ${CMAKE_CXX_COMPILER_TARGET})
  endif()
  enable_language(ASM)
  include(${CMAKE_CURRENT_LIST_DIR}/sdk-plugin.cmake)
  include(${CMAKE_CURRENT_LIST_DIR}/sdk-libraries.cmake)
  # The SDK's sources hold their literals as GBK escapes; the headers they
  # include check the charset the compiler was given, GBK for GCC, UTF-8
  # for a compiler that has no other.
  set(literals_utf8 OFF)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|MSVC)$")
    set(literals_utf8 ON)
  endif()
  foreach(library ${ZT_SDK_ALL_LIBRARIES})
    add_library(${library} ${${library}_TYPE} EXCLUDE_FROM_ALL)
    list(TRANSFORM ${library}_SOURCES PREPEND ${ZT_SDK_ROOT}/)
    target_sources(${library} PRIVATE ${${library}_SOURCES})
    target_include_directories(${library} PUBLIC ${ZT_SDK_ROOT}/include
      PRIVATE ${ZT_SDK_ROOT}/source)
    target_include_directories(${library} SYSTEM PRIVATE ${ZT_SDK_ROOT}/third_party)
    set_target_properties(${library} PROPERTIES
      LINK_LIBRARIES "${${library}_LINKS}"
      INTERFACE_LINK_LIBRARIES "${${library}_INTERFACE_LINKS}"
      COMPILE_DEFINITIONS "${${library}_DEFINITIONS}"
      CXX_STANDARD 17 CXX_STANDARD_REQUIRED ON CXX_EXTENSIONS OFF
      ZT_SDK_FROM_SOURCE TRUE)
    target_compile_features(${library} INTERFACE cxx_std_17)
    zt_plugin_literals(${library} ${literals_utf8} find_package)
    string(REGEX REPLACE "^zt_" "" name ${library})
    add_library(zt::${name} ALIAS ${library})
  endforeach()
  set_target_properties(zt_exit_watch PROPERTIES PREFIX "")
  zt_static_runtime(zt_exit_watch)
  add_library(zt_sdk INTERFACE)
  target_link_libraries(zt_sdk INTERFACE ${ZT_SDK_LIBRARIES})
  add_library(zt::sdk ALIAS zt_sdk)
endif()

# Cross-compiled, the tests run under Wine, in code page 936 as a Chinese
# Windows has it (Wine takes it from the locale); on Windows as they are.
if(CMAKE_CROSSCOMPILING AND NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(ZT_WINE wine)
  if(ZT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env LC_ALL=zh_CN.UTF-8
      WINEDEBUG=-all ${ZT_WINE})
  else()
    message(WARNING "the plug-in's tests are built for Windows and ctest cannot run them "
      "here: install Wine (and the zh_CN.UTF-8 locale), or name a runner with "
      "-DCMAKE_CROSSCOMPILING_EMULATOR=")
  endif()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/sdk-testkit.cmake)
set(ZtPluginSdk_testkit_FOUND TRUE)
