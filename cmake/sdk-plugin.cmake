# zt_add_plugin(<target> NAME <dll name> [UTF8_LITERALS] SOURCES <files>...)
#
# A plug-in DLL for the host: 32-bit, the six exports under the host's names
# (初始化 as its GBK bytes) mapped to the C functions declared in
# zt/contract/exports.h (written by the SDK for a plug-in that defines
# zt::DeclarePlugin), texts compiled as GBK, and no runtime DLLs of its own,
# since the host loads it into its process. Link it with zt::sdk.
#
# UTF8_LITERALS compiles the literals as UTF-8 and defines ZT_UTF8_LITERALS:
# the exports helper converts the declaration, the plug-in converts every
# other text it hands the host with zt::Gbk. A compiler without a GBK
# execution charset (clang) builds only so.
function(zt_add_plugin target)
  cmake_parse_arguments(ARG "UTF8_LITERALS" "NAME" "SOURCES" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  # Next to this file once installed, in the source tree under res/.
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exports.def.in)
  if(NOT EXISTS ${template})
    set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../res/exports.def.in)
  endif()
  set(ZT_PLUGIN_NAME ${ARG_NAME})
  set(def_utf8 ${CMAKE_CURRENT_BINARY_DIR}/${target}.utf8.def)
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  configure_file(${template} ${def_utf8} @ONLY)
  # The linker takes the export names as bytes; the host looks 初始化 up in GBK.
  add_custom_command(OUTPUT ${def}
    COMMAND iconv -f UTF-8 -t GBK ${def_utf8} -o ${def}
    DEPENDS ${def_utf8}
    COMMENT "Encoding the exports of ${ARG_NAME} as GBK")
  add_custom_target(${target}_def DEPENDS ${def})

  add_library(${target} SHARED ${ARG_SOURCES})
  add_dependencies(${target} ${target}_def)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    LINK_DEPENDS ${def})
  zt_plugin_literals(${target} ${ARG_UTF8_LITERALS})
  target_link_options(${target} PRIVATE ${def} -Wl,--enable-stdcall-fixup
    -static -static-libgcc -static-libstdc++)
  # Shipped without its debug information, which stays beside it in the build
  # as <dll>.debug, found by a debugger through the DLL's debug link.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}>
      $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE:${target}>.debug
      $<TARGET_FILE:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

# The charset flags of the plug-in's compiler, for GBK literals or, with
# `utf8` true, UTF-8 ones.
function(zt_plugin_literals target utf8)
  set(id ${CMAKE_CXX_COMPILER_ID})
  if(utf8)
    target_compile_definitions(${target} PRIVATE ZT_UTF8_LITERALS)
    if(id STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=UTF-8)
    elseif(id STREQUAL "MSVC")
      target_compile_options(${target} PRIVATE /utf-8)
    endif()
  elseif(id STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -finput-charset=UTF-8 -fexec-charset=GBK)
  elseif(id STREQUAL "MSVC")
    target_compile_options(${target} PRIVATE /source-charset:utf-8 /execution-charset:.936)
  else()
    message(FATAL_ERROR "${id} compiles narrow literals as UTF-8 only, and the host reads "
      "GBK: add UTF8_LITERALS to zt_add_plugin(${target} ...) and convert the texts you "
      "hand the client with zt::Gbk (the declaration of zt::DeclarePlugin is converted "
      "for you), or build with GCC")
  endif()
endfunction()
