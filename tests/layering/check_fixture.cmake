# Runs the include-direction check over the fixture tree and fails unless it refuses exactly
# the upward includes planted there (and none of the allowed ones beside them), the angle-bracket
# one among them, and the library target planted without a row of its own.
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${FIXTURE} -P "${CHECKER}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}")
endif()

string(REGEX MATCHALL "[^\n]*: includes \"[^\"]+\"" refused "${output}")
set(expected
  "application/project/project_service.h: includes \"models/session.h\""
  "data/demo.h: includes \"application/project/project_service.h\""
  "domain/reads_files.h: includes \"persistence/project_reader.h\""
  "fingerprints/uses_engine.h: includes \"importing/engine.h\""
  "models/session.h: includes \"ui/main_window.h\""
  "persistence/writer.cpp: includes \"application/project/project_service.h\""
  "sorting/sort.h: includes \"data/demo.h\""
  "ui_system/header.h: includes \"domain/project_aggregate.h\"")
if(NOT refused STREQUAL expected)
  string(REPLACE ";" "\n" refused_lines "${refused}")
  string(REPLACE ";" "\n" expected_lines "${expected}")
  message(FATAL_ERROR "refused:\n${refused_lines}\nexpected:\n${expected_lines}\n\n${output}")
endif()
# A library target without a row of its own is refused as well.
string(REGEX MATCHALL "[^\n]*: a library target without a row[^\n]*" rowless "${output}")
if(NOT rowless STREQUAL "application/reports: a library target without a row of its own in the layer table")
  message(FATAL_ERROR "target rows: ${rowless}\n\n${output}")
endif()
