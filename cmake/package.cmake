# The release archive: the DLL, its version and a short user guide in
# Chinese and English, as one zip made by cpack (tools/package.sh, or
# `cpack --preset cross`) through cmake/release_zip.cmake, which zips the
# SDK archive the build staged (sdk_archive.cmake) beside it.
if(NOT ZT_WINDOWS)
  return()
endif()

set(release_dir ${CMAKE_BINARY_DIR}/release)
set(guide_dir ${PROJECT_SOURCE_DIR}/tools/package)
# Notepad on a Chinese Windows reads text files without a BOM as GBK, so the
# Chinese guide is GBK. The English one holds Chinese names too and must read
# right on any Windows: UTF-8 with a BOM (its template starts with one), which
# Notepad reads whatever the system's code page.
# The guides invite questions in the maker's group only when the build was
# given a real one; the guides' lines, a variable each.
if(ZT_MAKER_GROUP STREQUAL ZT_MAKER_GROUP_PLACEHOLDER)
  set(ZT_GUIDE_GROUP_ZH1 "窗口顶部“官方群聊:”后面的号码只是占位，不是真实的群号，请不要")
  set(ZT_GUIDE_GROUP_ZH2 "搜索或加入它。它不计数，也不影响任何功能。")
  set(ZT_GUIDE_GROUP_EN1 "The number after \"官方群聊:\" at the top of the window is a")
  set(ZT_GUIDE_GROUP_EN2 "placeholder, not a real group chat: do not look for it. It counts nothing")
  set(ZT_GUIDE_GROUP_EN3 "and changes nothing.")
else()
  set(ZT_GUIDE_GROUP_ZH1 "窗口顶部“官方群聊:”后面的 ${ZT_MAKER_GROUP} 是作者的官方群，有问题可以去")
  set(ZT_GUIDE_GROUP_ZH2 "群里问。它不计数，也不影响任何功能。")
  set(ZT_GUIDE_GROUP_EN1 "The number after \"官方群聊:\" at the top of the window, ${ZT_MAKER_GROUP},")
  set(ZT_GUIDE_GROUP_EN2 "is the maker's official group chat: ask your questions there. It counts")
  set(ZT_GUIDE_GROUP_EN3 "nothing and changes nothing.")
endif()
configure_file(${guide_dir}/guide.zh.txt.in ${release_dir}/guide.zh.utf8.txt @ONLY
  NEWLINE_STYLE CRLF)
configure_file(${guide_dir}/guide.en.txt.in ${release_dir}/guide.en.utf8.txt @ONLY
  NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${release_dir}/使用说明.txt ${release_dir}/README.txt
  COMMAND iconv -f UTF-8 -t GBK ${release_dir}/guide.zh.utf8.txt -o ${release_dir}/使用说明.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${release_dir}/guide.en.utf8.txt ${release_dir}/README.txt
  DEPENDS ${release_dir}/guide.zh.utf8.txt ${release_dir}/guide.en.utf8.txt
  COMMENT "Encoding the user guides: Chinese in GBK, English in UTF-8 with a BOM")
add_custom_target(zt_release_guides ALL
  DEPENDS ${release_dir}/使用说明.txt ${release_dir}/README.txt)
file(WRITE ${release_dir}/VERSION.txt "${PROJECT_VERSION}\r\n")

install(FILES $<TARGET_FILE:zt_plugin> DESTINATION . COMPONENT release)
install(FILES ${release_dir}/使用说明.txt ${release_dir}/README.txt ${release_dir}/VERSION.txt
  DESTINATION . COMPONENT release)

find_package(Python3 COMPONENTS Interpreter REQUIRED)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_ENABLE_STAGING ON)
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/release_zip.cmake)
set(CPACK_ZT_PYTHON ${Python3_EXECUTABLE})
set(CPACK_ZT_RELEASE_ZIP ${PROJECT_SOURCE_DIR}/cmake/release_zip.py)
set(CPACK_ZT_SDK_STAGE ${ZT_SDK_ARCHIVE_STAGE})
set(CPACK_ZT_SDK_PACKAGE ${ZT_SDK_PACKAGE})
set(CPACK_PACKAGE_NAME ${ZT_PLUGIN_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME ${ZT_PLUGIN_NAME}-${PROJECT_VERSION})
# Only the release component: the SDK installs from the same build.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL release)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
include(CPack)
