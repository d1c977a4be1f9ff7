# zt_add_plugin_tests(<target> PLUGIN <plug-in target> SOURCES <files>...
#                     [LIBS <libraries>...])
#
# GoogleTest tests of a plug-in on the test kit (zt::testkit: load the DLL,
# register it against a recording fake host, drive it as the host does). The
# test program sits next to the DLL, so zt::testkit::PluginUnderTest finds it by
# its file name, which the program gets as ZT_TESTED_PLUGIN. Each test
# becomes a ctest entry, run under Wine when cross-building (the toolchain's
# emulator) and as it is on Windows. GoogleTest comes from the sources in
# ZT_GTEST_SOURCE (Debian's googletest package) unless the project has it.
function(zt_add_plugin_tests target)
  cmake_parse_arguments(ARG "" "PLUGIN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLUGIN OR NOT ARG_SOURCES)
    message(FATAL_ERROR "zt_add_plugin_tests(${target}) needs PLUGIN and SOURCES")
  endif()
  # The kit's libraries are built by MinGW-w64's GCC, and the tests write the
  # host's texts as GBK literals, which only GCC's flags below give.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    message(FATAL_ERROR "zt_add_plugin_tests(${target}): the test kit is built with "
      "MinGW-w64's GCC, and its tests write the host's texts as GBK literals, which "
      "${CMAKE_CXX_COMPILER_ID} cannot compile; build the tests with "
      "i686-w64-mingw32-g++ (the SDK's mingw-i686.cmake toolchain)")
  endif()
  if(NOT TARGET gtest_main)
    set(ZT_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  endif()
  include(GoogleTest)
  add_executable(${target} ${ARG_SOURCES})
  add_dependencies(${target} ${ARG_PLUGIN})
  # On the SDK's source tree the Wine keeper is built here, where the
  # toolchain looks for it; an installed SDK has it beside its toolchain.
  if(TARGET wine_keeper)
    add_dependencies(${target} wine_keeper)
  endif()
  target_link_libraries(${target} PRIVATE zt::testkit ${ARG_LIBS} gtest_main gtest)
  target_compile_definitions(${target} PRIVATE
    "ZT_TESTED_PLUGIN=\"$<TARGET_FILE_NAME:${ARG_PLUGIN}>\"")
  # Texts as the host sees them; no runtime DLLs to find under Wine.
  target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
  target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:${ARG_PLUGIN}>)
  # The kit's watch of a plug-in that ends the process is a DLL the program
  # loads from its own folder.
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    $<TARGET_FILE:zt::exit_watch> $<TARGET_FILE_DIR:${target}>)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 60)
endfunction()
