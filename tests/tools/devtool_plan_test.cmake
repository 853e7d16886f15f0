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

# With --timeline the run prints one line a phase of quick's pipeline, in its order, each with
# its start, its seconds, the cards placed and the gaps it left.
devtool(0 timed plan "${DEMO}" --budget quick --clear --timeline)
string(REGEX MATCHALL "\ntimeline: quick [a-z_]+ +start +[0-9]+\\.[0-9][0-9] s +[0-9]+\\.[0-9][0-9] s  placed [0-9]+/[0-9]+  teacher_gaps [0-9]+  class_gaps [0-9]+"
       phase_lines "${timed}")
set(phases "")
foreach(line IN LISTS phase_lines)
  string(REGEX MATCH "timeline: quick ([a-z_]+)" phase "${line}")
  list(APPEND phases "${CMAKE_MATCH_1}")
endforeach()
set(expected_phases construction mending placing_left_cards partial_rescue compaction after_source_compaction profile_quality)
if(NOT phases STREQUAL expected_phases)
  message(FATAL_ERROR "the timeline lists ${phases}, not ${expected_phases}:\n${timed}")
endif()
string(REGEX MATCHALL "\ntimeline: " all_timeline_lines "${timed}")
list(LENGTH all_timeline_lines timeline_count)
if(NOT timeline_count EQUAL 7)
  message(FATAL_ERROR "the timeline has ${timeline_count} lines, one a phase expected:\n${timed}")
endif()
