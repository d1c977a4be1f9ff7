# zt_add_plugin_tests(<target> PLUGIN <plug-in target> [UTF8_LITERALS]
#                     SOURCES <files>... [LIBS <libraries>...])
#
# GoogleTest tests of a plug-in on the test kit (zt::testkit: load the DLL,
# register it against a recording fake host, drive it as the host does). The
# test program sits next to the DLL, so zt::testkit::PluginUnderTest finds it by
# its file name, which the program gets as ZT_TESTED_PLUGIN. Each test
# becomes a ctest entry, run through the toolchain's emulator when
# cross-building (Wine) and as it is on Windows. The kit's texts are the
# host's, GBK: the tests' literals are compiled so, or with UTF8_LITERALS as
# UTF-8 (clang has no other), converted with zt::Gbk where they meet the kit.
#
# GoogleTest is the project's own gtest_main target when it has one, else
# built from the sources in ZT_GTEST_SOURCE when that names them, else
# found by find_package(GTest).
function(zt_add_plugin_tests target)
  cmake_parse_arguments(ARG "UTF8_LITERALS" "PLUGIN" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLUGIN OR NOT ARG_SOURCES)
    message(FATAL_ERROR "zt_add_plugin_tests(${target}) needs PLUGIN and SOURCES")
  endif()
  zt_find_gtest(gtest_libraries)
  # Built from its sources in this project (the SDK archive), the kit
  # includes GoogleTest's headers itself: those of the same GoogleTest.
  if(TARGET zt_testkit)
    get_target_property(kit_from_source zt_testkit ZT_SDK_FROM_SOURCE)
    get_target_property(kit_has_gtest zt_testkit ZT_GTEST_LINKED)
    if(kit_from_source AND NOT kit_has_gtest)
      list(GET gtest_libraries -1 gtest)
      target_link_libraries(zt_testkit PRIVATE ${gtest})
      set_target_properties(zt_testkit PROPERTIES ZT_GTEST_LINKED TRUE)
    endif()
  endif()
  include(GoogleTest)
  add_executable(${target} ${ARG_SOURCES})
  add_dependencies(${target} ${ARG_PLUGIN})
  # On the SDK's source tree the Wine keeper is built here, where the tree's
  # toolchain looks for it.
  if(TARGET wine_keeper)
    add_dependencies(${target} wine_keeper)
  endif()
  target_link_libraries(${target} PRIVATE zt::testkit ${ARG_LIBS} ${gtest_libraries})
  target_compile_definitions(${target} PRIVATE
    "ZT_TESTED_PLUGIN=\"$<TARGET_FILE_NAME:${ARG_PLUGIN}>\"")
  zt_plugin_literals(${target} "${ARG_UTF8_LITERALS}" zt_add_plugin_tests)
  zt_static_runtime(${target})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY $<TARGET_FILE_DIR:${ARG_PLUGIN}>)
  # The kit's watch of a plug-in that ends the process is a DLL the program
  # loads from its own folder.
  add_custom_command(TARGET ${target} POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
    $<TARGET_FILE:zt::exit_watch> $<TARGET_FILE_DIR:${target}>)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT 60)
endfunction()

# `out` set to the GoogleTest libraries to link, gtest_main first.
function(zt_find_gtest out)
  if(TARGET gtest_main)
    set(${out} gtest_main gtest PARENT_SCOPE)
    return()
  endif()
  set(ZT_GTEST_SOURCE "" CACHE PATH
    "GoogleTest's sources (the folder holding its CMakeLists.txt), built with this project")
  if(ZT_GTEST_SOURCE)
    if(NOT EXISTS ${ZT_GTEST_SOURCE}/CMakeLists.txt)
      message(FATAL_ERROR "ZT_GTEST_SOURCE names ${ZT_GTEST_SOURCE}, which holds no "
        "CMakeLists.txt: name the folder of GoogleTest's sources (the one with "
        "googletest/ in it, or googletest/ itself)")
    endif()
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    set(${out} gtest_main gtest PARENT_SCOPE)
    return()
  endif()
  find_package(GTest QUIET)
  if(NOT GTest_FOUND)
    message(FATAL_ERROR "the test kit's tests need GoogleTest, and find_package(GTest) "
      "found none built for this compiler: configure with -DZT_GTEST_SOURCE=<the folder of "
      "GoogleTest's sources> (a release from github.com/google/googletest, or the "
      "googletest source package of a Linux distribution), or -DGTest_ROOT=<a GoogleTest "
      "installed for 32-bit Windows>")
  endif()
  set(${out} GTest::gtest_main GTest::gtest PARENT_SCOPE)
endfunction()
