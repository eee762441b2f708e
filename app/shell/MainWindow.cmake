# The main window and the tavo program. Included from this folder's CMakeLists.txt.
add_library(tavo_main_window STATIC
  ConfPreviewWindow.h
  MainMenuLayout.cpp MainMenuLayout.h
  ToolbarImages.cpp ToolbarImages.h
  ToolbarPrintTarget.h
  wHelp.cpp wHelp.h
  wMain.cpp wMainCommands.cpp wMainStartup.cpp wMain.h)
target_include_directories(tavo_main_window PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tavo_main_window PUBLIC tavo_editing_windows tavo_shell_windows tavo_stores tavo_core tavo_config
  OrlanLib21 TavoCom Qt6::Widgets)
target_link_libraries(tavo_main_window PUBLIC tavo_supervision_windows)
target_link_libraries(tavo_main_window PUBLIC tavo_editing_windows)
target_link_libraries(tavo_main_window PUBLIC tavo_printing_windows)

add_executable(tavo main.cpp)
target_link_libraries(tavo PRIVATE tavo_main_window vigil_sim)


# The user guide in each language, under the names that text 1 of the text database gives them.
tavo_beside_programs(TARGET tavo_help SOURCE ${PROJECT_SOURCE_DIR}/docs/help/tavo-help.html)
tavo_beside_programs(TARGET tavo_help_fr SOURCE ${PROJECT_SOURCE_DIR}/docs/help/tavo-help.fr.html)
add_dependencies(tavo_help tavo_help_fr)
add_dependencies(tavo tavo_help tavo_demo_events tavo_demo_config tavo_text_database tavo_settings_database)

include(GNUInstallDirs)
install(TARGETS tavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html ${TAVO_DATA_OUTPUT_DIR}/tavo-help.fr.html
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo)
