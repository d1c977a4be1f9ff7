# Installs the SDK into PREFIX and checks every header a plug-in gets: each
# compiles on its own as strict C++17 without a warning, together they leave
# no macro of ours defined, no parameter goes by a placeholder name, they
# refuse literals that are not GBK unless declared UTF-8, and a misspelt
# zt::Permission, and the reference's example of record kinds (EXAMPLE, which
# the reference shows) compiles against them.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component sdk
  RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the install failed")
endif()

set(flags -std=c++17 -pedantic -Wall -Wextra -Werror -finput-charset=UTF-8 -fexec-charset=GBK
  -I${PREFIX}/include)
file(GLOB_RECURSE headers RELATIVE ${PREFIX}/include ${PREFIX}/include/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers installed")
endif()
set(all "")
foreach(header ${headers})
  file(WRITE ${WORK}/one.cpp "#include \"${header}\"\n")
  string(APPEND all "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} -fsyntax-only ${WORK}/one.cpp
    RESULT_VARIABLE code ERROR_VARIABLE errors)
  if(NOT code EQUAL 0)
    message(SEND_ERROR "${header} does not compile cleanly on its own:\n${errors}")
  endif()
  file(READ ${PREFIX}/include/${header} text)
  if(text MATCHES "[(,] *[A-Za-z_:<>*&]+ a[0-9]+[,)=]")
    message(SEND_ERROR "${header} names a parameter a1, a2, ...")
  endif()
endforeach()

file(WRITE ${WORK}/all.cpp "${all}")
execute_process(COMMAND ${COMPILER} ${flags} -E -dM ${WORK}/all.cpp
  RESULT_VARIABLE code OUTPUT_VARIABLE macros ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "the headers do not preprocess together:\n${errors}")
endif()
string(REGEX MATCHALL "#define ZT_[A-Za-z0-9_]*" ours "${macros}")
if(ours)
  message(SEND_ERROR "macros left defined by the headers: ${ours}")
endif()
# The literals' charset, as a build declares it with FLAGS (the later
# -fexec-charset wins): refused with a message matching EXPECTED, or, with
# EXPECTED empty, compiled.
function(check_literals expected)
  execute_process(COMMAND ${COMPILER} ${flags} ${ARGN} -fsyntax-only ${WORK}/all.cpp
    RESULT_VARIABLE code ERROR_VARIABLE errors)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT code EQUAL 0)
      message(SEND_ERROR "the headers with ${ARGN} do not compile:\n${errors}")
    endif()
  elseif(code EQUAL 0 OR NOT errors MATCHES "${expected}")
    message(SEND_ERROR "the headers with ${ARGN} are not refused with \"${expected}\":\n${errors}")
  endif()
endfunction()
check_literals("compile with -fexec-charset=GBK .GCC. or /execution-charset:.936 .MSVC., or define ZT_UTF8_LITERALS"
  -fexec-charset=UTF-8)
check_literals("" -fexec-charset=UTF-8 -DZT_UTF8_LITERALS)
check_literals("ZT_UTF8_LITERALS is defined, but this translation unit's narrow literals are not UTF-8"
  -DZT_UTF8_LITERALS)

# A permission named in code is checked by the compiler, which names the
# nearest one. GCC writes such names as they are only in a UTF-8 locale (in
# another one as \U escapes), as an author's terminal has it.
file(WRITE ${WORK}/permission.cpp "#include \"zt/sdk/plugin.h\"\n"
  "zt::Plugin p = zt::Plugin(\"甲\", \"乙\", \"1\", \"丙\").Permissions({zt::Permission::输出日记}, \"r\");\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8
  ${COMPILER} ${flags} -fsyntax-only ${WORK}/permission.cpp
  RESULT_VARIABLE code ERROR_VARIABLE errors)
string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
if(code EQUAL 0 OR NOT errors MATCHES "输出日记[^ ]* is not a member of [^ ]*zt::Permission[^ ]*; did you mean [^ ]*输出日志")
  message(SEND_ERROR "an unknown zt::Permission is not refused with the nearest name:\n${errors}")
endif()

execute_process(COMMAND ${COMPILER} ${flags} -c -o ${WORK}/record_kinds.o ${EXAMPLE}
  RESULT_VARIABLE code ERROR_VARIABLE errors)
if(NOT code EQUAL 0)
  message(SEND_ERROR "the reference's example of record kinds does not compile:\n${errors}")
endif()

list(LENGTH headers count)
message("${count} headers checked")
