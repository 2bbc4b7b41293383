# SPDX-License-Identifier: GPL-3.0-or-later
# The fence's test (cmake -P): configures the probe project (this folder) in a fresh
# temporary folder of its own (removed at the end) with the rows PROBES (a CMake file the
# build writes), then builds each row's two files: the allowed include must compile, the
# forbidden one must fail for want of its header, and for no other reason.
#
#   cmake -DSOURCE=<this folder> -DPROBES=<file> -DGENERATOR=<generator>
#         -DCOMPILER=<c++ compiler> [-DLAUNCHER=<compiler launcher>] -P fence_test.cmake
execute_process(COMMAND mktemp -d -t murmeli-fence-XXXXXX
  RESULT_VARIABLE status OUTPUT_VARIABLE SCRATCH OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT IS_DIRECTORY "${SCRATCH}")
  message(FATAL_ERROR "cannot make a temporary folder for the probe project")
endif()
set(launcher)
if(LAUNCHER)
  set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
  # The compiler cache finds the probes of an earlier run though the folder is new: paths
  # under it are hashed relative to it.
  set(ENV{CCACHE_BASEDIR} ${SCRATCH})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${SCRATCH} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${COMPILER} ${launcher} -DMURMELI_FENCE_PROBES=${PROBES}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  file(REMOVE_RECURSE ${SCRATCH})
  message(FATAL_ERROR "The probe project does not configure:\n${output}")
endif()

include(${PROBES})
set(failures 0)
foreach(probe ${probes})
  set(row "${${probe}_target}: a file of ${${probe}_folder}/ including")
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} --target ${probe}_allowed
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${row} \"${${probe}_allowed}\" does not compile:\n${output}")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${SCRATCH} --target ${probe}_forbidden
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REPLACE "." "\\." header "${${probe}_forbidden}")
  if(status EQUAL 0)
    message(SEND_ERROR "${row} \"${${probe}_forbidden}\" compiles: the fence has a gap")
    math(EXPR failures "${failures} + 1")
  elseif(NOT output MATCHES "${header}'?:? (No such file or directory|file not found)")
    message(SEND_ERROR "${row} \"${${probe}_forbidden}\" fails, but not for want of the "
      "header:\n${output}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "${row} \"${${probe}_forbidden}\" fails, as it should")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} of the fence's probes failed")
endif()
