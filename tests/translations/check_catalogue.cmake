# SPDX-License-Identifier: MIT
# Runs lupdate over the editor's sources into a fresh catalogue and compares its texts with the
# committed one's (ts_compare).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND ${LUPDATE} ${options} @${LIST} -ts ${WORK}/${NAME}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed: ${status}")
endif()
execute_process(COMMAND ${COMPARE} ${COMMITTED} ${WORK}/${NAME} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the committed catalogue is not current")
endif()
