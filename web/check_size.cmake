# cmake -DLIMIT=BYTES -DFILES=A;B;... -P check_size.cmake
# Prints the size of each file and their sum; fails when the sum is over
# LIMIT.
set(total 0)
foreach(file IN LISTS FILES)
  file(SIZE ${file} size)
  message("${size} bytes: ${file}")
  math(EXPR total "${total} + ${size}")
endforeach()
message("${total} bytes in all, limit ${LIMIT}")
if(total GREATER LIMIT)
  message(FATAL_ERROR "the page's module is over ${LIMIT} bytes")
endif()
