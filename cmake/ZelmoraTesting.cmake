# Test helpers: GoogleTest built from Debian's sources with the cross compiler, and one
# function that turns a list of sources into a test program that ctest runs under Wine.
enable_testing()

set(ZELMORA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZELMORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# The program tools/wine-run starts every program of the build through, so that a test's exit
# code survives Wine killing a process that is slow to exit (tools/exit_keeper.cpp).
add_executable(zelmora_exit_keeper ${CMAKE_CURRENT_LIST_DIR}/../tools/exit_keeper.cpp)

# Tests that run programs (not just link them) exist only where the programs can run:
# the 64-bit build. The 32-bit build compiles and links every test program all the same.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZELMORA_RUN_TESTS ON)
else()
  set(ZELMORA_RUN_TESTS OFF)
endif()

# zelmora_add_gtest(NAME name SOURCES files... [LIBS targets...] [NO_MAIN] [NO_TEST] [TIMEOUT s])
#   Builds name.exe (console program, GoogleTest's main unless NO_MAIN) and registers it.
#   The wrapper tools/wine-run gives every run a Wine prefix and an X display of its own.
#   NO_TEST: the caller registers the program's runs itself (zelmora_add_gtest_parts).
function(zelmora_add_gtest)
  cmake_parse_arguments(T "NO_MAIN;NO_TEST" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE gtest ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE gtest gtest_main ${T_LIBS})
  endif()
  target_link_options(${T_NAME} PRIVATE ${ZELMORA_LOW_IMAGE_FLAGS})
  if(NOT T_NO_TEST)
    zelmora_add_program_test(NAME ${T_NAME} TIMEOUT "${T_TIMEOUT}" COMMAND ${T_NAME} --gtest_color=no)
  endif()
endfunction()

# zelmora_add_gtest_parts(NAME name PROGRAM target [FILTER pattern] [SHARDS n] [TIMEOUT s]
#                         [COST s] [LABELS labels...])
#   A long GoogleTest program (built with NO_TEST) as tests that run side by side: the tests the
#   GoogleTest filter selects (default: all), dealt out by GoogleTest's sharding to n tests
#   name_0 .. name_<n-1> (just name when n is 1), so that whatever tests the program gains, each
#   runs in exactly one part. COST: the seconds a part takes on a calm machine, so that ctest
#   starts it early even before it has timed a run.
function(zelmora_add_gtest_parts)
  cmake_parse_arguments(P "" "NAME;PROGRAM;FILTER;SHARDS;TIMEOUT;COST" "LABELS" ${ARGN})
  if(NOT ZELMORA_RUN_TESTS)
    return()
  endif()
  if(NOT P_SHARDS)
    set(P_SHARDS 1)
  endif()
  set(filter "")
  if(P_FILTER)
    set(filter --gtest_filter=${P_FILTER})
  endif()
  math(EXPR last "${P_SHARDS} - 1")
  foreach(shard RANGE ${last})
    set(name ${P_NAME}_${shard})
    if(P_SHARDS EQUAL 1)
      set(name ${P_NAME})
    endif()
    zelmora_add_program_test(NAME ${name} TIMEOUT "${P_TIMEOUT}"
                             COMMAND ${P_PROGRAM} ${filter} --gtest_color=no)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${P_SHARDS} GTEST_SHARD_INDEX=${shard})
    if(P_COST)
      set_tests_properties(${name} PROPERTIES COST ${P_COST})
    endif()
    if(P_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${P_LABELS}")
    endif()
  endforeach()
endfunction()

# zelmora_add_program_test(NAME name COMMAND program args... [TIMEOUT s])
#   Registers a test that runs an already-built Windows program (target name first), in the
#   64-bit build only, with a time limit (default 300 s); the helpers above register through it,
#   and a second run of a test program with other arguments (a window size, a filter) is one too.
#   Every run gets a Wine prefix and an X display of its own (tools/wine-run), so tests run side
#   by side; a test that keeps more than one core busy says so with its PROCESSORS property, and
#   a long one gives its seconds on a calm machine as COST, so that ctest starts it early even
#   before it has timed a run. Tests that use the foreground window, the focus or the real cursor
#   carry the label "foreground" (tools/load-test.sh runs them under load).
function(zelmora_add_program_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  if(ZELMORA_RUN_TESTS)
    add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
    if(NOT T_TIMEOUT)
      set(T_TIMEOUT 300)
    endif()
    set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
  endif()
endfunction()
