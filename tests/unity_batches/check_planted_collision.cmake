# Configures and builds the fixture, whose three files form one unity batch and two of which
# define the file-local helper rows(): the build must succeed, say which batch it compiled file
# by file, and the program must get each file's own helper.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/configure_one_batch.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
# A copy of the fixture, whose header the check touches later.
file(COPY "${FIXTURE}/" DESTINATION "${WORK_DIR}/source")
set(FIXTURE "${WORK_DIR}/source")
configure_fixture_as_one_batch("${WORK_DIR}/build" planted_collision)
execute_process(
  COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/build"
  RESULT_VARIABLE built
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "a colliding file-local name broke the build:\n${output}")
endif()
if(NOT output MATCHES "does not compile as one batch")
  message(FATAL_ERROR "the batch compiled as one, so the collision was not planted:\n${output}")
endif()
execute_process(COMMAND "${WORK_DIR}/build/planted_collision" RESULT_VARIABLE ran OUTPUT_VARIABLE printed)
if(NOT ran EQUAL 0 OR NOT printed STREQUAL "existing 3, planted 4\n")
  message(FATAL_ERROR "the program did not get each file's own helper (${ran}): ${printed}")
endif()
# Touching the planted file rebuilds the batch: the joined object's dependencies hold.
file(TOUCH "${FIXTURE}/planted_rows.h")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/build" -- -n RESULT_VARIABLE dry OUTPUT_VARIABLE plan)
if(NOT plan MATCHES "unity_0_cxx")
  message(FATAL_ERROR "the batch does not follow a header that one of its files reads:\n${plan}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
