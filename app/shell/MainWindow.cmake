# The main window and the tavo program. Included from this folder's CMakeLists.txt.
add_library(tavo_main_window STATIC
  ConfPreviewWindow.cpp ConfPreviewWindow.h
  MainMenuLayout.cpp MainMenuLayout.h
  MessageBoxes.cpp MessageBoxes.h
  MostRecentFilesClass.cpp MostRecentFilesClass.h
  ProgramFiles.cpp ProgramFiles.h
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

# tavo_beside_programs(TARGET t SOURCE file): copies the file into the programs' folder, where the
# databases are, under its own name; the target `t` is part of the default build.
function(tavo_beside_programs)
  cmake_parse_arguments(C "" "TARGET;SOURCE" "" ${ARGN})
  get_filename_component(name ${C_SOURCE} NAME)
  add_custom_command(OUTPUT ${TAVO_DATA_OUTPUT_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${C_SOURCE} ${TAVO_DATA_OUTPUT_DIR}/${name}
    DEPENDS ${C_SOURCE}
    COMMENT "Copying ${name}"
    VERBATIM)
  add_custom_target(${C_TARGET} ALL DEPENDS ${TAVO_DATA_OUTPUT_DIR}/${name})
endfunction()

# The user guide, under the name that text 1 of the text database gives it, and the demonstration
# events that --simulate plays.
tavo_beside_programs(TARGET tavo_help SOURCE ${PROJECT_SOURCE_DIR}/docs/help/tavo-help.html)
tavo_beside_programs(TARGET tavo_demo_events SOURCE ${PROJECT_SOURCE_DIR}/sim/demo/demo-events.scn)
add_dependencies(tavo tavo_help tavo_demo_events tavo_demo_config tavo_text_database tavo_settings_database)

include(GNUInstallDirs)
install(TARGETS tavo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${TAVO_DATA_OUTPUT_DIR}/tavo-help.html ${TAVO_DATA_OUTPUT_DIR}/demo-events.scn
  DESTINATION ${CMAKE_INSTALL_DATADIR}/tavo)
