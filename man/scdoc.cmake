# SPDX-License-Identifier: GPL-3.0-or-later
# Runs scdoc, which reads its source on standard input and writes the page on standard
# output: cmake -DSCDOC=scdoc -DINPUT=page.1.scd -DOUTPUT=page.1 -P scdoc.cmake
execute_process(COMMAND ${SCDOC} INPUT_FILE ${INPUT} OUTPUT_FILE ${OUTPUT}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT})
  message(FATAL_ERROR "scdoc failed on ${INPUT}: ${result}")
endif()
