# SPDX-License-Identifier: MIT
# cmake -DCOMMANDS=<compile_commands.json> -DTARGET=<library> -DSEES=<h>,... -DHIDES=<h>,...
#       -DSOURCE_DIR=<project> -DWORK_DIR=<scratch folder> -P check_layer.cmake
# Compiles one-line sources with the command line of one of TARGET's own sources: each header
# of SEES must compile, each of HIDES must not be found.

cmake_minimum_required(VERSION 3.22)

string(REPLACE "," ";" sees "${SEES}")
string(REPLACE "," ";" hides "${HIDES}")
if(NOT sees OR NOT hides)
  message(FATAL_ERROR "${TARGET}: give headers it sees and headers it must not see")
endif()

# A header named here that the project no longer has would pass as hidden while proving nothing.
foreach(header IN LISTS sees hides)
  if(NOT EXISTS ${SOURCE_DIR}/src/${header} AND NOT EXISTS ${SOURCE_DIR}/${header}
     AND NOT EXISTS ${SOURCE_DIR}/tests/${header})
    message(FATAL_ERROR "${TARGET}: ${header} is no header of the project")
  endif()
endforeach()

# The command line of the first source of TARGET itself (not one that its code generator wrote).
if(NOT EXISTS ${COMMANDS})
  message(FATAL_ERROR "${COMMANDS} is missing: configure with CMAKE_EXPORT_COMPILE_COMMANDS")
endif()
file(READ ${COMMANDS} json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(command "")
foreach(i RANGE ${last})
  string(JSON line GET "${json}" ${i} command)
  string(JSON file GET "${json}" ${i} file)
  if(line MATCHES " -o [^ ]*CMakeFiles/${TARGET}\\.dir/" AND NOT file MATCHES "_autogen/")
    set(command "${line}")
    string(JSON directory GET "${json}" ${i} directory)
    break()
  endif()
endforeach()
if(NOT command)
  message(FATAL_ERROR "${TARGET}: no source of it in ${COMMANDS}")
endif()

# The same compiler, flags, definitions and include roots; only what it reads and writes goes.
separate_arguments(words UNIX_COMMAND "${command}")
set(compile "")
set(skip OFF)
foreach(word IN LISTS words)
  if(skip)
    set(skip OFF)
  elseif(word MATCHES "^-(o|c|MF|MT|MQ)$")
    set(skip ON)
  elseif(NOT word MATCHES "^-M(D|MD)$")
    list(APPEND compile "${word}")
  endif()
endforeach()
list(APPEND compile -fsyntax-only)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(failures "")
set(n 0)
foreach(header IN LISTS sees hides)
  math(EXPR n "${n} + 1")
  set(probe ${WORK_DIR}/probe_${n}.cpp)
  file(WRITE ${probe} "// A source of ${TARGET}.\n#include \"${header}\"\n")
  execute_process(COMMAND ${compile} ${probe}
    WORKING_DIRECTORY ${directory}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE out)
  string(REGEX REPLACE "([][+.*?^$()|\\\\])" "\\\\\\1" quoted "${header}")
  set(not_found "${quoted}'?:? (No such file or directory|file not found)")
  if(header IN_LIST sees)
    if(rc EQUAL 0)
      message(STATUS "${TARGET} sees ${header}")
    else()
      list(APPEND failures "${TARGET} should see ${header}:\n${out}")
    endif()
  elseif(NOT rc EQUAL 0 AND out MATCHES "${not_found}")
    message(STATUS "${TARGET} does not see ${header}")
  elseif(rc EQUAL 0)
    list(APPEND failures "${TARGET} sees ${header}, a header it must not reach")
  else()
    list(APPEND failures "${TARGET} including ${header} failed, but not for want of it:\n${out}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
