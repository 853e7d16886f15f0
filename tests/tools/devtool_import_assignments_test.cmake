# import-assignments on a teaching-assignment matrix written from a demonstration school's
# cards: imported into that school's master data without cards, it gives the school's weekly
# hours per class and subject; the same file again updates its own earlier import and changes nothing, and a
# workbook without a teaching-assignment table is refused with its code; a missing project is refused
# naming it.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")
execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/import_assignments_workbook.py" "${DEMO}" "${WORK}"
  RESULT_VARIABLE written ERROR_VARIABLE written_error)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the teaching-assignment workbook could not be written: ${written_error}")
endif()
set(workbook "${WORK}/tantargyfelosztas.xlsx")

devtool(0 first import-assignments "${workbook}" "${WORK}/blank.zorvek" --out "${WORK}/imported.zorvek")
expect_match("${first}" "\nreview required: 0\nerrors: 0\nmaster teachers: 0\nmaster subjects: 0\nmaster classes: 0\nmaster groups: 0\n")
expect_match("${first}" "\ncards created: [1-9][0-9]*\ncards updated: 0\ncards deleted: 0\n")
execute_process(COMMAND "${PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/import_assignments_check.py" "${WORK}/imported.zorvek"
  "${WORK}/expected.txt" RESULT_VARIABLE compared OUTPUT_VARIABLE compared_output ERROR_VARIABLE compared_error)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "the imported weekly hours differ from the school's: ${compared_output}${compared_error}")
endif()
devtool(0 checked check "${WORK}/imported.zorvek")

devtool(0 again import-assignments "${workbook}" "${WORK}/imported.zorvek" --out "${WORK}/again.zorvek")
expect_match("${again}" "\ncards created: 0\ncards updated: 0\ncards deleted: 0\n")
expect_match("${again}" "\nnothing changed\n")

execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sys
book = openpyxl.Workbook()
book.active.append(['Tanár neve', 'Oktatási azonosító'])
book.active.append(['Próba Tanár', '7000000001'])
book.save(sys.argv[1])
" "${WORK}/tanarok.xlsx")
devtool(1 refused import-assignments "${WORK}/tanarok.xlsx" "${WORK}/blank.zorvek" --out "${WORK}/refused.zorvek")
expect_match("${refused_ERROR}" "^code: assignment_structure_invalid\nA tantárgyfelosztás szerkezete nem egyértelmű\n")

# A project file that is not there, or is no project, is refused naming it, not as an import
# file that cannot be read.
devtool(1 no_project import-assignments "${workbook}" "${WORK}/nincs.zorvek" --out "${WORK}/none.zorvek")
expect_match("${no_project_ERROR}" "^A projektfájl nem található: ${WORK}/nincs\\.zorvek\\. Add meg egy meglévő projektfájl útvonalát, majd futtasd újra az eszközt\\.\n$")
devtool(1 not_a_project import-assignments "${workbook}" "${workbook}" --out "${WORK}/none.zorvek")
expect_match("${not_a_project_ERROR}" "^A projektfájl nem nyitható meg: ${workbook}\\. ")
