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
# The module definition comes from the entry points' table,
# zt/contract/entry_points.h; CMake writes no GBK of its own, so it is
# written byte by byte here and the build needs no tool beyond the compiler.
function(zt_add_plugin target)
  cmake_parse_arguments(ARG "UTF8_LITERALS" "NAME;GBK_NAME" "SOURCES" ${ARGN})
  if(NOT ARG_NAME)
    set(ARG_NAME ${target})
  endif()
  zt_entry_points_header(header)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  zt_plugin_module_definition(definition ${header})
  if(ARG_GBK_NAME)
    zt_plugin_bytes(library ${ARG_GBK_NAME})
    string(PREPEND definition "LIBRARY \"${library}.dll\"\n")
  endif()
  set(def ${CMAKE_CURRENT_BINARY_DIR}/${target}.def)
  # Rewritten only when it changes, so a new configure relinks nothing.
  set(written "")
  if(EXISTS ${def})
    file(READ ${def} written)
  endif()
  if(NOT written STREQUAL definition)
    file(WRITE ${def} "${definition}")
  endif()

  add_library(${target} SHARED ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${ARG_NAME}
    PREFIX ""
    LINK_DEPENDS ${def})
  zt_plugin_literals(${target} "${ARG_UTF8_LITERALS}" zt_add_plugin)
  target_link_options(${target} PRIVATE ${def})
  zt_static_runtime(${target})
endfunction()

# `out` set to the entry points' table: in the SDK beside this file's
# folder, in the installed SDK three folders up, in the source tree under
# src/. Found from the function's own file, since a project may include the
# tree as a subdirectory and call zt_add_plugin from outside its scope.
function(zt_entry_points_header out)
  foreach(include ../include ../../../include ../src)
    set(candidate ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${include}/zt/contract/entry_points.h)
    if(EXISTS ${candidate})
      get_filename_component(header ${candidate} REALPATH)
      set(${out} ${header} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "zt/contract/entry_points.h is missing beside "
    "${CMAKE_CURRENT_FUNCTION_LIST_DIR}: the SDK's include/ folder must stay where the SDK put it")
endfunction()

# `out` set to the module definition's EXPORTS section, a line for each row
# of the entry points' table in `header`: the host's name (quoted when given as escaped
# bytes) = the function, decorated with its arguments' bytes when it has
# any, and the ordinal.
function(zt_plugin_module_definition out header)
  set(row_lead "^ *{EntryPoint::k")
  file(STRINGS ${header} rows REGEX "${row_lead}")
  set(definition "EXPORTS\n")
  foreach(row ${rows})
    if(NOT row MATCHES "${row_lead}[A-Za-z]+, \"([^\"]+)\", ([0-9]+), \"([A-Za-z]+)\", ([0-9]+), ")
      message(FATAL_ERROR "${header}: a row of kEntryPoints is not in the form "
        "{EntryPoint::kName, \"export\", ordinal, \"Function\", words, field}: ${row}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(ordinal ${CMAKE_MATCH_2})
    set(function ${CMAKE_MATCH_3})
    math(EXPR bytes "4 * ${CMAKE_MATCH_4}")
    if(name MATCHES "^(\\\\x[0-9A-Fa-f][0-9A-Fa-f])+$")
      string(REPLACE "\\x" "" hex "${name}")
      zt_plugin_bytes(name ${hex})
      set(name "\"${name}\"")
    endif()
    if(bytes GREATER 0)
      string(APPEND function "@${bytes}")
    endif()
    string(APPEND definition "  ${name} = ${function} @${ordinal}\n")
  endforeach()
  # A row split over lines would be missed: as many rows as entry points.
  file(STRINGS ${header} enumeration REGEX "^enum class EntryPoint {")
  string(REGEX MATCHALL "k[A-Za-z]+" entries "${enumeration}")
  list(LENGTH entries expected)
  list(LENGTH rows found)
  if(NOT expected EQUAL found OR found EQUAL 0)
    message(FATAL_ERROR "${header}: ${found} rows of kEntryPoints read for ${expected} entry "
      "points of enum class EntryPoint; keep the enumeration and each row on one line")
  endif()
  set(${out} "${definition}" PARENT_SCOPE)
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
