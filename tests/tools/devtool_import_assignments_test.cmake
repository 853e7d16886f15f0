# import-assignments on a teaching-assignment matrix written from a demonstration school's
# cards: imported into that school's master data without cards, it gives the school's weekly
# hours per class and subject; the same file again updates its own earlier import and changes nothing, and a
# workbook without a teaching-assignment table is refused with its code; a row whose total was
# edited alone is named, a decision line names its cells and their texts, and a missing project
# is refused naming it.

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

# A row's total edited alone changes no lesson, and is said: the row is named.
execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sys
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
total = next(c for c in range(1, sheet.max_column + 1) if sheet.cell(3, c).value == 'Összesen')
sheet.cell(4, total).value = 99
book.save(sys.argv[2])
" "${workbook}" "${WORK}/osszeg.xlsx" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the workbook with an edited total could not be written")
endif()
devtool(0 total import-assignments "${WORK}/osszeg.xlsx" "${WORK}/imported.zorvek" --out "${WORK}/total.zorvek")
expect_match("${total}" "\nwarning: A 4\\. sor \\([^)]+\\) Összesen cellája \\(S1![A-Z]+4\\) 99 órát ír, de a sor cellái együtt [0-9,]+ órát adnak\\. ")
expect_match("${total}" "\nnothing changed\n")

execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sys
book = openpyxl.Workbook()
book.active.append(['Tanár neve', 'Oktatási azonosító'])
book.active.append(['Próba Tanár', '7000000001'])
book.save(sys.argv[1])
" "${WORK}/tanarok.xlsx")
devtool(1 refused import-assignments "${WORK}/tanarok.xlsx" "${WORK}/blank.zorvek" --out "${WORK}/refused.zorvek")
expect_match("${refused_ERROR}" "^code: assignment_structure_invalid\nA tantárgyfelosztás szerkezete nem egyértelmű\n")

# A group written under a class it does not belong to waits for a decision: the decision line
# names the cell and what it holds.
execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sqlite3, sys
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.active
class_of = dict(sqlite3.connect(sys.argv[2]).execute(
    'select g.name, c.name from groups g join classes c on c.id = g.class_id').fetchall())
column = next(c for c in range(4, sheet.max_column) if sheet.cell(2, c).value)
here = class_of[sheet.cell(2, column).value]
other = sorted(name for name, owner in class_of.items() if owner != here)[0]
sheet.cell(2, column).value = other
book.save(sys.argv[3])
print(f'{other}|{here}', end='')
" "${workbook}" "${WORK}/blank.zorvek" "${WORK}/mismatch.xlsx" RESULT_VARIABLE written OUTPUT_VARIABLE moved)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the workbook with a misplaced group could not be written")
endif()
string(REPLACE "|" ";" moved "${moved}")
list(GET moved 0 moved_group)
list(GET moved 1 moved_class)
devtool(1 mismatch import-assignments "${WORK}/mismatch.xlsx" "${WORK}/blank.zorvek" --out "${WORK}/mismatch.zorvek")
expect_match("${mismatch}" "\ndecision group assignment_group_class_mismatch: 1 — S1!E[0-9]+ „${moved_group}” \\(${moved_class} alatt\\)\n")
expect_match("${mismatch_ERROR}" "^code: mapping_required\n")

# A project file that is not there, or is no project, is refused naming it, not as an import
# file that cannot be read.
devtool(1 no_project import-assignments "${workbook}" "${WORK}/nincs.zorvek" --out "${WORK}/none.zorvek")
expect_match("${no_project_ERROR}" "^A projektfájl nem található: ${WORK}/nincs\\.zorvek\\. Add meg egy meglévő projektfájl útvonalát, majd futtasd újra az eszközt\\.\n$")
devtool(1 not_a_project import-assignments "${workbook}" "${workbook}" --out "${WORK}/none.zorvek")
expect_match("${not_a_project_ERROR}" "^A projektfájl nem nyitható meg: ${workbook}\\. ")
