# Test helpers: GoogleTest built from Debian's sources with the cross compiler, and one
# function that turns a list of sources into a test program that ctest runs under Wine.
enable_testing()

set(ZELMORA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${ZELMORA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Tests that run programs (not just link them) exist only where the programs can run:
# the 64-bit build. The 32-bit build compiles and links every test program all the same.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ZELMORA_RUN_TESTS ON)
else()
  set(ZELMORA_RUN_TESTS OFF)
endif()

# Registers a test (64-bit build only) with a time limit (default 300 s) and the X display.
function(_zelmora_register_test name timeout)
  if(ZELMORA_RUN_TESTS)
    add_test(NAME ${name} COMMAND ${ARGN})
    if(NOT timeout)
      set(timeout 300)
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} FIXTURES_REQUIRED display)
  endif()
endfunction()

# zelmora_add_gtest(NAME name SOURCES files... [LIBS targets...] [NO_MAIN] [TIMEOUT s])
#   Builds name.exe (console program, GoogleTest's main unless NO_MAIN) and registers it.
#   The wrapper tools/wine-run gives every test a Wine prefix and an X display.
function(zelmora_add_gtest)
  cmake_parse_arguments(T "NO_MAIN" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  if(T_NO_MAIN)
    target_link_libraries(${T_NAME} PRIVATE gtest ${T_LIBS})
  else()
    target_link_libraries(${T_NAME} PRIVATE gtest gtest_main ${T_LIBS})
  endif()
  target_link_options(${T_NAME} PRIVATE ${ZELMORA_LOW_IMAGE_FLAGS})
  _zelmora_register_test(${T_NAME} "${T_TIMEOUT}" ${T_NAME} --gtest_color=no)
endfunction()

# zelmora_add_program_test(NAME name COMMAND program args... [TIMEOUT s])
#   Registers a test that runs an already-built Windows program (target name first).
function(zelmora_add_program_test)
  cmake_parse_arguments(T "" "NAME;TIMEOUT" "COMMAND" ${ARGN})
  _zelmora_register_test(${T_NAME} "${T_TIMEOUT}" ${T_COMMAND})
endfunction()
