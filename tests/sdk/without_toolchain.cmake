# A project that finds the installed SDK without its toolchain, natively,
# is told which toolchain to use.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK}/prefix
  --component sdk RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()
file(WRITE ${WORK}/source/CMakeLists.txt [[
cmake_minimum_required(VERSION 3.20)
project(native LANGUAGES CXX)
find_package(ZtPluginSdk 1.0 REQUIRED)
]])
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build
  -DCMAKE_PREFIX_PATH=${WORK}/prefix
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(code EQUAL 0)
  message(FATAL_ERROR "a native build found the SDK")
endif()
string(REGEX REPLACE "[ \n]+" " " flat "${out}")
if(NOT flat MATCHES "configure with -DCMAKE_TOOLCHAIN_FILE=[^ ]*/lib/cmake/ZtPluginSdk/mingw-i686.cmake")
  message(FATAL_ERROR "the failure does not name the toolchain")
endif()
