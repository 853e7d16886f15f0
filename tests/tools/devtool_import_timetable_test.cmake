# import-timetable on the weekly timetables of two demonstration schools, written here as
# KRÉTA's Excel import page exports them: each becomes a new project whose placements name the
# same classes, groups, subjects, teachers, rooms, weeks, days and lesson numbers as the
# school's own, and which opens again as it was saved. The export with validity dates that the
# program writes for KRÉTA reads back too.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")
set(script "${CMAKE_CURRENT_LIST_DIR}/kreta_weekly_timetable.py")

function(python output_variable)
  execute_process(COMMAND "${PYTHON}" "${script}" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kreta_weekly_timetable.py ${ARGN}: exit status ${status}\n${output}${error}")
  endif()
  set(${output_variable} "${output}" PARENT_SCOPE)
endfunction()

foreach(demo IN ITEMS "${DEMO}" "${DEMO_AB}")
  get_filename_component(name "${demo}" NAME_WE)
  set(workbook "${WORK}/${name}.xlsx")
  python(written write "${demo}" "${workbook}")
  string(REGEX MATCH "rows: ([0-9]+)" rows "${written}")
  set(rows "${CMAKE_MATCH_1}")
  if(rows LESS 100)
    message(FATAL_ERROR "${name}: too few placed lessons for the test: ${written}")
  endif()

  devtool(0 imported import-timetable "${workbook}" "${WORK}/${name}.zorvek")
  expect_match("${imported}" "^lessons: ${rows}\n")
  expect_match("${imported}" "\nunresolved groups: 0\n")
  expect_match("${imported}" "\nwarning: A fájl nem tartalmaz csengetési időket")
  expect_match("${imported}" "\ncards: ${rows}\nplacements: ${rows}\n")
  string(REGEX MATCH "fingerprint: [0-9a-f]+" fingerprint "${imported}")

  python(source placements "${demo}")
  python(built placements "${WORK}/${name}.zorvek")
  if(NOT source STREQUAL built)
    message(FATAL_ERROR "${name}: the imported placements differ from the school's:\n${source}${built}")
  endif()
  devtool(0 reopened info "${WORK}/${name}.zorvek")
  expect_match("${reopened}" "\n${fingerprint}\n$")
endforeach()
expect_match("${imported}" "\nwarning: Az A/B hetirend megmarad")

devtool(0 exported export "${DEMO}" --kind kreta --out "${WORK}/ervenyessegi.xlsx" --override)
# The preview reads its lessons; the build may still need the classes of groups that the
# file names without one, and then says so.
execute_process(COMMAND "${DEVTOOL}" import-timetable "${WORK}/ervenyessegi.xlsx" "${WORK}/ervenyessegi.zorvek"
  RESULT_VARIABLE status OUTPUT_VARIABLE read ERROR_VARIABLE read_error)
expect_match("${read}" "^lessons: [1-9][0-9]*\n")
if(NOT status EQUAL 0)
  expect_match("${read_error}" "^Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.")
endif()
