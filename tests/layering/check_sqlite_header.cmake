# Fails when sqlite3.h is included anywhere in the program's code but a .cpp file of
# persistence: its headers forward-declare the handle types, so SQLite stays that layer's
# implementation detail (and is linked privately).
#   cmake -DSOURCE_DIR=<repository root> -P check_sqlite_header.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
  message(FATAL_ERROR "SOURCE_DIR must name the repository root")
endif()

set(code_folders domain data persistence importing exporting application local_logging editing_session ui ui_system)
set(files)
foreach(folder IN LISTS code_folders)
  if(IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND files ${found})
  endif()
endforeach()
list(APPEND files main.cpp)

set(violations 0)
foreach(file IN LISTS files)
  if(NOT EXISTS "${SOURCE_DIR}/${file}")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]sqlite3\\.h[>\"]")
  if(lines AND NOT file MATCHES "^persistence/.*\\.cpp$")
    message(SEND_ERROR "${file} includes sqlite3.h; only persistence's .cpp files may")
    math(EXPR violations "${violations} + 1")
  endif()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "${violations} file(s) include sqlite3.h outside persistence's sources")
endif()
