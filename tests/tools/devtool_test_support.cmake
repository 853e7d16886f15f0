# Shared by the developer-tool tests: runs the tool expecting an exit status, matches its
# output, and starts each test in an empty work folder.

function(devtool expected_status output_variable)
  execute_process(COMMAND "${DEVTOOL}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "devtool ${ARGN}: exit status ${status}, expected ${expected_status}\n${output}${error}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
  set(${output_variable}_ERROR "${error}" PARENT_SCOPE)
endfunction()

function(expect_match text pattern)
  if(NOT text MATCHES "${pattern}")
    message(FATAL_ERROR "expected to match ${pattern}:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
