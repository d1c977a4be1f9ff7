# Builds examples/hello_plugin as a project of its own against the SDK, by
# MODE "subdirectory" (the SDK's source tree) or "package" (the SDK installed
# from BUILD_DIR), then has the workbench load and register the DLL.
cmake_minimum_required(VERSION 3.20)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "failed (${code}): ${ARGN}\n${out}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

set(build ${WORK_DIR}/${MODE})
if(MODE STREQUAL "package")
  set(prefix ${WORK_DIR}/prefix)
  file(REMOVE_RECURSE ${prefix} ${build})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component sdk)
  # Only the prefix and the toolchain installed with the SDK, as a project
  # outside this tree would have them.
  set(sdk -DCMAKE_PREFIX_PATH=${prefix})
  set(TOOLCHAIN ${prefix}/lib/cmake/ZtPluginSdk/mingw-i686.cmake)
elseif(MODE STREQUAL "subdirectory")
  set(sdk -DZT_SDK_SOURCE_DIR=${SOURCE_DIR})
else()
  message(FATAL_ERROR "MODE is subdirectory or package, not '${MODE}'")
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/hello_plugin -B ${build} -G Ninja
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} ${sdk})
run(${CMAKE_COMMAND} --build ${build})

set(dll "${build}/Z_示例插件.dll")
if(NOT EXISTS ${dll})
  message(FATAL_ERROR "the build made no ${dll}")
endif()
string(REPLACE "/" "\\" windows_dll "Z:${dll}")
string(REPLACE "/" "\\" windows_data "Z:${build}/data")
run(${EMULATOR} ${WORKBENCH} --plugin ${windows_dll} --data-dir ${windows_data} register)
message("${output}")
foreach(expected "appname: \"Z_示例插件\"" "PmDealFunc: 0x[0-9A-F]+ = _OnPluginMessage"
                 "permissions: 2 requested")
  if(NOT output MATCHES "${expected}")
    message(FATAL_ERROR "the workbench did not show: ${expected}")
  endif()
endforeach()
if(output MATCHES "error:")
  message(FATAL_ERROR "the workbench found errors")
endif()
