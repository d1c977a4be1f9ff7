# The SDK archive for plug-in authors (ZtPluginSdk-<version>.zip beside the
# release archive): the sources of the SDK and its test kit with their
# generated files, built inside the author's project with the author's
# compiler by the CMake package of sdk/; the workbench and the exit watch
# prebuilt; the reference, the guide and a template project. The build stages
# it in sdk-archive/ (target zt_sdk_archive), cpack zips it.
if(NOT ZT_WINDOWS)
  return()
endif()

# The archive's name without its version, its CMake package's name too.
set(ZT_SDK_PACKAGE ZtPluginSdk)
set(stage ${CMAKE_BINARY_DIR}/sdk-archive/${ZT_SDK_PACKAGE}-${PROJECT_VERSION})

# Every library of ours the SDK and the kit link, directly or through another.
set(libraries "")
set(pending zt_sdk zt_testkit zt_exit_watch)
while(pending)
  list(POP_FRONT pending library)
  if(NOT TARGET ${library} OR library IN_LIST libraries)
    continue()
  endif()
  get_target_property(type ${library} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    list(APPEND libraries ${library})
  endif()
  get_target_property(links ${library} LINK_LIBRARIES)
  get_target_property(interface_links ${library} INTERFACE_LINK_LIBRARIES)
  foreach(link ${links} ${interface_links})
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    # Only our own libraries are shipped; another project's (GoogleTest) is
    # the author's. A missing property reads NAME-NOTFOUND, which would end
    # the loop.
    if(TARGET ${link} AND link MATCHES "^zt_")
      list(APPEND pending ${link})
    endif()
  endforeach()
endwhile()

# A path of this tree or its generated files as the archive holds it, in
# `out`: public headers under include/, everything else under source/.
set(generated_root ${ZT_GENERATED_DIR})
function(zt_archive_path out file)
  foreach(root ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tools ${generated_root})
    string(FIND "${file}" "${root}/" at)
    if(at EQUAL 0)
      file(RELATIVE_PATH relative ${root} ${file})
      set(${out} ${relative} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${file} lies outside the SDK's folders")
endfunction()

# The libraries as data for sdk/ZtPluginSdkConfig.cmake: each one's type,
# sources and links; and the files to stage, as lines "how|from|to".
set(description "# The SDK's libraries, written by the SDK's build: type, sources, links.\n")
string(APPEND description "set(ZT_SDK_ALL_LIBRARIES ${libraries})\n"
  "set(ZT_SDK_LIBRARIES ${ZT_SDK_LIBRARIES})\n")
set(manifest "")
set(staged_sources "")
foreach(library ${libraries})
  get_target_property(type ${library} TYPE)
  string(REGEX REPLACE "_LIBRARY$" "" type "${type}")
  get_target_property(dir ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  set(relative_sources "")
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
    zt_archive_path(relative ${source})
    list(APPEND relative_sources source/${relative})
    list(APPEND staged_sources ${source})
    string(APPEND manifest "literals|${source}|source/${relative}\n")
  endforeach()
  # Compiled anew where the author builds: the tree's LINK_ONLY wrappers keep
  # their meaning, system libraries are named as they are.
  get_target_property(links ${library} LINK_LIBRARIES)
  get_target_property(interface_links ${library} INTERFACE_LINK_LIBRARIES)
  get_target_property(definitions ${library} COMPILE_DEFINITIONS)
  foreach(variable links interface_links definitions)
    if(NOT ${variable})
      set(${variable} "")
    endif()
  endforeach()
  # The plug-in's name of the tree, the default DLL of the workbench's host,
  # is a definition the kit's host keeps; its target is not shipped.
  list(TRANSFORM definitions REPLACE
    "\\$<TARGET_PROPERTY:zt_plugin_identity,INTERFACE_COMPILE_DEFINITIONS>"
    "ZT_PLUGIN_NAME=\"${ZT_PLUGIN_NAME}\"")
  string(APPEND description "set(${library}_TYPE ${type})\n"
    "set(${library}_SOURCES ${relative_sources})\n"
    "set(${library}_LINKS [[${links}]])\n"
    "set(${library}_INTERFACE_LINKS [[${interface_links}]])\n"
    "set(${library}_DEFINITIONS [[${definitions}]])\n")
endforeach()

# The headers: what the installed SDK and kit hold goes to include/, the
# libraries' own headers to source/ with their literals as GBK escapes.
set(public_headers "")
foreach(header ${ZT_SDK_HEADERS} ${ZT_SDK_KIT_HEADERS})
  list(APPEND public_headers ${PROJECT_SOURCE_DIR}/src/${header})
endforeach()
foreach(header ${ZT_SDK_GENERATED_HEADERS} ${ZT_SDK_KIT_GENERATED_HEADERS})
  list(APPEND public_headers ${ZT_GENERATED_DIR}/${header})
endforeach()
file(GLOB kit_headers ${PROJECT_SOURCE_DIR}/tools/zt/testkit/*.h
  ${PROJECT_SOURCE_DIR}/tools/zt/testhost/*.h)
list(APPEND public_headers ${kit_headers})
foreach(header ${public_headers})
  zt_archive_path(relative ${header})
  string(APPEND manifest "copy|${header}|include/${relative}\n")
endforeach()
set(internal_headers "")
foreach(source ${staged_sources})
  get_filename_component(dir ${source} DIRECTORY)
  file(GLOB headers ${dir}/*.h)
  list(APPEND internal_headers ${headers})
endforeach()
file(GLOB generated_headers ${ZT_GENERATED_DIR}/zt/*/*.h)
list(APPEND internal_headers ${generated_headers})
list(REMOVE_DUPLICATES internal_headers)
list(REMOVE_ITEM internal_headers ${public_headers})
foreach(header ${internal_headers})
  zt_archive_path(relative ${header})
  string(APPEND manifest "literals|${header}|source/${relative}\n")
endforeach()

# The host core's JSON library, header-only, with its licence.
file(GLOB_RECURSE json_headers RELATIVE ${ZT_NLOHMANN_JSON_INCLUDE}
  ${ZT_NLOHMANN_JSON_INCLUDE}/nlohmann/*)
foreach(header ${json_headers})
  string(APPEND manifest "copy|${ZT_NLOHMANN_JSON_INCLUDE}/${header}|third_party/${header}\n")
endforeach()
find_file(ZT_NLOHMANN_JSON_LICENSE copyright
  PATHS ${ZT_NLOHMANN_JSON_INCLUDE}/../share/doc/nlohmann-json3-dev NO_DEFAULT_PATH
  NO_CMAKE_FIND_ROOT_PATH)
if(NOT ZT_NLOHMANN_JSON_LICENSE)
  message(FATAL_ERROR "the JSON library's licence (share/doc/nlohmann-json3-dev/copyright "
    "beside ${ZT_NLOHMANN_JSON_INCLUDE}) is missing: tools/ensure-deps.sh --cross installs "
    "nlohmann-json3-dev with it")
endif()
string(APPEND manifest "copy|${ZT_NLOHMANN_JSON_LICENSE}|third_party/nlohmann/LICENSE.txt\n")

# The package, its toolchain examples, the template and the documents.
set(sdk_dir ${PROJECT_SOURCE_DIR}/sdk)
foreach(file sdk-plugin.cmake sdk-testkit.cmake)
  string(APPEND manifest "copy|${PROJECT_SOURCE_DIR}/cmake/${file}|cmake/${file}\n")
endforeach()
file(GLOB_RECURSE sdk_files CONFIGURE_DEPENDS RELATIVE ${sdk_dir} ${sdk_dir}/*)
list(REMOVE_ITEM sdk_files cmake/ZtPluginSdkConfigVersion.cmake.in)
set(sdk_paths "")
foreach(file ${sdk_files})
  string(APPEND manifest "copy|${sdk_dir}/${file}|${file}\n")
  list(APPEND sdk_paths ${sdk_dir}/${file})
endforeach()
string(APPEND manifest "copy|${PROJECT_SOURCE_DIR}/docs/host-api.md|docs/host-api.md\n"
  "copy|${PROJECT_SOURCE_DIR}/docs/record_kinds.cpp|docs/record_kinds.cpp\n")
string(APPEND manifest "strip|$<TARGET_FILE:workbench>|bin/workbench.exe\n"
  "strip|$<TARGET_FILE:zt_exit_watch>|bin/zt_exit_watch.dll\n")

set(work ${CMAKE_BINARY_DIR}/sdk-archive-work)
file(WRITE ${work}/sdk-libraries.cmake "${description}")
string(APPEND manifest "copy|${work}/sdk-libraries.cmake|cmake/sdk-libraries.cmake\n")
set(SDK_VERSION ${PROJECT_VERSION})
configure_file(${sdk_dir}/cmake/ZtPluginSdkConfigVersion.cmake.in
  ${work}/ZtPluginSdkConfigVersion.cmake @ONLY)
string(APPEND manifest
  "copy|${work}/ZtPluginSdkConfigVersion.cmake|cmake/ZtPluginSdkConfigVersion.cmake\n")
file(GENERATE OUTPUT ${work}/manifest.txt CONTENT "${manifest}")

find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_command(OUTPUT ${work}/staged.stamp
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${work}/manifest.txt -DSTAGE=${stage}
    -DPYTHON=${Python3_EXECUTABLE} -DOBJCOPY=${CMAKE_OBJCOPY} -DLITERALS=${PROJECT_SOURCE_DIR}/cmake/gbk_literals.py
    -P ${PROJECT_SOURCE_DIR}/cmake/sdk_archive_stage.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${work}/staged.stamp
  DEPENDS ${work}/manifest.txt ${PROJECT_SOURCE_DIR}/cmake/sdk_archive_stage.cmake
    ${PROJECT_SOURCE_DIR}/cmake/gbk_literals.py ${staged_sources} ${public_headers}
    ${internal_headers} ${sdk_paths} ${sdk_dir}/cmake/ZtPluginSdkConfigVersion.cmake.in
    ${PROJECT_SOURCE_DIR}/cmake/sdk-plugin.cmake ${PROJECT_SOURCE_DIR}/cmake/sdk-testkit.cmake
    ${PROJECT_SOURCE_DIR}/docs/host-api.md
    workbench zt_exit_watch zt_hostapi_generated zt_contract_generated
  COMMENT "Staging the SDK archive")
add_custom_target(zt_sdk_archive ALL DEPENDS ${work}/staged.stamp)
set(ZT_SDK_ARCHIVE_STAGE ${CMAKE_BINARY_DIR}/sdk-archive)
