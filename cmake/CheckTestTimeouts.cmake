# SPDX-License-Identifier: MIT
# cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P CheckTestTimeouts.cmake
# Lists every ctest entry of the build, discovered ones included, and fails naming those
# without a positive TIMEOUT.

execute_process(COMMAND ${CTEST} --show-only=json-v1
  WORKING_DIRECTORY ${BUILD_DIR}
  OUTPUT_VARIABLE json
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest --show-only failed (${rc})")
endif()

string(JSON count LENGTH "${json}" tests)
if(count EQUAL 0)
  message(FATAL_ERROR "no ctest entries found in ${BUILD_DIR}")
endif()
math(EXPR last "${count} - 1")
set(missing "")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" tests ${i} name)
  set(timeout 0)
  string(JSON properties ERROR_VARIABLE none GET "${json}" tests ${i} properties)
  if(NOT none)
    string(JSON n LENGTH "${properties}")
    if(n GREATER 0)
      math(EXPR plast "${n} - 1")
      foreach(j RANGE ${plast})
        string(JSON property GET "${properties}" ${j} name)
        if(property STREQUAL "TIMEOUT")
          string(JSON timeout GET "${properties}" ${j} value)
        endif()
      endforeach()
    endif()
  endif()
  if(NOT timeout GREATER 0)
    list(APPEND missing "${name}")
  endif()
endforeach()

if(missing)
  list(LENGTH missing n)
  list(JOIN missing "\n  " names)
  message(FATAL_ERROR "${n} of ${count} ctest entries have no TIMEOUT:\n  ${names}")
endif()
message(STATUS "all ${count} ctest entries have a TIMEOUT")
