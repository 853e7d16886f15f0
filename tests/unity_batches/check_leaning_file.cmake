# Configures and builds the leaning fixture, whose three files form one unity batch and one of
# which uses what only a batch-mate includes: built plainly, the batch hides it; with every
# batched file checked alone, the build fails and names that file, and only that file.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/configure_one_batch.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
foreach(check OFF ON)
  configure_fixture_as_one_batch("${WORK_DIR}/${check}" leaning_file -DZORVEK_CHECK_BATCHED_FILES_ALONE=${check})
  execute_process(
    COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/${check}"
    RESULT_VARIABLE built
    OUTPUT_VARIABLE output_${check}
    ERROR_VARIABLE output_${check})
  set(built_${check} ${built})
endforeach()
if(NOT built_OFF EQUAL 0)
  message(FATAL_ERROR "the leaning file was meant to build in its batch:\n${output_OFF}")
endif()
if(built_ON EQUAL 0)
  message(FATAL_ERROR "a file that does not compile on its own passed the check:\n${output_ON}")
endif()
if(NOT output_ON MATCHES "leaning_rows.cpp does not compile on its own")
  message(FATAL_ERROR "the failed build does not name the leaning file:\n${output_ON}")
endif()
if(output_ON MATCHES "(main|including_rows).cpp does not compile on its own")
  message(FATAL_ERROR "a file that stands alone was named:\n${output_ON}")
endif()
# The failed check leaves no object behind: the next build checks the batch again.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/ON" RESULT_VARIABLE again
  OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(again EQUAL 0 OR NOT output MATCHES "leaning_rows.cpp does not compile on its own")
  message(FATAL_ERROR "the second build did not check the batch again:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
