# Stages the SDK archive: each line "how|from|to" of MANIFEST copies `from`
# to STAGE/`to`, as it is (copy), without symbols and debug information
# (strip, by OBJCOPY) or with its literals as GBK escapes (literals, by
# LITERALS run with PYTHON), so the SDK's sources compile to the same bytes
# with any compiler. What is staged is all the folder holds.
file(REMOVE_RECURSE ${STAGE})
file(STRINGS ${MANIFEST} lines ENCODING UTF-8)
foreach(line ${lines})
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 how)
  list(GET fields 1 from)
  list(GET fields 2 to)
  get_filename_component(dir ${STAGE}/${to} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  if(how STREQUAL "literals" AND from MATCHES "\\.(cpp|h)$")
    execute_process(COMMAND ${PYTHON} ${LITERALS} ${from} ${STAGE}/${to}
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(how STREQUAL "strip")
    execute_process(COMMAND ${OBJCOPY} --strip-all ${from} ${STAGE}/${to}
      COMMAND_ERROR_IS_FATAL ANY)
  else()
    file(COPY_FILE ${from} ${STAGE}/${to} ONLY_IF_DIFFERENT)
  endif()
endforeach()
