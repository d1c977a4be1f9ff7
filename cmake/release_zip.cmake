# CPack's script for the release archive (the External generator): the
# staged files go into one zip written by release_zip.py, the SDK archive the
# build staged into a zip of its own beside it, and archives of other
# versions (with the generator's .json description beside each) leave the
# package directory, so only the current ones are found there.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
list(GET staged 0 first)
get_filename_component(content "${first}" DIRECTORY)
set(archive "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(COMMAND "${CPACK_ZT_PYTHON}" "${CPACK_ZT_RELEASE_ZIP}" "${archive}" "${content}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the release archive could not be written")
endif()
if(NOT EXISTS "${CPACK_ZT_SDK_STAGE}/${CPACK_ZT_SDK_PACKAGE}-${CPACK_PACKAGE_VERSION}")
  message(FATAL_ERROR "the SDK archive is not staged in ${CPACK_ZT_SDK_STAGE}: build the "
    "target zt_sdk_archive first (tools/package.sh does)")
endif()
set(sdk_file "${CPACK_ZT_SDK_PACKAGE}-${CPACK_PACKAGE_VERSION}")
set(sdk_archive "${CPACK_TOPLEVEL_DIRECTORY}/${sdk_file}.zip")
# Names of ASCII only, which every zip tool reads alike.
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${sdk_archive}" --format=zip
    "${sdk_file}"
  WORKING_DIRECTORY "${CPACK_ZT_SDK_STAGE}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the SDK archive could not be written")
endif()
file(GLOB others "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}-*.zip"
  "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}-*.json"
  "${CPACK_PACKAGE_DIRECTORY}/${CPACK_ZT_SDK_PACKAGE}-*.zip")
list(REMOVE_ITEM others "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip"
  "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.json"
  "${CPACK_PACKAGE_DIRECTORY}/${sdk_file}.zip")
if(others)
  file(REMOVE ${others})
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${archive}" "${sdk_archive}")
