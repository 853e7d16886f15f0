# Runs the include-cycle check over a small tree with two planted cycles, one of them closed
# only through source files, beside files that include into them without lying on them, and
# fails unless the check refuses exactly those two, each named once with all its file pairs.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -DLAYER_TABLE=${FIXTURE}/layer_table.txt -P "${CHECKER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with include cycles:\n${output}")
endif()

string(REGEX MATCHALL "include cycle of [^\n]*" refused "${output}")
set(expected
  "include cycle of 2 file pairs: alpha/first <-> alpha/second"
  "include cycle of 3 file pairs: beta/a <-> beta/b <-> gamma/c")
if(NOT refused STREQUAL expected)
  string(REPLACE ";" "\n" refused_lines "${refused}")
  string(REPLACE ";" "\n" expected_lines "${expected}")
  message(FATAL_ERROR "refused:\n${refused_lines}\nexpected:\n${expected_lines}\n\n${output}")
endif()
