# The errors a project meets when it finds the installed SDK the wrong way
# say what to do: without its toolchain (natively), the SDK names the
# toolchain; asking for the test kit where only the SDK is installed, it
# names the install command; making a plug-in with clang, it asks for UTF-8
# literals, and so do its tests with clang; tests without GoogleTest name
# the ways to give it.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  --component sdk RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()

# Configures a project finding the SDK with `arguments`; it must fail with
# output matching `pattern` (blanks and line breaks read as one blank).
function(expect_failure name pattern)
  file(WRITE ${WORK}/${name}/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(${name} LANGUAGES CXX)
find_package(${ARGN})
")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/${name} -B ${WORK}/${name}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} ${toolchain}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  if(code EQUAL 0)
    message(SEND_ERROR "${name}: the SDK was found")
  elseif(NOT flat MATCHES "${pattern}")
    message(SEND_ERROR "${name}: the failure does not say ${pattern}")
  endif()
endfunction()

set(toolchain "")
expect_failure(native
  "configure with -DCMAKE_TOOLCHAIN_FILE=[^ ]*/lib/cmake/ZtPluginSdk/mingw-i686.cmake"
  ZtPluginSdk 1.0 REQUIRED)
set(toolchain -DCMAKE_TOOLCHAIN_FILE=${prefix}/lib/cmake/ZtPluginSdk/mingw-i686.cmake)
expect_failure(no_testkit
  "the component testkit is not installed in [^ ;]*prefix; [^;]* cmake --install build --component testkit --prefix [^ ;]*prefix( |$)"
  ZtPluginSdk 1.0 REQUIRED COMPONENTS testkit)

# The kit's tests without GoogleTest name the two ways to give it.
file(WRITE ${WORK}/no_gtest/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(no_gtest LANGUAGES CXX)
include(${prefix}/lib/cmake/ZtPluginSdk/sdk-testkit.cmake)
zt_add_plugin_tests(no_gtest_tests PLUGIN p SOURCES t.cpp)
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/no_gtest -B ${WORK}/no_gtest/build -G Ninja
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
set(pattern "the test kit's tests need GoogleTest, and find_package\\(GTest\\) found none built for this compiler: configure with -DZT_GTEST_SOURCE=.* or -DGTest_ROOT=")
if(code EQUAL 0 OR NOT flat MATCHES "${pattern}")
  message(SEND_ERROR "the kit's tests without GoogleTest: the failure does not say ${pattern}:\n${out}")
endif()

# zt_add_plugin with a compiler that has no GBK execution charset (clang)
# asks for UTF-8 literals, and builds with them.
find_program(clang NAMES clang++)
if(clang)
  file(WRITE ${WORK}/clang/p.cpp "")
  foreach(mode gbk utf8)
    set(options "")
    if(mode STREQUAL "utf8")
      set(options UTF8_LITERALS)
    endif()
    file(WRITE ${WORK}/clang/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(clang_plugin LANGUAGES CXX)
include(${prefix}/lib/cmake/ZtPluginSdk/sdk-plugin.cmake)
zt_add_plugin(clang_plugin ${options} SOURCES p.cpp)
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/clang -B ${WORK}/clang/build-${mode} -G Ninja
      -DCMAKE_CXX_COMPILER=${clang}
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " flat "${out}")
    set(pattern "Clang compiles narrow literals as UTF-8 only, and the host reads GBK: add UTF8_LITERALS to zt_add_plugin\\(clang_plugin ...\\)")
    if(mode STREQUAL "gbk" AND (code EQUAL 0 OR NOT flat MATCHES "${pattern}"))
      message(SEND_ERROR "clang without UTF8_LITERALS: the failure does not say ${pattern}:\n${out}")
    elseif(mode STREQUAL "utf8" AND NOT code EQUAL 0)
      message(SEND_ERROR "clang with UTF8_LITERALS does not configure:\n${out}")
    endif()
  endforeach()
  # The kit's tests with clang ask for UTF-8 literals as the plug-in does,
  # and configure with them.
  file(WRITE ${WORK}/clang_tests/t.cpp "")
  foreach(mode gbk utf8)
    set(options "")
    if(mode STREQUAL "utf8")
      set(options UTF8_LITERALS)
    endif()
    file(WRITE ${WORK}/clang_tests/CMakeLists.txt "cmake_minimum_required(VERSION 3.20)
project(clang_tests LANGUAGES CXX)
include(${prefix}/lib/cmake/ZtPluginSdk/sdk-plugin.cmake)
include(${prefix}/lib/cmake/ZtPluginSdk/sdk-testkit.cmake)
# Stand-ins for the kit's targets: only the configuring is tried here.
add_library(zt::testkit INTERFACE IMPORTED)
add_library(zt::exit_watch SHARED IMPORTED)
set_target_properties(zt::exit_watch PROPERTIES IMPORTED_LOCATION ${WORK}/exit_watch.so)
zt_add_plugin(clang_plugin UTF8_LITERALS SOURCES ${WORK}/clang/p.cpp)
zt_add_plugin_tests(clang_tests PLUGIN clang_plugin ${options} SOURCES t.cpp)
")
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/clang_tests
      -B ${WORK}/clang_tests/build-${mode} -G Ninja -DCMAKE_CXX_COMPILER=${clang}
      -DZT_GTEST_SOURCE=${GTEST_SOURCE}
      RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
    string(REGEX REPLACE "[ \n]+" " " flat "${out}")
    set(pattern "Clang compiles narrow literals as UTF-8 only, and the host reads GBK: add UTF8_LITERALS to zt_add_plugin_tests\\(clang_tests ...\\)")
    if(mode STREQUAL "gbk" AND (code EQUAL 0 OR NOT flat MATCHES "${pattern}"))
      message(SEND_ERROR "the kit's tests with clang without UTF8_LITERALS: the failure does not say ${pattern}:\n${out}")
    elseif(mode STREQUAL "utf8" AND NOT code EQUAL 0)
      message(SEND_ERROR "the kit's tests with clang and UTF8_LITERALS do not configure:\n${out}")
    endif()
  endforeach()
endif()
