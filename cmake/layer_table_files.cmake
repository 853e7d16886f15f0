# What the checks that read the layer table have in common, included at their start. They run
#   cmake -DSOURCE_DIR=<repository root> -DLAYER_TABLE=<table file> -P <check>
# and this refuses either argument when it is missing, then sets
#   ZORVEK_LAYER_ROWS   the table's rows "folder:allowed,folders", comments left out;
#   ZORVEK_LAYER_FILES  the headers and sources below the rows' folders, relative to
#                       SOURCE_DIR, each once and sorted.

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the repository root")
endif()
get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT LAYER_TABLE OR NOT EXISTS "${LAYER_TABLE}")
  message(FATAL_ERROR "LAYER_TABLE must name the layer table that the configure step wrote")
endif()
file(STRINGS "${LAYER_TABLE}" ZORVEK_LAYER_ROWS REGEX "^[^#].*:")

set(ZORVEK_LAYER_FILES)
foreach(row IN LISTS ZORVEK_LAYER_ROWS)
  string(REGEX REPLACE ":.*$" "" folder "${row}")
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h"
      "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND ZORVEK_LAYER_FILES ${found})
  endif()
endforeach()
list(REMOVE_DUPLICATES ZORVEK_LAYER_FILES)
list(SORT ZORVEK_LAYER_FILES)

# The paths that the repository-relative `file` includes with a folder in them, as written
# between the quotes or angle brackets of `#include "folder/…"` or `#include <folder/…>`.
function(zorvek_included_paths file out_var)
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^\">]+/[^\">]*[\">]")
  set(paths)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^\">]+)[\">].*$" "\\1" included "${line}")
    list(APPEND paths "${included}")
  endforeach()
  set(${out_var} ${paths} PARENT_SCOPE)
endfunction()
