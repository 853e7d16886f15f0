# Fails when the includes of the libraries' files go round in a circle. A .cpp file and the
# header of the same name are one node, since they are one unit to a reader: a header that
# includes a second one whose .cpp includes the first is a cycle although no header reaches
# itself.
#   cmake -DSOURCE_DIR=<repository root> -DLAYER_TABLE=<table file> -P check_include_cycles.cmake
#
# The files read are those of the library folders of the layer table (the rows that the
# configure step writes from the link lines), so that a new library is held to it at once.
# Every `#include "folder/…"` or `#include <folder/…>` naming a file of SOURCE_DIR is an edge.
# The nodes that can reach no cycle and that no cycle reaches are taken away first, those
# without an edge out, then those without an edge in, until none is left to take; among what
# stays, each cycle is named once with all its file pairs.

cmake_minimum_required(VERSION 3.25)

include("${CMAKE_CURRENT_LIST_DIR}/../../cmake/layer_table_files.cmake")

# The node of a file: its path without the extension.
set(nodes)
foreach(file IN LISTS ZORVEK_LAYER_FILES)
  string(REGEX REPLACE "\\.(h|cpp)$" "" node "${file}")
  list(APPEND nodes "${node}")
  set("known_${node}" TRUE)
endforeach()
list(REMOVE_DUPLICATES nodes)

foreach(file IN LISTS ZORVEK_LAYER_FILES)
  string(REGEX REPLACE "\\.(h|cpp)$" "" node "${file}")
  zorvek_included_paths("${file}" included_paths)
  foreach(included IN LISTS included_paths)
    string(REGEX REPLACE "\\.(h|cpp)$" "" target "${included}")
    if(target STREQUAL node OR NOT DEFINED "known_${target}")
      continue()  # its own header, or a file outside the libraries (third-party, generated)
    endif()
    list(APPEND "out_${node}" "${target}")
    list(APPEND "in_${target}" "${node}")
  endforeach()
endforeach()

# Takes away, round after round, every node whose edges of the given direction all lead to
# nodes taken away already.
function(prune direction)
  set(remaining ${left})
  set(changed TRUE)
  while(changed)
    set(changed FALSE)
    set(kept)
    foreach(node IN LISTS remaining)
      set(live FALSE)
      foreach(next IN LISTS "${direction}_${node}")
        if(NOT DEFINED "gone_${next}")
          set(live TRUE)
          break()
        endif()
      endforeach()
      if(live)
        list(APPEND kept "${node}")
      else()
        set("gone_${node}" TRUE PARENT_SCOPE)
        set("gone_${node}" TRUE)
        set(changed TRUE)
      endif()
    endforeach()
    set(remaining ${kept})
  endwhile()
  set(left ${remaining} PARENT_SCOPE)
endfunction()

set(left ${nodes})
prune(out)
prune(in)

# The nodes that `start` reaches along edges of the direction, among those left, itself first.
function(reach start direction out_var)
  set(seen "${start}")
  set(queue "${start}")
  while(queue)
    list(POP_FRONT queue node)
    foreach(next IN LISTS "${direction}_${node}")
      if(NOT DEFINED "gone_${next}" AND NOT next IN_LIST seen)
        list(APPEND seen "${next}")
        list(APPEND queue "${next}")
      endif()
    endforeach()
  endwhile()
  set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Each cycle once: the nodes that both reach the first one left and are reached from it.
set(cycles 0)
while(left)
  list(GET left 0 first)
  reach("${first}" out forward)
  reach("${first}" in backward)
  set(cycle)
  foreach(node IN LISTS forward)
    if(node IN_LIST backward)
      list(APPEND cycle "${node}")
    endif()
  endforeach()
  list(REMOVE_ITEM left ${cycle})
  list(LENGTH cycle size)
  if(size GREATER 1)
    list(SORT cycle)
    list(JOIN cycle " <-> " cycle_text)
    message("include cycle of ${size} file pairs: ${cycle_text}")
    math(EXPR cycles "${cycles} + 1")
  endif()
endwhile()

if(cycles GREATER 0)
  message(FATAL_ERROR "${cycles} include cycle(s) between file pairs")
endif()
list(LENGTH nodes checked)
message("Include cycles: ${checked} file pairs checked, none in a cycle")
