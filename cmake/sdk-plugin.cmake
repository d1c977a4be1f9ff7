# zt_add_plugin(<target> NAME <dll name> [UTF8_LITERALS] [GBK_NAME <hex>]
#               SOURCES <files>...)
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
#
# The export table names the library by its file name, as the linker was
# given it; GBK_NAME gives that name's GBK bytes in hexadecimal (the name of
# Z_落款助手 is 5A5FC2E4BFEED6FACAD6) to record it so on any build machine.
# CMake writes no GBK of its own, so the module definition is written byte
# by byte here and the build needs no tool beyond the compiler.
function(zt_add_plugin target)
  cmake_parse_arguments(ARG "UTF8_LITERALS" "NAME;GBK_NAME" "SOURCES" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  # Next to this file in the SDK, in the source tree under res/.
  set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/exports.def.in)
  if(NOT EXISTS ${template})
    set(template ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../res/exports.def.in)
  endif()
  # 初始化 in GBK.
  zt_plugin_bytes(ZT_INITIALIZE_NAME B3F5CABCBBAF)
  set(ZT_LIBRARY_LINE "")
  if(ARG_GBK_NAME)
    zt_plugin_bytes(library ${ARG_GBK_NAME})
    set(ZT_LIBRARY_LINE "LIBRARY \"${library}.dll\"")
  endif()
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  configure_file(${template} ${def} @ONLY)

  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    LINK_DEPENDS ${def})
  zt_plugin_literals(${target} "${ARG_UTF8_LITERALS}" zt_add_plugin)
  target_link_options(${target} PRIVATE ${def})
  zt_static_runtime(${target})
endfunction()

# `out` set to the bytes written as hexadecimal pairs in `hex`.
function(zt_plugin_bytes out hex)
  if(NOT hex MATCHES "^([0-9A-Fa-f][0-9A-Fa-f])+$")
    message(FATAL_ERROR "zt_add_plugin: GBK_NAME is the name's bytes in hexadecimal, "
      "two digits each (Z_落款助手: 5A5FC2E4BFEED6FACAD6), not \"${hex}\"")
  endif()
  set(bytes "")
  string(LENGTH "${hex}" length)
  math(EXPR last "${length} - 2")
  foreach(at RANGE 0 ${last} 2)
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR code "0x${pair}")
    string(ASCII ${code} byte)
    string(APPEND bytes "${byte}")
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# The link of a program or DLL the host's process or Wine loads: the C and
# C++ runtimes inside it, not beside it, and stdcall names undecorated as
# the module definition gives them.
function(zt_static_runtime target)
  target_link_options(${target} PRIVATE -Wl,--enable-stdcall-fixup -static)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${target} PRIVATE -static-libgcc -static-libstdc++)
  endif()
endfunction()

# The charset flags of the plug-in's compiler, for GBK literals or, with
# `utf8` true, UTF-8 ones; a refusal names the function that made `target`.
function(zt_plugin_literals target utf8 maker)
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
      "GBK: add UTF8_LITERALS to ${maker}(${target} ...) and convert the texts you "
      "hand the client with zt::Gbk (the declaration of zt::DeclarePlugin is converted "
      "for you), or build with GCC")
  endif()
endfunction()
