# Warnings on for every target of the project; sanitizers for the CI configuration.
add_compile_options(-Wall -Wextra)
if(TAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tavo_add_test(NAME name LABEL unit|peer|gui SOURCES ... LIBS ...)
# One GoogleTest executable per call, registered with ctest under its label. GUI tests run on Qt's
# offscreen platform; every test gets a private data directory through TAVO_DATA_DIR.
function(tavo_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(TARGET tavo_test_common)
    target_link_libraries(${T_NAME} PRIVATE tavo_test_common)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env "QT_QPA_PLATFORM=offscreen")
  if(T_LABEL STREQUAL "gui")
    # Qt's platform plugins keep a few allocations until exit; they are not ours to chase.
    list(APPEND env "ASAN_OPTIONS=detect_leaks=0")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS ${T_LABEL} TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
