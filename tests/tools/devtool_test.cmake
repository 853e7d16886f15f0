# info of the file; save-as to a new file whose info is the same; save-as refused onto an
# existing file and info refused for a missing one, each with its Hungarian message; check
# of the file twice with the same counts and signature.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")

devtool(0 original info "${DEMO}")
expect_match("${original}"
  "^schema_version: 27\nclasses: [1-9][0-9]*\nteachers: [1-9][0-9]*\nsites: [1-9][0-9]*\nprofiles: [1-9][0-9]*\ncards: [1-9][0-9]*\nplacements: [0-9]+\nfingerprint: [0-9a-f]+\n$")

devtool(0 written save-as "${DEMO}" "${WORK}/Másolat.zorvek")
expect_match("${written}" "Másolat.zorvek\n$")
devtool(0 copied info "${WORK}/Másolat.zorvek")
if(NOT copied STREQUAL original)
  message(FATAL_ERROR "the copy reads differently:\n${original}\n${copied}")
endif()

devtool(1 refused save-as "${DEMO}" "${WORK}/Másolat.zorvek")
expect_match("${refused_ERROR}" "A célfájl már létezik; a felülíráshoz explicit megerősítés szükséges.")
devtool(1 missing info "${WORK}/Hiányzó.zorvek")
expect_match("${missing_ERROR}" "^A projektfájl nem található.\n$")
if(EXISTS "${WORK}/Hiányzó.zorvek")
  message(FATAL_ERROR "reading a missing file created it")
endif()

# check runs the full check the same way twice; a missing file is refused.
devtool(0 checked check "${DEMO}")
expect_match("${checked}"
  "^error: [0-9]+\nwarning: [0-9]+\nsuggestion: [0-9]+\ninformation: [0-9]+\nsuppressed: [0-9]+\nsignature: [0-9a-f]+\nrun_ms: [0-9]+\\.[0-9]\n$")
devtool(0 rechecked check "${DEMO}")
string(REGEX REPLACE "run_ms: [^\n]*\n" "" checked_counts "${checked}")
string(REGEX REPLACE "run_ms: [^\n]*\n" "" rechecked_counts "${rechecked}")
if(NOT checked_counts STREQUAL rechecked_counts)
  message(FATAL_ERROR "two checks differ:\n${checked}\n${rechecked}")
endif()
devtool(1 unchecked check "${WORK}/Hiányzó.zorvek")
expect_match("${unchecked_ERROR}" "^A projektfájl nem található.\n$")
