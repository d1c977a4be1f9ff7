# CPack's script for the release archive (the External generator): the
# staged files go into one zip written by release_zip.py, and archives of
# other versions (with the generator's .json description beside each) leave
# the package directory, so only the current one is found there.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
list(GET staged 0 first)
get_filename_component(content "${first}" DIRECTORY)
set(archive "${CPACK_TOPLEVEL_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip")
execute_process(COMMAND "${CPACK_ZT_PYTHON}" "${CPACK_ZT_RELEASE_ZIP}" "${archive}" "${content}"
  RESULT_VARIABLE code)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the release archive could not be written")
endif()
file(GLOB others "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}-*.zip"
  "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_NAME}-*.json")
list(REMOVE_ITEM others "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.zip"
  "${CPACK_PACKAGE_DIRECTORY}/${CPACK_PACKAGE_FILE_NAME}.json")
if(others)
  file(REMOVE ${others})
endif()
set(CPACK_EXTERNAL_BUILT_PACKAGES "${archive}")
