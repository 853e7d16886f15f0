# Fails when a header or source includes a folder above its own layer, or when a library
# target has no row of its own in the layer table.
#   cmake -DSOURCE_DIR=<repository root> -P check_include_direction.cmake
#
# Every line `#include "folder/…"` or `#include <folder/…>` whose first folder exists in
# SOURCE_DIR is checked. A file belongs to the layer of the longest entry of the table below
# that its path starts with; so does an included path. Includes within the same layer are
# always allowed. Each table entry is one CMake library target (a folder whose CMakeLists.txt
# calls zorvek_add_library); a target folder below a table entry without an entry of its own
# is refused, since its files would silently count as its parent's. Folders that are not in
# the table (tools, bench, tests, the program's entry) may include anything and are not read.

cmake_minimum_required(VERSION 3.25)

set(ZORVEK_LAYER_TABLE
  "domain:"
  "fingerprints:domain"
  "sorting:domain"
  "data:domain"
  "persistence:domain,fingerprints"
  # The lower sub-folders of application: pure timetable functions, the help catalogue and the
  # release settings need nearly nothing; the project services, the upgrades and the solver
  # wrapper sit on persistence.
  "application/timetable:domain"
  "application/help:domain"
  "application/release:"
  # The self-update machinery stores its one setting and writes its one log warning.
  "application/updates:domain,application/project,local_logging"
  # The announcement feed reads with the update library's signed-document pieces.
  "application/announcements:domain,application/project,local_logging,application/updates"
  "application/project:domain,fingerprints,sorting,data,persistence"
  "application/upgrades:domain,fingerprints,sorting,data,persistence"
  # The new-project draft and its project creation need only the domain.
  "application/wizard:domain"
  "application/planning/cpsat:domain,fingerprints,sorting,data,persistence"
  "application:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat"
  # Inside application the check engine sits above the project, timetable, solver and upgrade
  # folders, and the editing services above the checks.
  "application/checks:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application"
  "application/editing:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks"
  # Automatic planning sits above the editing services in layers of its own. At the bottom the
  # planning workspace and, beside it, room assignment; then the planning units, the exact
  # models, the engine and beside it the readiness test, the services, and the planning process
  # on top. The folder itself holds no code: it offers every layer.
  "application/planning/workspace:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing"
  "application/planning/rooms:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing"
  "application/planning/units:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms"
  "application/planning/exact:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units"
  "application/planning/engine:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact"
  "application/planning/readiness:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact"
  "application/planning/services:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness"
  "application/planning/process:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services"
  "application/planning:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process"
  # The import engine and the output core are services beside application and may use it.
  "importing:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing"
  # The workbook writers read what they wrote back through the import engine's reader.
  "exporting:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,importing"
  "ui_system:"
  "local_logging:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing"
  "models:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging"
  # The lesson-card workspace's widgets and dialogs sit on the session and the widget kit.
  "ui/lesson_cards:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system"
  # The rules, constraints and checks workspace's widgets sit on the session and the widget kit.
  "ui/rules:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system"
  # The master data workspace's widgets and dialogs sit on the session, the kit, the lesson-card
  # dialogs' header card and the room preference editor of the rules workspace.
  "ui/data:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system,ui/lesson_cards,ui/rules"
  # The timetable editor's widgets and its controller sit on the session, the widget kit and
  # the lesson-card dialogs, below the shell.
  "ui/timetable:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system,ui/lesson_cards"
  # The automatic planning workspace's widgets sit on the session, the kit and the grid editor's widgets.
  "ui/planning:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system,ui/lesson_cards,ui/timetable"
  # The help and about dialogs read only the help catalogue, the release settings and the kit.
  "ui/help:domain,application/help,application/release,ui_system"
  # The update offer dialog reads the verified manifest and the kit.
  "ui/updates:domain,application/project,local_logging,application/updates,ui_system"
  # The new-project wizard's screens sit on the draft and the widget kit.
  "ui/wizard:domain,application/wizard,ui_system"
  # The output pages' choices and widgets read the output core's snapshot and use the widget kit.
  "ui/output:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,exporting,ui_system"
  # The import center and wizard sit on the review models, the import engine and the widget kit.
  "ui/import:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system"
  # The shell over everything.
  "ui:domain,fingerprints,sorting,data,persistence,application/project,application/timetable,application/upgrades,application/planning/cpsat,application,application/checks,application/editing,application/planning,application/planning/workspace,application/planning/rooms,application/planning/units,application/planning/exact,application/planning/engine,application/planning/readiness,application/planning/services,application/planning/process,importing,exporting,local_logging,models,ui_system,application/help,application/release,application/updates,ui/timetable,ui/lesson_cards,ui/planning,ui/help,ui/rules,ui/data,ui/updates,application/wizard,ui/wizard,ui/output,application/announcements,ui/import"
)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the repository root")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)

set(layers)
foreach(entry IN LISTS ZORVEK_LAYER_TABLE)
  string(FIND "${entry}" ":" colon)
  string(SUBSTRING "${entry}" 0 ${colon} layer)
  math(EXPR rest "${colon} + 1")
  string(SUBSTRING "${entry}" ${rest} -1 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  list(APPEND layers "${layer}")
  set("allowed_${layer}" ${allowed})
endforeach()

# The layer of a repository-relative path: the longest table entry it lies in, else empty.
function(layer_of path out_var)
  set(best "")
  string(LENGTH "${best}" best_length)
  foreach(layer IN LISTS layers)
    string(FIND "${path}" "${layer}/" position)
    string(LENGTH "${layer}" length)
    if(position EQUAL 0 AND length GREATER best_length)
      set(best "${layer}")
      set(best_length ${length})
    endif()
  endforeach()
  set(${out_var} "${best}" PARENT_SCOPE)
endfunction()

set(files)
foreach(layer IN LISTS layers)
  if(IS_DIRECTORY "${SOURCE_DIR}/${layer}")
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${layer}/*.h"
      "${SOURCE_DIR}/${layer}/*.cpp")
    list(APPEND files ${found})
  endif()
endforeach()
list(REMOVE_DUPLICATES files)
list(SORT files)

set(violations 0)
foreach(file IN LISTS files)
  layer_of("${file}" own)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^\">]+/[^\">]*[\">]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">].*$" "\\1" included "${line}")
    string(REGEX REPLACE "/.*$" "" first_folder "${included}")
    if(NOT IS_DIRECTORY "${SOURCE_DIR}/${first_folder}")
      continue()  # a third-party or system header
    endif()
    layer_of("${included}" target)
    if(target STREQUAL own OR target IN_LIST "allowed_${own}")
      continue()
    endif()
    if(target STREQUAL "")
      set(target "${first_folder}")
    endif()
    message("${file}: includes \"${included}\" of layer ${target}, which layer ${own} may not use")
    math(EXPR violations "${violations} + 1")
  endforeach()
endforeach()

# Every library target below a table entry has an entry of its own.
set(roots)
foreach(layer IN LISTS layers)
  string(REGEX REPLACE "/.*$" "" root "${layer}")
  list(APPEND roots "${root}")
endforeach()
list(REMOVE_DUPLICATES roots)
foreach(root IN LISTS roots)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${root}")
    continue()
  endif()
  file(GLOB_RECURSE lists RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${root}/CMakeLists.txt")
  foreach(list_file IN LISTS lists)
    file(STRINGS "${SOURCE_DIR}/${list_file}" adds REGEX "^[ \t]*zorvek_add_library[ \t]*\\(")
    if(NOT adds)
      continue()
    endif()
    get_filename_component(folder "${list_file}" DIRECTORY)
    if(NOT folder IN_LIST layers)
      message("${folder}: a library target without a row of its own in the layer table")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) point up the layer table or target(s) lack a row")
endif()
list(LENGTH files checked)
message("Include direction: ${checked} files checked, every include points down the layer table")
