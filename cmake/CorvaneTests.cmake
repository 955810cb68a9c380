# SPDX-License-Identifier: MIT
# Registers the test programs with ctest. Every entry gets a timeout, so that a hang fails the
# run and a throttle gone wrong cannot make a quick test slow and still pass.

set(CORVANE_TEST_TIMEOUT 10 CACHE STRING "Seconds one test may take")
set(CORVANE_PROGRAM_TIMEOUT 120 CACHE STRING "Seconds a whole test program may take in one run")
set(CORVANE_DISCOVERY_TIMEOUT 30 CACHE STRING "Seconds a test program may take to list its tests")

# The screen settings every window test program also runs under as a whole: faults that need
# the tests to share one QApplication (a paint that repaints another widget) show only there.
set(CORVANE_QT_SCREENS "QT_SCALE_FACTOR=2" "QT_FONT_DPI=144")

# Whether `target` links the QApplication test main, directly or through other libraries.
function(_corvane_has_qt_main target out)
  set(pending ${target})
  set(seen "")
  set(found FALSE)
  while(pending)
    list(POP_FRONT pending t)
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    if(t STREQUAL "corvane_test_qt_main")
      set(found TRUE)
      break()
    endif()
    get_target_property(aliased ${t} ALIASED_TARGET)
    if(aliased)
      list(APPEND pending ${aliased})
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${t} ${property})
      if(links)
        list(APPEND pending ${links})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# corvane_add_gtest(<target> [TIMEOUT <seconds>]): one ctest entry per test of a GoogleTest
# program, each with a timeout (CORVANE_TEST_TIMEOUT unless given). Call it after
# target_link_libraries: a program that links the QApplication test main runs offscreen, and
# also once as a whole under each of CORVANE_QT_SCREENS.
function(corvane_add_gtest target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT" "")
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${CORVANE_TEST_TIMEOUT})
  endif()
  get_target_property(links ${target} LINK_LIBRARIES)
  if(NOT links)
    message(FATAL_ERROR "corvane_add_gtest(${target}) comes after target_link_libraries")
  endif()
  _corvane_has_qt_main(${target} qt)

  set(properties TIMEOUT ${arg_TIMEOUT})
  if(qt)
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT ${CORVANE_DISCOVERY_TIMEOUT}
    PROPERTIES ${properties})

  if(qt)
    foreach(screen IN LISTS CORVANE_QT_SCREENS)
      string(REGEX REPLACE "^QT_(.*)=(.*)$" "\\1_\\2" tag "${screen}")
      string(TOLOWER "${tag}" tag)
      set(name ${target}.whole.${tag})
      add_test(NAME ${name} COMMAND ${target})
      set_tests_properties(${name} PROPERTIES
        TIMEOUT ${CORVANE_PROGRAM_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${screen}")
    endforeach()
  endif()
endfunction()

# A ctest entry that fails when any entry of the build has no timeout, whoever added it.
function(corvane_check_test_timeouts)
  add_test(NAME ctest.every_entry_has_a_timeout
    COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckTestTimeouts.cmake)
  set_tests_properties(ctest.every_entry_has_a_timeout PROPERTIES TIMEOUT 60)
endfunction()
