#pragma once

#include "importing/import_diagnostics.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>
#include <vector>

namespace zorvek::aggregation {

// One desired assignment keyed by the project's ids and the class's schedule profile, with
// the workbook cells it came from. Build it through resolved_teaching_assignment.
struct ResolvedTeachingAssignment {
  QStringList source_cell_ids{};  // sorted, distinct, not empty
  QString teacher_id{};
  QString subject_id{};
  QString class_id{};
  std::optional<QString> group_id{};
  QString schedule_profile_id{};
  QString week_mode{};
  qint64 weekly_half_units = 0;
  qint64 source_item_count = 1;  // never below the number of source cells

  using Key = std::tuple<QString, QString, QString, QString, QString, QString>;
  using BaseKey = std::tuple<QString, QString, QString, QString>;
  // (teacher, subject, class, group or empty, schedule profile, week mode)
  Key key() const;
  // (teacher, subject, class, group or empty)
  BaseKey base_key() const;
  friend bool operator==(const ResolvedTeachingAssignment&, const ResolvedTeachingAssignment&) = default;
};

// The record with its cell ids sorted and without repeats. An empty cell list, an amount not
// above 0, a count below the number of cells or an empty id or week mode is a programming
// fault (std::logic_error).
ResolvedTeachingAssignment resolved_teaching_assignment(ResolvedTeachingAssignment fields);

struct TeachingAssignmentAggregationResult {
  std::vector<ResolvedTeachingAssignment> assignments{};  // by key
  std::vector<ImportDiagnostic> diagnostics{};            // sorted
  bool blocked() const;
};

inline constexpr qint64 DEFAULT_MAX_WEEKLY_HALF_UNITS = 80;

// Merges the records of one key into one assignment, summing the weekly amounts; a lesson of
// a shared group that the class-column export repeats in each source class's column of one
// row counts once. A cell claimed by two records, one assignment seen with two schedule
// profiles or week modes, and a sum above the bound are refused as diagnostics and drop
// their keys. A bound below 1 is a programming fault.
TeachingAssignmentAggregationResult aggregate_teaching_assignments(
    const std::vector<ResolvedTeachingAssignment>& assignments, qint64 max_weekly_half_units = DEFAULT_MAX_WEEKLY_HALF_UNITS);

// The sheet-and-row part of a cell id ("S1!D12" gives "S1!12"); nothing for another form.
std::optional<QString> source_row_of_cell(const QString& source_cell_id);

}  // namespace zorvek::aggregation
