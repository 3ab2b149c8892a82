# Windows tests run under wine64 in a prefix of the test run's own, served by
# one persistent wineserver that a setup test starts and a cleanup test ends.
# Without a persistent server, wine would start and stop one per program and
# create the prefix anew each time.
set(LAUNCHER_TEST_RUNNER "")
if(WIN32 AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(LAUNCHER_RUN_WINE_TESTS ON)
  set(LAUNCHER_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
  set(LAUNCHER_TEST_RUNNER bash ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${LAUNCHER_WINEPREFIX})
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LAUNCHER_TEST_RUNNER})
  add_test(NAME wine_start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh start ${LAUNCHER_WINEPREFIX})
  add_test(NAME wine_stop COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh stop ${LAUNCHER_WINEPREFIX})
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
elseif(WIN32)
  # The i686 build cannot run on this machine's kernel; its image is checked.
  set(LAUNCHER_RUN_WINE_TESTS OFF)
endif()

# Adds a test that runs on this target: natively on Linux, under wine64 for
# Windows x86_64, and not at all for Windows i686.
function(launcher_add_test)
  cmake_parse_arguments(T "" "NAME" "COMMAND" ${ARGN})
  if(WIN32 AND NOT LAUNCHER_RUN_WINE_TESTS)
    return()
  endif()
  # A target named as the command runs through CMAKE_CROSSCOMPILING_EMULATOR.
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  if(WIN32)
    set_tests_properties(${T_NAME} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
endfunction()
