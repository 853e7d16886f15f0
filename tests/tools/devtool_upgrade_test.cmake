# new writes an older file, upgrade brings it to the current schema printing every call and
# the one backup of the file as it was, info then opens it; a current file is left alone; a
# bad version and an existing file are refused with their Hungarian messages.

include("${CMAKE_CURRENT_LIST_DIR}/devtool_test_support.cmake")
set(project "${WORK}/Régi.zorvek")

devtool(0 created new "${project}" --schema-version 5)
expect_match("${created}" "Régi.zorvek: schema 5\n$")

devtool(0 upgraded upgrade "${project}")
expect_match("${upgraded}" "^schema 5 -> 8\n  backup: [^\n]*Régi.zorvek.pre-schema6-backup\nschema 8 -> 9\n")
expect_match("${upgraded}" "\nschema 25 -> 26\nschema 26 -> 27\n$")
file(GLOB backups "${WORK}/*-backup")
list(LENGTH backups backup_count)
if(NOT backup_count EQUAL 1)
  message(FATAL_ERROR "expected 1 backup, found ${backup_count}")
endif()

devtool(0 opened info "${project}")
expect_match("${opened}" "^schema_version: 27\n")
devtool(0 again upgrade "${project}")
expect_match("${again}" "already current\n$")

devtool(1 bad new "${WORK}/Új.zorvek" --schema-version 28)
expect_match("${bad_ERROR}" "^A sémaverzió 1 és 27 közötti egész szám lehet.\n$")
devtool(1 existing new "${project}")
expect_match("${existing_ERROR}" "^A fájl már létezik, nem írom felül: ")
if(EXISTS "${WORK}/Új.zorvek")
  message(FATAL_ERROR "a refused new file was written")
endif()
