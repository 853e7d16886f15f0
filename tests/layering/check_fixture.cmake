# Configures the fixture project, which writes its layer table from its libraries' link lines,
# then runs the include-direction check over the fixture tree with that table, and fails unless
# the check refuses exactly the upward includes planted there (and none of the allowed ones
# beside them): the angle-bracket one among them, an include of a library that a link only
# reaches privately, and the library folder planted where the build does not add it.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/fixture_expectations.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(table "${WORK_DIR}/layer_table.txt")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${FIXTURE}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
    -DZORVEK_TARGETS=${TARGETS} -DLAYER_TABLE=${table}
  RESULT_VARIABLE configured
  OUTPUT_VARIABLE configure_output
  ERROR_VARIABLE configure_output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture project did not configure:\n${configure_output}")
endif()

# The table follows the link lines: own links, what they expose publicly, never a private link
# of a link.
file(STRINGS "${table}" rows REGEX "^[^#]")
set(expected_rows
  "application/planning:application/project,data,domain,fingerprints,persistence,sorting"
  "application/project:data,domain,fingerprints,persistence,sorting"
  "data:domain"
  "domain:"
  "fingerprints:domain"
  "importing:domain"
  "models:application/project,data,domain,fingerprints,persistence"
  "persistence:domain,fingerprints"
  "sorting:domain"
  "ui:application/project,data,domain,fingerprints,models,persistence,ui_system"
  "ui_system:")
expect_same_lines(table "${rows}" "${expected_rows}" "")

expect_check_refuses_fixture("${table}" "upward includes" output)

string(REGEX MATCHALL "[^\n]*: includes \"[^\"]+\"" refused "${output}")
set(expected
  "application/project/project_service.h: includes \"models/session.h\""
  "data/demo.h: includes \"application/project/project_service.h\""
  "domain/reads_files.h: includes \"persistence/project_reader.h\""
  "fingerprints/uses_engine.h: includes \"importing/engine.h\""
  "models/session.h: includes \"ui/main_window.h\""
  "models/sorts.h: includes \"sorting/sort.h\""
  "persistence/writer.cpp: includes \"application/project/project_service.h\""
  "sorting/sort.h: includes \"data/demo.h\""
  "ui_system/header.h: includes \"domain/project_aggregate.h\"")
expect_same_lines(refused "${refused}" "${expected}" "\n\n${output}")
# A library folder without a row of its own is refused as well.
string(REGEX MATCHALL "[^\n]*: a library folder without a row[^\n]*" rowless "${output}")
if(NOT rowless STREQUAL "application/reports: a library folder without a row of its own in the layer table (the build does not add it)")
  message(FATAL_ERROR "target rows: ${rowless}\n\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
