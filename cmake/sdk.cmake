# The SDK for other plug-ins: the host API client, the registration builder
# and the text operations as one target, zt::sdk, plus zt_add_plugin. Another
# project gets it by add_subdirectory of this tree or, once installed, by
# find_package(ZtPluginSdk); both give the same names. zt_add_plugin comes
# from sdk-plugin.cmake, which the top level includes before src/ uses it.

if(NOT ZT_WINDOWS)
  return()
endif()

set(ZT_SDK_LIBRARIES zt_hostapi zt_boundary_core zt_text)
add_library(zt_sdk INTERFACE)
target_link_libraries(zt_sdk INTERFACE ${ZT_SDK_LIBRARIES})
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

foreach(library ${closure})
  string(REGEX REPLACE "^zt_" "" name ${library})
  set_target_properties(${library} PROPERTIES EXPORT_NAME ${name})
  add_library(zt::${name} ALIAS ${library})
  # Headers come from the source tree here and from include/ once installed.
  get_target_property(dirs ${library} INTERFACE_INCLUDE_DIRECTORIES)
  if(dirs)
    set(wrapped "")
    foreach(dir ${dirs})
      list(APPEND wrapped "$<BUILD_INTERFACE:${dir}>")
    endforeach()
    set_target_properties(${library} PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${wrapped};$<INSTALL_INTERFACE:include>")
  endif()
endforeach()

include(CMakePackageConfigHelpers)
set(ZT_SDK_PACKAGE_DIR lib/cmake/ZtPluginSdk)
install(TARGETS ${closure} zt_sdk EXPORT ZtPluginSdkTargets
  ARCHIVE DESTINATION lib COMPONENT sdk)
install(EXPORT ZtPluginSdkTargets NAMESPACE zt:: DESTINATION ${ZT_SDK_PACKAGE_DIR}
  COMPONENT sdk)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/src/text ${PROJECT_SOURCE_DIR}/src/hostapi
  DESTINATION include COMPONENT sdk FILES_MATCHING PATTERN "*.h" PATTERN "*.inc")
# From the boundary only what a plug-in of its own uses: the six entry
# points it implements, the registration builder and the fault report.
install(FILES
    ${PROJECT_SOURCE_DIR}/src/boundary/exports.h
    ${PROJECT_SOURCE_DIR}/src/boundary/fatal_fault.h
    ${PROJECT_SOURCE_DIR}/src/boundary/permission_table.h
    ${PROJECT_SOURCE_DIR}/src/boundary/plugin_info_builder.h
    ${PROJECT_SOURCE_DIR}/src/boundary/plugin_state.h
    ${PROJECT_SOURCE_DIR}/src/boundary/shared_text.h
  DESTINATION include/boundary COMPONENT sdk)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/sdk-config.cmake.in
  ${CMAKE_BINARY_DIR}/ZtPluginSdkConfig.cmake INSTALL_DESTINATION ${ZT_SDK_PACKAGE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/ZtPluginSdkConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_BINARY_DIR}/ZtPluginSdkConfig.cmake
    ${CMAKE_BINARY_DIR}/ZtPluginSdkConfigVersion.cmake
    ${CMAKE_CURRENT_LIST_DIR}/sdk-plugin.cmake
    ${PROJECT_SOURCE_DIR}/res/exports.def.in
  DESTINATION ${ZT_SDK_PACKAGE_DIR} COMPONENT sdk)
