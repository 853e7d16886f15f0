# inspect-import and import on a teachers workbook written here: the first import creates
# every teacher in a demonstration project, the second finds them all in the ledger and
# changes nothing; a refused file prints its code and Hungarian text, and a missing project is
# refused naming it.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")
set(workbook "${WORK}/tanarok.xlsx")
execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sys
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Tanárok'
sheet.append(['Tanár neve', 'Oktatási azonosító', 'Munkakör'])
for number in range(1, 41):
    sheet.append([f'Próba Tanár {number:03d}', f'7{number:09d}', 'tanár'])
book.save(sys.argv[1])
" "${workbook}" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the teachers workbook could not be written")
endif()

devtool(0 inspected inspect-import "${workbook}")
expect_match("${inspected}" "\ndetection: matched\ncandidate: KRETA_MASTER_TEACHERS/1 1.000\n")
expect_match("${inspected}" "\nrecords: 40\n$")

devtool(0 first import "${workbook}" "${DEMO}" --out "${WORK}/first.zorvek")
expect_match("${first}" "^rows auto_create: 40\nplan create: 40\ncreated: 40\n")
string(REGEX MATCH "fingerprint: [0-9a-f]+" first_fingerprint "${first}")

devtool(0 second import "${workbook}" "${WORK}/first.zorvek" --out "${WORK}/second.zorvek")
expect_match("${second}" "^rows ledger_match: 40\nplan link: 40\ncreated: 0\nupdated: 0\nlinked: 40\n")
expect_match("${second}" "\nnothing changed\n")
string(REGEX MATCH "fingerprint: [0-9a-f]+" second_fingerprint "${second}")
if(NOT first_fingerprint STREQUAL second_fingerprint OR first_fingerprint STREQUAL "")
  message(FATAL_ERROR "the second import changed the project: ${first_fingerprint} / ${second_fingerprint}")
endif()
devtool(0 reopened info "${WORK}/second.zorvek")
expect_match("${reopened}" "\n${second_fingerprint}\n$")

devtool(1 refused inspect-import "${DEMO}")
expect_match("${refused_ERROR}" "^code: unsupported_extension\nNem támogatott fájltípus\n")

# A groups sheet whose groups name no class of the project waits for decisions: the refusal
# points to the "decision" lines, which name each such row.
set(groups "${WORK}/csoportok.xlsx")
execute_process(COMMAND "${PYTHON}" -c "
import openpyxl, sys
book = openpyxl.Workbook()
sheet = book.active
sheet.title = 'Csoportok'
sheet.append(['Csoport', 'Csoporttípus', 'Évfolyam neve', 'Osztálybontás', 'Csoport naplószáma', 'Létszám', 'Tanév'])
sheet.append(['Szakkör', 'Egyéb', None, None, '5001', 12, '2025/2026'])
book.save(sys.argv[1])
" "${groups}" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "the groups workbook could not be written")
endif()
devtool(1 undecided import "${groups}" "${DEMO}" --out "${WORK}/undecided.zorvek")
expect_match("${undecided}" "\ndecision Csoportok!2 „Szakkör” [a-z_]+: [a-z_]+")
expect_match("${undecided_ERROR}" "^code: mapping_required\n")

# A project file that is not there is refused naming it, not as an import file that cannot be read.
devtool(1 no_project import "${workbook}" "${WORK}/nincs.zorvek" --out "${WORK}/none.zorvek")
expect_match("${no_project_ERROR}" "^A projektfájl nem található: ${WORK}/nincs\\.zorvek\\. Add meg egy meglévő projektfájl útvonalát, majd futtasd újra az eszközt\\.\n$")
