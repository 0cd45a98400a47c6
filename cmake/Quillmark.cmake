# quillmark_unit_test(NAME [QT] [PREFIX prefix] SOURCES ...
#                     [NATIVE_SOURCES ...] LIBS ...)
# Builds one GoogleTest binary of a module and registers each of its cases
# with CTest under its own name, after PREFIX when the same cases are built
# twice. NATIVE_SOURCES are left out of the WebAssembly build: cases that
# need the x87 unit, glibc's iconv, file modes, processes or FIFOs. There the
# binary runs under node as one CTest test, since each case in a node of its
# own would spend most of the run starting node. With QT, the binary drives
# widgets: its main holds one QApplication for the run, drawn offscreen, and
# a case that waits for ever on a window is ended after a minute. A
# parameterised
# case is named by its instance name (the row's own name, or its index),
# never by GoogleTest's print of the value, which for a record is its raw
# bytes, pointers included, and so changes from build to build.
function(quillmark_unit_test name)
  cmake_parse_arguments(ARG "QT" "PREFIX" "SOURCES;NATIVE_SOURCES;LIBS"
    ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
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
  set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_QT)
    target_link_libraries(${name} PRIVATE quillmark_qt_test_main)
    list(APPEND properties TIMEOUT 60)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    TEST_PREFIX "${ARG_PREFIX}" PROPERTIES ${properties})
endfunction()
