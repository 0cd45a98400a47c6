# cmake -DLIMIT=BYTES -DFILES=A;B;... -P check_size.cmake
# cmake -DLIMIT=BYTES -DFOLDER=DIR [-DEXCLUDE=SUBFOLDER] -P check_size.cmake
# Prints the size of each file (FILES, or every file under FOLDER but its
# subfolder EXCLUDE) and their sum; fails when the sum is over LIMIT.
if(DEFINED FOLDER)
  file(GLOB_RECURSE FILES LIST_DIRECTORIES false ${FOLDER}/*)
  if(DEFINED EXCLUDE)
    list(FILTER FILES EXCLUDE REGEX "^${FOLDER}/${EXCLUDE}/")
  endif()
  if(NOT FILES)
    message(FATAL_ERROR "no files in ${FOLDER}")
  endif()
endif()
set(total 0)
foreach(file IN LISTS FILES)
  file(SIZE ${file} size)
  message("${size} bytes: ${file}")
  math(EXPR total "${total} + ${size}")
endforeach()
message("${total} bytes in all, limit ${LIMIT}")
if(total GREATER LIMIT)
  message(FATAL_ERROR "over ${LIMIT} bytes")
endif()
