#pragma once

#include "domain/project_aggregate.h"
#include "persistence/sqlite/connection.h"

#include <vector>

namespace zorvek {

// Rebuilds the whole aggregate from the rows of an open project file, validating nothing
// beyond what the records need. Older layouts lack some optional tables and columns; the
// reader tests for them and fills in defaults. Strict mode (allow_legacy false) also
// requires the site_travel_times table.
//
// Raises InvalidProjectFileError for a missing project row, import mapping state,
// institution or (strict) travel-time table, in that order; std::invalid_argument for a
// damaged stored value (latest periods, rule configuration); DatabaseError from SQLite; and
// the records' own ValidationError. The caller decides how to report them.
ProjectAggregate read_all(Connection& connection, bool allow_legacy = false);

// The twelve recommended latest lessons of a schedule profile row: the JSON list of files of
// schema 26 and later, else derived from the three grade-band columns.
std::vector<int> latest_periods_by_grade(const Statement& profile_row);
// The recommended latest lesson of a class of unknown grade of a profile row.
int latest_period_unknown(const Statement& profile_row);

}  // namespace zorvek
