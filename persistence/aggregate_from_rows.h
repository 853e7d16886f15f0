#pragma once

#include "domain/project_aggregate.h"
#include "persistence/sqlite/connection.h"

#include <optional>
#include <vector>

namespace zorvek {

// Rebuilds the whole aggregate from the rows of an open project file. Every query names its
// columns; older layouts lack some optional tables and columns, which the reader tests for
// and fills in with defaults. Strict mode (allow_legacy false) also requires the
// site_travel_times table.
//
// Every stored value must be what its column holds in this program's files: a text of valid
// UTF-8 without NUL characters, a whole number of the record's range stored as an integer, a
// flag of 0 or 1, a choice among its values, a time stamp in ISO form (or empty, for a record
// never stamped), a binary secret as a blob; the tables of one row per project hold no second
// row. Anything else raises InvalidProjectFileError "A projektfájl sérült vagy nem ZORVEK
// Ridevuz formátumú." with the table, column and problem in its cause.
//
// Raises InvalidProjectFileError for a missing project row, import mapping state,
// institution or (strict) travel-time table, in that order; DatabaseError from SQLite; and
// the records' own ValidationError. The caller decides how to report them.
ProjectAggregate read_all(Connection& connection, bool allow_legacy = false);

// The twelve recommended latest lessons of a schedule profile row: the JSON list of files of
// schema 26 and later, else derived from the three grade-band columns. Nothing when the
// stored list is damaged (not a JSON list of exactly twelve whole numbers from 1 to 24).
std::optional<std::vector<int>> latest_periods_by_grade(const Statement& profile_row);
// The recommended latest lesson of a class of unknown grade of a profile row; nothing when
// the stored value is not a whole number from 1 to 24.
std::optional<int> latest_period_unknown(const Statement& profile_row);

}  // namespace zorvek
