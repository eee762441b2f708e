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
