# The main window's tests. Included from this folder's CMakeLists.txt.
if(TARGET tavo_main_window)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  add_library(main_window_fixture STATIC MainWindowFixture.cpp MainWindowFixture.h ModalDriver.h)
  target_link_libraries(main_window_fixture PUBLIC tavo_main_window link_test_support tavo_test_common GTest::gtest Qt6::Test)
  target_compile_definitions(main_window_fixture PUBLIC TAVO_BIN_DIR="${TAVO_DATA_OUTPUT_DIR}")

  tavo_add_test(NAME main_window_tests LABEL gui
    SOURCES MainWindowTestMain.cpp MainWindowTest.cpp LoginTest.cpp RecentFilesMenuTest.cpp PortChoiceTest.cpp
            PlacementTest.cpp
    LIBS main_window_fixture tavo_cli_core)
  tavo_add_test(NAME main_window_unit_tests LABEL gui
    SOURCES MainWindowTestMain.cpp SimulatedUnitTest.cpp EditingMenusTest.cpp
    LIBS main_window_fixture vigil_sim)
  target_compile_definitions(main_window_tests PRIVATE TAVO_PROGRAM="$<TARGET_FILE:tavo>")
  add_dependencies(main_window_tests tavo)
  # File > Preview, Print, Print setup; the printed PDF read back with poppler's tools.
  find_program(PDFINFO pdfinfo REQUIRED)
  find_program(PDFTOTEXT pdftotext REQUIRED)
  tavo_add_test(NAME main_window_print_tests LABEL gui
    SOURCES PrintMenusTestMain.cpp PrintMenusTest.cpp ${PROJECT_SOURCE_DIR}/tests/preview/PdfTools.cpp
    LIBS main_window_fixture tavo_cli_core)
  target_include_directories(main_window_print_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests/preview
    ${PROJECT_SOURCE_DIR}/tests/cli)
  target_compile_definitions(main_window_print_tests PRIVATE PDFINFO="${PDFINFO}" PDFTOTEXT="${PDFTOTEXT}")
  # The delivered files the tests copy into their data directories.
  foreach(t main_window_tests main_window_unit_tests main_window_print_tests)
    add_dependencies(${t} tavo_text_database tavo_settings_database tavo_help tavo_demo_config)
  endforeach()

  # The picture of the main window in the README (scripts/screenshot.sh).
  add_executable(main_window_screenshot MainWindowScreenshot.cpp ModalDriver.h)
  target_link_libraries(main_window_screenshot PRIVATE tavo_main_window vigil_sim)
  target_compile_definitions(main_window_screenshot PRIVATE TAVO_BIN_DIR="${TAVO_DATA_OUTPUT_DIR}")
  add_dependencies(main_window_screenshot tavo_text_database tavo_settings_database tavo_help tavo_demo_config)
endif()
