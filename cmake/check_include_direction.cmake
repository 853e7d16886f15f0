# Fails when a header or source includes a folder above its own layer, or when a library
# folder has no row of its own in the layer table.
#   cmake -DSOURCE_DIR=<repository root> -DLAYER_TABLE=<table file> -P check_include_direction.cmake
#
# The table is written at configure time from the libraries' link lines
# (zorvek_write_layer_table in ZorvekLayerTable.cmake): one row "folder:allowed,folders" per
# library target, where the allowed folders are those of the libraries it links and of what
# they expose. Every line `#include "folder/…"` or `#include <folder/…>` whose first folder
# exists in SOURCE_DIR is checked. A file belongs to the layer of the longest row that its path
# starts with; so does an included path. Includes within the same layer are always allowed. A
# folder below a row whose CMakeLists.txt declares a library but has no row of its own is
# refused (the build never adds it), since its files would silently count as its parent's.
# Folders without a row (tools, bench, tests, the program's entry) may include anything and are
# not read.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/layer_table_files.cmake")

set(layers)
foreach(entry IN LISTS ZORVEK_LAYER_ROWS)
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

set(violations 0)
foreach(file IN LISTS ZORVEK_LAYER_FILES)
  layer_of("${file}" own)
  zorvek_included_paths("${file}" included_paths)
  foreach(included IN LISTS included_paths)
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
    file(STRINGS "${SOURCE_DIR}/${list_file}" adds REGEX "^[ \t]*(zorvek_)?add_library[ \t]*\\(")
    if(NOT adds)
      continue()
    endif()
    get_filename_component(folder "${list_file}" DIRECTORY)
    if(NOT folder IN_LIST layers)
      message("${folder}: a library folder without a row of its own in the layer table (the build does not add it)")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "${violations} include(s) point up the layer table or library folder(s) lack a row")
endif()
list(LENGTH ZORVEK_LAYER_FILES checked)
message("Include direction: ${checked} files checked, every include points down the layer table")
