# Helpers that make one test executable from one source file and register it with CTest.
# Tests link the library targets; they never list the libraries' sources again.

# add_graph_test(name [LIBS extra...]): tests/graph/<name>.cpp, GoogleTest.
function(add_graph_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(${name} ${name}.cpp)
  target_link_libraries(${name} PRIVATE graph GTest::gtest GTest::gtest_main ${ARG_LIBS})
  add_test(NAME graph.${name} COMMAND ${name})
endfunction()

# add_picture_test(name [LIBS extra...]): tests/picture/<name>.cpp, GoogleTest. The target is
# picture_<name>, as the platform tests may have a test of the same name.
function(add_picture_test name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  if(NOT TARGET GTest::gtest)
    find_package(GTest REQUIRED)
  endif()
  add_executable(picture_${name} ${name}.cpp)
  target_link_libraries(picture_${name} PRIVATE picture GTest::gtest GTest::gtest_main ${ARG_LIBS})
  add_test(NAME picture.${name} COMMAND picture_${name})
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
