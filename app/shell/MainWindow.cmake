# The main window and the tavo program. Included from this folder's CMakeLists.txt.
add_library(tavo_main_window STATIC
  ConfPreviewWindow.cpp ConfPreviewWindow.h
  MainMenuLayout.cpp MainMenuLayout.h
  MessageBoxes.cpp MessageBoxes.h
  MostRecentFilesClass.cpp MostRecentFilesClass.h
  QtMessageBoxes.cpp QtMessageBoxes.h
  ToolbarImages.cpp ToolbarImages.h
  ToolbarPrintTarget.h
  wHelp.cpp wHelp.h
  wMain.cpp wMainCommands.cpp wMainStartup.cpp wMain.h)
target_include_directories(tavo_main_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tavo_main_window PUBLIC tavo_shell_windows tavo_stores tavo_shell_core tavo_config
  OrlanLib21 TavoCom Qt6::Widgets)

add_executable(tavo main.cpp)
target_link_libraries(tavo PRIVATE tavo_main_window vigil_sim)

# The user guide, under the name that text 1 of the text database gives it, beside the databases.
set(TAVO_HELP_SOURCE ${PROJECT_SOURCE_DIR}/docs/help/tavo-help.html)
add_custom_command(OUTPUT ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${TAVO_HELP_SOURCE} ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html
  DEPENDS ${TAVO_HELP_SOURCE}
  COMMENT "Copying the user guide"
  VERBATIM)
add_custom_target(tavo_help ALL DEPENDS ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html)
add_dependencies(tavo tavo_help)

include(GNUInstallDirs)
install(TARGETS tavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo)
