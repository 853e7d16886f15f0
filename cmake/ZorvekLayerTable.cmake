# The layer table, written from the libraries' own link lines, so that a dependency is declared
# once: in the target_link_libraries (or zorvek_add_library LINKS / PRIVATE_LINKS) of the
# library that has it. check_include_direction.cmake reads the table and refuses every include
# that the links do not allow.
include_guard(GLOBAL)

# The zorvek_* library targets of `directory` and the directories below it, appended to the
# global property ZORVEK_LAYER_LIBRARIES.
function(_zorvek_collect_libraries directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^zorvek_" AND type MATCHES "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$")
      set_property(GLOBAL APPEND PROPERTY ZORVEK_LAYER_LIBRARIES ${target})
    endif()
  endforeach()
  get_property(below DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS below)
    _zorvek_collect_libraries("${subdirectory}")
  endforeach()
endfunction()

# The zorvek libraries among a link list. `LINK_ONLY` entries (the private links that a static
# library passes on to the linker only) are left out unless `with_link_only` is set.
function(_zorvek_layer_links out_var links with_link_only)
  get_property(libraries GLOBAL PROPERTY ZORVEK_LAYER_LIBRARIES)
  set(found)
  foreach(link IN LISTS links)
    if(link MATCHES "^\\$<LINK_ONLY:(.+)>$")
      if(NOT with_link_only)
        continue()
      endif()
      set(link "${CMAKE_MATCH_1}")
    endif()
    if(link IN_LIST libraries)
      list(APPEND found ${link})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# What a library's headers hand on to its users: its public links and, through them, theirs.
function(_zorvek_exposed_libraries out_var target)
  get_property(known GLOBAL PROPERTY ZORVEK_EXPOSED_${target} SET)
  if(NOT known)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    _zorvek_reachable_libraries(exposed "${interface}" FALSE)
    list(REMOVE_DUPLICATES exposed)
    set_property(GLOBAL PROPERTY ZORVEK_EXPOSED_${target} "${exposed}")
  endif()
  get_property(exposed GLOBAL PROPERTY ZORVEK_EXPOSED_${target})
  set(${out_var} ${exposed} PARENT_SCOPE)
endfunction()

# The zorvek libraries among a link list (as _zorvek_layer_links takes it) and whatever each
# of them exposes.
function(_zorvek_reachable_libraries out_var links with_link_only)
  _zorvek_layer_links(direct "${links}" ${with_link_only})
  set(reachable ${direct})
  foreach(link IN LISTS direct)
    _zorvek_exposed_libraries(exposed ${link})
    list(APPEND reachable ${exposed})
  endforeach()
  set(${out_var} ${reachable} PARENT_SCOPE)
endfunction()

# zorvek_write_layer_table(<file> <folders>...)
# Writes one row per zorvek library target below the given top-level folders: its folder, a
# colon and the comma-separated folders of the libraries it may include: the ones it links
# itself, publicly or privately, and whatever those expose publicly. Rows are in folder order.
# Two library targets in one folder are refused, since a file must belong to one row.
function(zorvek_write_layer_table file)
  set_property(GLOBAL PROPERTY ZORVEK_LAYER_LIBRARIES)
  foreach(folder IN LISTS ARGN)
    if(IS_DIRECTORY "${PROJECT_SOURCE_DIR}/${folder}")
      _zorvek_collect_libraries("${PROJECT_SOURCE_DIR}/${folder}")
    endif()
  endforeach()
  get_property(libraries GLOBAL PROPERTY ZORVEK_LAYER_LIBRARIES)

  set(folders)
  foreach(target IN LISTS libraries)
    get_target_property(directory ${target} SOURCE_DIR)
    file(RELATIVE_PATH folder "${PROJECT_SOURCE_DIR}" "${directory}")
    if(DEFINED "_zorvek_library_in_${folder}")
      message(FATAL_ERROR "${folder} declares two libraries, ${_zorvek_library_in_${folder}} and ${target}; "
        "the layer table needs one library per folder")
    endif()
    set("_zorvek_library_in_${folder}" ${target})
    set("_zorvek_folder_of_${target}" "${folder}")
    list(APPEND folders "${folder}")
  endforeach()
  list(SORT folders)

  set(rows "# Generated from the libraries' link lines by zorvek_write_layer_table; do not edit.\n")
  foreach(folder IN LISTS folders)
    set(target ${_zorvek_library_in_${folder}})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    _zorvek_reachable_libraries(allowed "${links}" TRUE)
    set(allowed_folders)
    foreach(link IN LISTS allowed)
      list(APPEND allowed_folders "${_zorvek_folder_of_${link}}")
    endforeach()
    list(REMOVE_DUPLICATES allowed_folders)
    list(REMOVE_ITEM allowed_folders "${folder}")
    list(SORT allowed_folders)
    list(JOIN allowed_folders "," allowed_text)
    string(APPEND rows "${folder}:${allowed_text}\n")
  endforeach()
  file(CONFIGURE OUTPUT "${file}" CONTENT "${rows}" @ONLY)
endfunction()
