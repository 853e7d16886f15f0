# import-timetable on the weekly timetables of two demonstration schools, written here as
# KRÉTA's Excel import page exports them: each becomes a new project whose placements name the
# same classes, groups, subjects, teachers, rooms, weeks, days and lesson numbers as the
# school's own, and which opens again as it was saved.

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

# The export with validity dates that the program writes for KRÉTA reads back with no review:
# every group of one class comes with its class, and every group of several, also one named by
# a grade only ("5. évf. diáksport"), with the classes that the workbook keeps for it.
foreach(demo IN ITEMS "${DEMO}" "${DEMO_AB}")
  get_filename_component(name "${demo}" NAME_WE)
  devtool(0 exported export "${demo}" --kind kreta --out "${WORK}/${name}_kreta.xlsx" --override)
  devtool(0 read import-timetable "${WORK}/${name}_kreta.xlsx" "${WORK}/${name}_kreta.zorvek")
  expect_match("${read}" "^lessons: [1-9][0-9]*\n")
  expect_match("${read}" "\nunresolved groups: 0\n")
  if(read MATCHES "unresolved group:")
    message(FATAL_ERROR "${name}: the export read back names open groups:\n${read}")
  endif()
  python(source placements "${demo}")
  python(built placements "${WORK}/${name}_kreta.zorvek")
  if(NOT source STREQUAL built)
    message(FATAL_ERROR "${name}: the placements read back from the KRÉTA export differ from the school's:\n${source}${built}")
  endif()
endforeach()

# The same workbook without what the program keeps beside the sheets, as a foreign file comes:
# the groups of several classes named by a grade only are named, in Hungarian order, and the
# build asks for their classes as the review would.
python(stripped strip-custom-properties "${WORK}/zorvek_demo_1_altalanos_iskola_kreta.xlsx" "${WORK}/idegen.xlsx")
devtool(1 read import-timetable "${WORK}/idegen.xlsx" "${WORK}/idegen.zorvek")
expect_match("${read}" "\nunresolved groups: 3\n")
expect_match("${read}" "\nunresolved group: 5\\. évf\\. diáksport\nunresolved group: 7\\. évf\\. matematika szakkör\nunresolved group: 8\\. évf\\. matematika szakkör\n$")
expect_match("${read_ERROR}" "Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.")
if(EXISTS "${WORK}/idegen.zorvek")
  message(FATAL_ERROR "a refused import left a project file behind")
endif()
