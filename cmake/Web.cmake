# The WebAssembly build (`make web`: emcmake with Debian's emscripten, in
# build-web). The core, quillmark-chart and the unit tests that need nothing
# of the desktop are built as they are natively; the page's module is web/.

# C++ exceptions as WebAssembly instructions rather than emulated through
# JavaScript: every engine the page and the programs run on (node 18 and 20,
# current browsers) has them, and the module is smaller and the paste's and
# render's throws cheaper (README: "The WebAssembly build").
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Every object is LLVM bitcode, so that what ships can be optimised across
# files at the link (quillmark_shipped_link below).
add_compile_options(-flto)

# GoogleTest compiled from Debian's sources (libgtest-dev's /usr/src), as the
# packaged library is for the desktop only. No threads: the tests use none.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest/googletest
  ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Its own code is not held to the project's warnings.
target_compile_options(gtest PRIVATE -Wno-error)
target_compile_options(gtest_main PRIVATE -Wno-error)

# The node that runs the programs and tests (emcmake's emulator setting
# carries a flag that node 20 refuses).
find_program(QUILLMARK_NODE NAMES node nodejs REQUIRED)

# quillmark_shipped_link(TARGET)
# Links TARGET, a program the build delivers, optimised across files and
# emscripten's system libraries and then by binaryen: the software extended
# arithmetic's operations inline into the renderer, which renders a third
# faster (bench/web_render.sh).
function(quillmark_shipped_link target)
  target_link_options(${target} PRIVATE -flto)
endfunction()

# quillmark_node_program(TARGET [SHIPPED])
# Makes TARGET a program that node runs as the desktop runs a native one:
# the real files and standard streams byte for byte (NODERAWFS, rather than
# emscripten's line-buffered console), its exit status, and memory that
# grows up to what a 64 MiB input needs. The module is compiled
# synchronously: emscripten 3.1.6 would otherwise load it with node's
# fetch(), which takes no file path. Unless SHIPPED, TARGET is a test or a
# build tool and links in seconds rather than half a minute: the same
# optimised objects, without the link's own optimisations.
function(quillmark_node_program target)
  cmake_parse_arguments(ARG "SHIPPED" "" "" ${ARGN})
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1
    -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0)
  if(ARG_SHIPPED)
    quillmark_shipped_link(${target})
  else()
    target_link_options(${target} PRIVATE -O1 -Wl,--lto-O0)
  endif()
endfunction()
