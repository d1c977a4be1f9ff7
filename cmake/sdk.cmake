# The SDK for other plug-ins: the host API client, the registration builder
# and the text operations as one target, zt::sdk, plus zt_add_plugin. Another
# project gets it by add_subdirectory of this tree or, once installed, by
# find_package(ZtPluginSdk); both give the same names. zt_add_plugin comes
# from sdk-plugin.cmake, which the top level includes before src/ uses it.

if(NOT ZT_WINDOWS)
  return()
endif()

set(ZT_SDK_LIBRARIES zt_plugin_exports zt_hostapi_local zt_hostapi zt_contract zt_runtime zt_text)
add_library(zt_sdk INTERFACE)
target_link_libraries(zt_sdk INTERFACE ${ZT_SDK_LIBRARIES})
target_compile_features(zt_sdk INTERFACE cxx_std_17)
set_target_properties(zt_sdk PROPERTIES EXPORT_NAME sdk)
add_library(zt::sdk ALIAS zt_sdk)

# Every library of ours the SDK links, directly or through another.
set(closure "")
set(pending ${ZT_SDK_LIBRARIES})
while(pending)
  list(POP_FRONT pending library)
  if(NOT TARGET ${library} OR library IN_LIST closure)
    continue()
  endif()
  list(APPEND closure ${library})
  get_target_property(links ${library} LINK_LIBRARIES)
  if(links)
    list(APPEND pending ${links})
  endif()
endwhile()

# zt::<name> for zt_<name>, with headers from the source and build trees
# here and from include/ once installed.
function(zt_sdk_export library)
  string(REGEX REPLACE "^zt_" "" name ${library})
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${name})
  add_library(zt::${name} ALIAS ${library})
  get_target_property(dirs ${library} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set(wrapped "")
    foreach(dir ${dirs})
      list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
    endforeach()
    set_target_properties(${library} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${wrapped};$<INSTALL_INTERFACE:include>")
  endif()
endfunction()

foreach(library ${closure})
  zt_sdk_export(${library})
endforeach()

include(CMakePackageConfigHelpers)
set(ZT_SDK_PACKAGE_DIR lib/cmake/ZtPluginSdk)
install(TARGETS ${closure} zt_sdk EXPORT ZtPluginSdkTargets
  ARCHIVE DESTINATION lib COMPONENT sdk)
install(EXPORT ZtPluginSdkTargets NAMESPACE zt:: DESTINATION ${ZT_SDK_PACKAGE_DIR}
  COMPONENT sdk)
# Only the headers a plug-in includes, and those they include: the client,
# its kinds, cells and records, the text operations and conversions, from
# the contract the six entry points a plug-in implements and the registration
# builder, and the exports helper.
set(ZT_SDK_HEADERS
  zt/services/bytes.h
  zt/services/code_page.h
  zt/services/gbk_utf8.h
  zt/text/literal_charset.h
  zt/text/text.h
  zt/hostapi/argument_kinds.h
  zt/hostapi/call_mismatch.h
  zt/hostapi/cells.h
  zt/hostapi/host_call.h
  zt/hostapi/result_kinds.h
  zt/hostapi/text_arg.h
  zt/hostapi/text_code_parser.h
  zt/contract/entry_points.h
  zt/contract/exports.h
  zt/contract/plugin_message.h
  zt/contract/permission_table.h
  zt/contract/plugin_info_builder.h
  zt/contract/nearest_permission.h
  zt/sdk/plugin.h
  zt/sdk/plugin_declaration.h)
# The headers of the tree that the kit's installed headers include beyond the
# SDK's: the kit's install and the SDK archive take them from here.
set(ZT_SDK_KIT_HEADERS zt/services/scoped_win.h)
set(ZT_SDK_KIT_GENERATED_HEADERS zt/hostapi/catalogue_entries.h)
set(ZT_SDK_GENERATED_HEADERS zt/hostapi/catalogue.h zt/hostapi/host_api_client.h
  zt/hostapi/records.h
  zt/contract/permission.h)
# Headers named below the folder FROM, installed in the same folders below
# include/.
function(zt_sdk_install_headers from component)
  foreach(header ${ARGN})
    get_filename_component(dir ${header} DIRECTORY)
    install(FILES ${from}/${header} DESTINATION include/${dir} COMPONENT ${component})
  endforeach()
endfunction()
zt_sdk_install_headers(${PROJECT_SOURCE_DIR}/src sdk ${ZT_SDK_HEADERS})
zt_sdk_install_headers(${ZT_GENERATED_DIR} sdk ${ZT_SDK_GENERATED_HEADERS})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/sdk-config.cmake.in
  ${CMAKE_BINARY_DIR}/ZtPluginSdkConfig.cmake INSTALL_DESTINATION ${ZT_SDK_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZtPluginSdkConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
# Found by a build for another target, the SDK says which toolchain it needs
# rather than only that its "32bit" version does not fit.
file(APPEND ${CMAKE_BINARY_DIR}/ZtPluginSdkConfigVersion.cmake [[
if(PACKAGE_VERSION_UNSUITABLE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
  set(PACKAGE_VERSION_UNSUITABLE TRUE)
  message(WARNING "ZtPluginSdk makes plug-ins for the host's 32-bit Windows process: "
    "configure with -DCMAKE_TOOLCHAIN_FILE=${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake")
endif()
]])
install(FILES
    ${CMAKE_BINARY_DIR}/ZtPluginSdkConfig.cmake
    ${CMAKE_BINARY_DIR}/ZtPluginSdkConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/sdk-plugin.cmake
    ${CMAKE_CURRENT_LIST_DIR}/mingw-i686.cmake
    ${CMAKE_CURRENT_LIST_DIR}/sdk-testkit.cmake
  DESTINATION ${ZT_SDK_PACKAGE_DIR} COMPONENT sdk)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh DESTINATION ${ZT_SDK_PACKAGE_DIR}
  COMPONENT sdk)

# The test kit, installed as the component "testkit": the libraries given
# (the kit, the test host it builds on, the operations' descriptions, the
# exit watch's DLL), the headers of the kit and of the test host, and the
# owners of Windows resources the test host's library holds. Called where
# the kit is defined.
function(zt_sdk_install_testkit)
  foreach(library ${ARGN})
    zt_sdk_export(${library})
  endforeach()
  install(TARGETS ${ARGN} EXPORT ZtPluginSdkTestkitTargets ARCHIVE DESTINATION lib
    COMPONENT testkit RUNTIME DESTINATION bin COMPONENT testkit)
  install(EXPORT ZtPluginSdkTestkitTargets NAMESPACE zt:: DESTINATION ${ZT_SDK_PACKAGE_DIR}
    COMPONENT testkit)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/zt/testkit ${PROJECT_SOURCE_DIR}/tools/zt/testhost
    DESTINATION include/zt COMPONENT testkit FILES_MATCHING PATTERN "*.h")
  zt_sdk_install_headers(${ZT_GENERATED_DIR} testkit ${ZT_SDK_KIT_GENERATED_HEADERS})
  zt_sdk_install_headers(${PROJECT_SOURCE_DIR}/src testkit ${ZT_SDK_KIT_HEADERS})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/sdk-testkit.cmake)
