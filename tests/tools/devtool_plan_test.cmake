# plan of a demonstration file with every unlocked placement taken off: the verdict, the
# placed share and the categories, with the result written to a new file whose info shows
# the placements; the source file is left as it was, a plan is never written over its own
# file, and an unknown budget is refused.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")

devtool(0 source info "${DEMO}")
devtool(0 planned plan "${DEMO}" --budget quick --clear --apply "${WORK}/Tervezett.zorvek")
expect_match("${planned}"
  "^status: (feasible|partially_feasible) \\([^)]+\\)\nmessage: [^\n]+\nplaced: [1-9][0-9]*/[1-9][0-9]*\nmanual_decision_required: [0-9]+\nconfiguration_required: [0-9]+\ndependency_waiting: [0-9]+\nno_target_found: [0-9]+\nsearch_unresolved: [0-9]+\nlocked_excluded: [0-9]+\nquality_key: [0-9]+(,[0-9]+)(,[0-9]+)(,[0-9]+)(,[0-9]+)(,[0-9]+)(,[0-9]+)\nteacher_gaps: [0-9]+\nelapsed_s: [0-9]+\\.[0-9]\npeak_memory_mb: [0-9]+\napplied: [^\n]*Tervezett.zorvek\n$")
string(REGEX MATCH "placed: ([0-9]+)/" placed_line "${planned}")
set(placed_count "${CMAKE_MATCH_1}")

devtool(0 written info "${WORK}/Tervezett.zorvek")
string(REGEX MATCH "placements: ([0-9]+)" written_line "${written}")
if(NOT CMAKE_MATCH_1 GREATER_EQUAL placed_count)
  message(FATAL_ERROR "the written file holds ${CMAKE_MATCH_1} placements for ${placed_count} planned:\n${written}")
endif()

devtool(0 unchanged info "${DEMO}")
if(NOT unchanged STREQUAL source)
  message(FATAL_ERROR "planning changed its source file:\n${source}\n${unchanged}")
endif()

devtool(1 onto_itself plan "${DEMO}" --apply "${DEMO}")
expect_match("${onto_itself_ERROR}" "^Az eredmény nem írható a tervezett projektfájlra; adj meg másik célfájlt.\n$")
devtool(1 unknown_budget plan "${DEMO}" --budget gyors)
expect_match("${unknown_budget_ERROR}" "^Ismeretlen tervezési mód: gyors")
