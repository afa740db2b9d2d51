# Helpers that make one test executable from one source file and register it with CTest.
# Tests link the library targets; they never list the libraries' sources again.

# add_library_test(library name [LIBS extra...]): tests/<library>/<name>.cpp, GoogleTest, linked
# with the library it tests. The target is <library>_<name>, as two folders may each have a test of
# the same name; the test is <library>.<name>.
function(add_library_test library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${library}_${name} ${name}.cpp)
  target_link_libraries(${library}_${name} PRIVATE ${library} GTest::gtest GTest::gtest_main
                        ${ARG_LIBS})
  add_test(NAME ${library}.${name} COMMAND ${library}_${name})
endfunction()

# Qt Test: the offscreen platform, the pinned font's metrics at 96 dpi.
function(_pramik_qt_test prefix name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
  add_test(NAME ${prefix}.${name} COMMAND ${name})
  set_tests_properties(${prefix}.${name} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=96;QT_ENABLE_HIGHDPI_SCALING=0;QT_SCALE_FACTOR=1")
endfunction()

# add_platform_test(name [LIBS extra...]): tests/platform/<name>.cpp, Qt Test.
function(add_platform_test name)
  _pramik_qt_test(platform ${name} LIBS platform ${ARGN})
endfunction()

# add_ui_test(name [LIBS extra...]): tests/ui/<name>.cpp, Qt Test.
function(add_ui_test name)
  _pramik_qt_test(ui ${name} LIBS ui ${ARGN})
endfunction()

# A test on a private session bus (dbus-run-session) with AT-SPI, the accessibility bus, started
# in it. The accessibility bus puts its socket in the runtime folder, or in the home folder's
# cache where there is none; two such tests sharing that place at once lose their bus to
# whichever ends first. So each gets a runtime folder of its own in the build tree.
function(add_accessibility_bus_test name)
  cmake_parse_arguments(PARSE_ARGV 1 TEST "" "" "COMMAND")
  set(runtime "${CMAKE_CURRENT_BINARY_DIR}/${name}-runtime")
  file(MAKE_DIRECTORY "${runtime}")
  file(CHMOD "${runtime}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${name} COMMAND dbus-run-session -- ${TEST_COMMAND})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "XDG_RUNTIME_DIR=${runtime}")
endfunction()
