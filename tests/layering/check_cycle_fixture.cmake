# Runs the include-cycle check over a small tree with two planted cycles, one of them closed
# only through source files, beside files that include into them without lying on them, and
# fails unless the check refuses exactly those two, each named once with all its file pairs.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/fixture_expectations.cmake")

expect_check_refuses_fixture("${FIXTURE}/layer_table.txt" "include cycles" output)

string(REGEX MATCHALL "include cycle of [^\n]*" refused "${output}")
set(expected
  "include cycle of 2 file pairs: alpha/first <-> alpha/second"
  "include cycle of 3 file pairs: beta/a <-> beta/b <-> gamma/c")
expect_same_lines(refused "${refused}" "${expected}" "\n\n${output}")
