# export: the KRÉTA workbook of a demonstration file is refused for its unplaced cards and
# leaves an existing target as it was; with --override it is written and its SHA-256 printed;
# the readable workbook and the PDF of every teacher are written too; unknown kinds, unknown
# layouts and half validity periods are refused.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")

set(target "${WORK}/kreta.xlsx")
file(WRITE "${target}" "régi tartalom")
devtool(1 refused export "${DEMO}" --kind kreta --out "${target}")
expect_match("${refused}" "^preflight: [0-9]+ érintett órakártya, [1-9][0-9]* blokkoló ok, [0-9]+ figyelmeztetés, [0-9]+ exportálható óra\n")
expect_match("${refused_ERROR}" "blocker unplaced_cards: [0-9]+ szükséges órakártya még nincs elhelyezve.\n")
expect_match("${refused_ERROR}" "A kimenet nem készült el: a projekt nem exportálható.\n$")
file(READ "${target}" kept)
if(NOT kept STREQUAL "régi tartalom")
  message(FATAL_ERROR "a refused export changed the target")
endif()

devtool(0 written export "${DEMO}" --kind kreta --out "${target}" --override)
expect_match("${written}" "\npath: [^\n]*kreta.xlsx\nsheets: 8\npages: 0\nrows: [1-9][0-9]*\nbytes: [1-9][0-9]*\nsha256: [0-9a-f]+\n$")
file(SHA256 "${target}" digest)
expect_match("${written}" "sha256: ${digest}\n")

devtool(0 readable export "${DEMO}" --kind workbook --out "${WORK}/orarend.xlsx" --override)
# The summary, the legend and the data sheets, one for each of the school's classes.
expect_match("${readable}" "\nsheets: 18\n")

# An output named as the project with another extension is not the project file; the
# project file itself is refused as the output, under any name that leads to it.
file(COPY_FILE "${DEMO}" "${WORK}/p.zorvek")
devtool(0 beside export "${WORK}/p.zorvek" --kind workbook --out "${WORK}/p.xlsx" --override)
expect_match("${beside}" "\npath: [^\n]*/p.xlsx\n")
devtool(1 onto export "${WORK}/p.zorvek" --kind workbook --out "${WORK}/./p.zorvek" --override)
expect_match("${onto_ERROR}" "^A kimenet nem írható a projektfájlra; adj meg másik célfájlt.\n$")

devtool(1 unknown export "${DEMO}" --kind csv --out "${WORK}/x.csv")
expect_match("${unknown_ERROR}" "^Ismeretlen kimenettípus: csv")
devtool(1 half export "${DEMO}" --kind kreta --out "${WORK}/y.xlsx" --from 2025-09-01)
expect_match("${half_ERROR}" "^Az érvényesség kezdetét és végét együtt kell megadni")

devtool(0 pdf export "${DEMO}" --kind pdf --scope teachers --paper A4 --orientation portrait --out "${WORK}/tanarok.pdf" --override)
expect_match("${pdf}" "\npath: [^\n]*tanarok.pdf\nsheets: 0\npages: [1-9][0-9]*\nrows: [1-9][0-9]*\n")
devtool(1 layout export "${DEMO}" --kind pdf --layout nagy --out "${WORK}/z.pdf")
expect_match("${layout_ERROR}" "Ismeretlen érték: --layout nagy")

# The PDF is drawn with the program's own fonts (Inter), not with whatever the system offers.
file(STRINGS "${WORK}/tanarok.pdf" font_names REGEX "/BaseFont")
string(JOIN " " font_names ${font_names})
expect_match("${font_names}" "/BaseFont */[A-Z]*\\+?Inter")
if(font_names MATCHES "DejaVu")
  message(FATAL_ERROR "the PDF falls back to another font: ${font_names}")
endif()
