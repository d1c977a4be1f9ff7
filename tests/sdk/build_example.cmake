# Builds a plug-in as a project of its own against the SDK, then has the
# workbench load and register the DLL. MODE says which and how:
#   subdirectory  examples/hello_plugin against the SDK's source tree
#   package       examples/hello_plugin against the SDK and its test kit
#                 installed from BUILD_DIR, found through CMAKE_PREFIX_PATH
#                 alone
#   guide         the plug-in, CMakeLists.txt and tests the author's guide
#                 (docs/author-guide.md) shows, likewise
# The plug-in's own tests then run under Wine.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

# The text of the fenced blocks of the author's guide that follow the
# marker, in
# order, as `<out>_1`, `<out>_2`, ... and their number as `<out>_COUNT`
# (code holds semicolons, so no CMake list).
function(guide_blocks out)
  file(READ ${SOURCE_DIR}/docs/author-guide.md guide)
  set(marker "<!-- the tests build this block as it stands -->\n```[a-z]*\n")
  set(count 0)
  while(guide MATCHES "${marker}")
    string(FIND "${guide}" "<!-- the tests build this block" at)
    string(SUBSTRING "${guide}" ${at} -1 guide)
    string(REGEX REPLACE "^${marker}" "" guide "${guide}")
    string(FIND "${guide}" "\n```" end)
    math(EXPR end "${end} + 1")
    math(EXPR count "${count} + 1")
    string(SUBSTRING "${guide}" 0 ${end} block)
    set(${out}_${count} "${block}" PARENT_SCOPE)
    string(SUBSTRING "${guide}" ${end} -1 guide)
  endwhile()
  set(${out}_COUNT ${count} PARENT_SCOPE)
endfunction()

set(build ${WORK_DIR}/${MODE})
set(source ${SOURCE_DIR}/examples/hello_plugin)
set(dll_name "Z_示例插件")
set(expected "appname: \"Z_示例插件\"" "PmDealFunc: 0x[0-9A-F]+ = _OnPluginMessage"
             "permissions: 4 requested")
if(MODE STREQUAL "package" OR MODE STREQUAL "guide")
  set(prefix ${WORK_DIR}/prefix-${MODE})
  file(REMOVE_RECURSE ${prefix} ${build})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component sdk)
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component testkit)
  # Only the prefix and the toolchain installed with the SDK, as a project
  # outside this tree would have them.
  set(sdk -DCMAKE_PREFIX_PATH=${prefix})
  set(TOOLCHAIN ${prefix}/lib/cmake/ZtPluginSdk/mingw-i686.cmake)
elseif(MODE STREQUAL "subdirectory")
  set(sdk -DZT_SDK_SOURCE_DIR=${SOURCE_DIR})
else()
  message(FATAL_ERROR "MODE is subdirectory, package or guide, not '${MODE}'")
endif()
if(MODE STREQUAL "guide")
  guide_blocks(block)
  if(NOT block_COUNT EQUAL 4)
    message(FATAL_ERROR "docs/author-guide.md marks ${block_COUNT} blocks, not the plug-in, its "
                        "CMakeLists.txt, the lines for its tests and the tests")
  endif()
  set(source ${WORK_DIR}/guide-source)
  file(REMOVE_RECURSE ${source})
  file(WRITE ${source}/my_plugin.cpp "${block_1}")
  file(WRITE ${source}/CMakeLists.txt "${block_2}${block_3}")
  file(WRITE ${source}/my_plugin_test.cpp "${block_4}")
  # A project that asks for less than C++17 still gets what the SDK needs.
  list(APPEND sdk -DCMAKE_CXX_STANDARD=14)
  set(dll_name "我的插件")
  # Declared without a message hook: the host is told there is none.
  set(expected "appname: \"我的插件\"" "useproaddres: 0x[0-9A-F]+ = _AppStart"
               "PmDealFunc: 0 \\(nothing\\)" "permissions: 4 requested")
endif()

run(${CMAKE_COMMAND} -S ${source} -B ${build} -G Ninja
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} ${sdk}
  -DZT_GTEST_SOURCE=${GTEST_SOURCE})
run(${CMAKE_COMMAND} --build ${build})

set(dll "${build}/${dll_name}.dll")
if(NOT EXISTS ${dll})
  message(FATAL_ERROR "the build made no ${dll}")
endif()
string(REPLACE "/" "\\" windows_dll "Z:${dll}")
string(REPLACE "/" "\\" windows_data "Z:${build}/data")
run(${EMULATOR} ${WORKBENCH} --plugin ${windows_dll} --data-dir ${windows_data} register)
message("${output}")
foreach(pattern ${expected})
  if(NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "the workbench did not show: ${pattern}")
  endif()
endforeach()
if(output MATCHES "error:")
  message(FATAL_ERROR "the workbench found errors")
endif()

# The plug-in's own tests, under the Wine prefix of its build, as its
# toolchain has it.
set(ENV{ZT_WINEPREFIX} ${build}/wineprefix)
if(MODE STREQUAL "subdirectory")
  set(wine_run ${SOURCE_DIR}/cmake/wine-run.sh)
else()
  set(wine_run ${prefix}/lib/cmake/ZtPluginSdk/wine-run.sh)
endif()
# Twice, as an author works: the second run, after an edit, discovers the
# tests again in a booted prefix whose session has ended.
foreach(round first second)
  execute_process(COMMAND ctest --test-dir ${build} --output-on-failure
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  execute_process(COMMAND ${wine_run} --stop)
  message("${out}")
  if(NOT code EQUAL 0 OR NOT out MATCHES "100% tests passed, 0 tests failed out of [1-9]")
    message(FATAL_ERROR "the plug-in's own tests did not pass (${round} run)")
  endif()
  file(GLOB tests ${build}/*.exe)
  file(TOUCH ${tests})
endforeach()
