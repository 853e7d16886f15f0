# What the scripts that run a layering check over a planted tree expect of its answer.

# Runs the check CHECKER over the tree FIXTURE with the layer table `table` and fails unless it
# refuses the tree, which holds `planted`; the check's output goes into `output_var`.
function(expect_check_refuses_fixture table planted output_var)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -DLAYER_TABLE=${table} -P "${CHECKER}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(result EQUAL 0)
    message(FATAL_ERROR "the check passed a tree with ${planted}:\n${output}")
  endif()
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# Fails unless the list `actual` equals the list `expected`, showing both one entry a line,
# the first under `label`, and `details` after them.
function(expect_same_lines label actual expected details)
  if(NOT actual STREQUAL expected)
    string(REPLACE ";" "\n" actual_lines "${actual}")
    string(REPLACE ";" "\n" expected_lines "${expected}")
    message(FATAL_ERROR "${label}:\n${actual_lines}\nexpected:\n${expected_lines}${details}")
  endif()
endfunction()
