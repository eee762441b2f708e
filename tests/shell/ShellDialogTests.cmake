# The shell's dialogs and the texts of a window, on copies of the delivered databases. Included from
# this folder's CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Test)
tavo_add_test(NAME shell_dialog_tests LABEL gui
  SOURCES GuiTestMain.cpp GuiTestSupport.cpp GuiTestSupport.h NationalityTest.cpp SmallDialogsTest.cpp
          DialogPlacementTest.cpp
          ConfigPcTest.cpp ProgressTest.cpp
  LIBS tavo_shell_windows vigil_sim link_test_support Qt6::Test)
add_dependencies(shell_dialog_tests tavo_text_database tavo_settings_database)
target_compile_definitions(shell_dialog_tests PRIVATE DELIVERED_DATA_DIR="${TAVO_DATA_OUTPUT_DIR}")
# Dialog placement again at twice the scale, as on a high-density screen.
add_test(NAME shell_dialog_placement_2x COMMAND shell_dialog_tests --gtest_filter=DialogPlacement.*)
get_test_property(shell_dialog_tests ENVIRONMENT dialog_test_environment)
set_tests_properties(shell_dialog_placement_2x PROPERTIES LABELS gui TIMEOUT 120
  ENVIRONMENT "${dialog_test_environment};QT_SCALE_FACTOR=2")
