# Every unit test program, for a build that needs only them (the sanitized
# one: `cmake --build build-asan --target unit_tests`).
add_custom_target(unit_tests)

# quillmark_unit_test(NAME [QT] [PREFIX prefix] SOURCES ...
#                     [NATIVE_SOURCES ...] LIBS ...)
# Builds one GoogleTest binary of a module and registers it with CTest as one
# test, PREFIX then NAME: its cases run in one process, since a process per
# case spent more time starting than testing. When it fails, ctest
# --output-on-failure shows its whole output: each case's name as it starts
# (so a crash shows whose it was), a failure's message under it, and the
# failed cases listed at the end. NATIVE_SOURCES are left out of the
# WebAssembly build: cases that need the x87 unit, glibc's iconv, file modes,
# processes or FIFOs; there the binary runs under node. With QT, the binary
# drives widgets: its main holds one QApplication for the run, drawn
# offscreen, moc runs on its sources, and a case that waits for ever on a
# window is named and ended after a minute.
function(quillmark_unit_test name)
  cmake_parse_arguments(ARG "QT" "PREFIX" "SOURCES;NATIVE_SOURCES;LIBS"
    ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  add_dependencies(unit_tests ${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} quillmark_test_support
    GTest::gtest)
  if(EMSCRIPTEN)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
    quillmark_node_program(${name})
    add_test(NAME ${ARG_PREFIX}${name}
      COMMAND ${QUILLMARK_NODE} $<TARGET_FILE:${name}>)
    return()
  endif()
  target_sources(${name} PRIVATE ${ARG_NATIVE_SOURCES})
  # The test's own code, unlike the code under test, need not be fast: at
  # -O2 with full debug information it took two thirds of the build. Under
  # the sanitizers it is not optimised at all; the ordinary build keeps -O1
  # for the warnings that need it, and line tables for a failure's stack.
  if(QUILLMARK_SANITIZE)
    target_compile_options(${name} PRIVATE -O0)
  else()
    target_compile_options(${name} PRIVATE -O1 -g1)
  endif()
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE quillmark_qt_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${ARG_PREFIX}${name} COMMAND ${name})
  set_tests_properties(${ARG_PREFIX}${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
