# plan --optimise and --regenerate on a demonstration file planned afresh: the mode, its
# verdict and the objective of the timetable before and after; an improved timetable is
# written to a new file with as many placements, a run without a change set writes nothing,
# and the planned file is left as it was; a full regeneration prints the same report; an
# unknown scope and both modes at once are refused.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")

set(objective "[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+,[0-9]+ \\([0-9]+,[0-9]+\\)")
set(report "status: [a-z_]+ \\([^)]+\\)\nmessage: [^\n]+\nscope_cards: [1-9][0-9]*\nobjective_before: ${objective}\nobjective_after: ${objective}\nchanged: [0-9]+\nexplored: [0-9]+\nelapsed_s: [0-9]+\\.[0-9]\n")

set(PLANNED "${WORK}/Tervezett.zorvek")
devtool(0 placed plan "${DEMO}" --budget quick --clear --apply "${PLANNED}")
devtool(0 source info "${PLANNED}")
execute_process(COMMAND "${DEVTOOL}" plan "${PLANNED}" --budget quick --optimise --apply "${WORK}/Javitott.zorvek"
  RESULT_VARIABLE status OUTPUT_VARIABLE optimised ERROR_VARIABLE error)
expect_match("${optimised}" "^mode: optimisation\n${report}")
string(REGEX MATCH "objective_before: ([^\n]+)\nobjective_after: ([^\n]+)\n" objectives "${optimised}")
set(objective_before "${CMAKE_MATCH_1}")
set(objective_after "${CMAKE_MATCH_2}")
if(optimised MATCHES "status: improved")
  if(NOT status EQUAL 0 OR NOT optimised MATCHES "changed: [1-9][0-9]*\n.*\napplied: [^\n]*Javitott.zorvek\n$")
    message(FATAL_ERROR "an improved timetable was not written:\n${optimised}${error}")
  endif()
  if(objective_before STREQUAL objective_after)
    message(FATAL_ERROR "an improvement that keeps the objective:\n${optimised}")
  endif()
  devtool(0 written info "${WORK}/Javitott.zorvek")
  string(REGEX MATCH "placements: [0-9]+" written_placements "${written}")
  string(REGEX MATCH "placements: [0-9]+" source_placements "${source}")
  if(NOT written_placements STREQUAL source_placements)
    message(FATAL_ERROR "optimisation changed the number of placements:\n${source}\n${written}")
  endif()
else()
  if(NOT status EQUAL 1 OR NOT error MATCHES "^Nincs alkalmazható javított terv; a célfájl nem készült el.\n$")
    message(FATAL_ERROR "a run without a change set must refuse to write:\n${optimised}${error}")
  endif()
  if(NOT objective_before STREQUAL objective_after)
    message(FATAL_ERROR "no change set but another objective:\n${optimised}")
  endif()
endif()

devtool(0 regenerated plan "${PLANNED}" --budget quick --regenerate all)
expect_match("${regenerated}" "^mode: full_regeneration\n${report}$")

devtool(0 unchanged info "${PLANNED}")
if(NOT unchanged STREQUAL source)
  message(FATAL_ERROR "a planning mode changed its source file:\n${source}\n${unchanged}")
endif()

devtool(1 unknown_scope plan "${DEMO}" --regenerate room:r1)
expect_match("${unknown_scope_ERROR}" "^Ismeretlen újratervezési kör: room:r1")
devtool(1 both_modes plan "${DEMO}" --optimise --regenerate all)
expect_match("${both_modes_ERROR}" "^Az --optimise és a --regenerate kapcsoló közül csak az egyik adható meg.\n$")
