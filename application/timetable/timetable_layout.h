#pragma once

#include "domain/project_aggregate.h"

#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace zorvek {

// One row of a profile's timetable grid: a bell period, or a break row inserted where the
// stored timetable rows of two consecutive lessons leave a gap.
struct TimetableRow {
  int index = 0;
  std::optional<QString> period_id{};  // null for an inserted break row
  QString slot_type{};                 // "lesson", "break" or "lunch"
  QString label{};
  QString start_time{};
  QString end_time{};
  std::optional<int> lesson_number{};
  bool synthetic = false;  // true only for an inserted break row

  bool operator==(const TimetableRow&) const = default;

  // Only lesson rows with a bell period hold placements.
  bool accepts_lessons() const { return slot_type == u"lesson" && period_id.has_value(); }
};

// The profile's grid rows with inserted break rows, indexed 0, 1, 2, … without holes. Row
// indices count the rows that take no lessons too, so that placement, undo and the checks
// translate between rows and periods alike. Null when a clock text of the profile's periods
// cannot be read, so the rows cannot be ordered.
std::optional<std::vector<TimetableRow>> profile_timetable_rows(const ProjectAggregate& project,
                                                                const QString& profile_id);

// The index of the row that shows the period, or null (also when the rows cannot be ordered).
std::optional<int> timetable_row_for_period(const ProjectAggregate& project,
                                            const QString& profile_id,
                                            const QString& period_id);

// The bell period of a row that accepts lessons, or null (an inserted row, a break or lunch
// row, an index outside the rows, rows that cannot be ordered).
std::optional<BellPeriod> timetable_period_for_row(const ProjectAggregate& project,
                                                   const QString& profile_id, int row_index);

struct ImmediateFollow {
  QString first_end_time{};
  QString follower_profile_id{};
  QString follower_start_time{};
  // Null: any breaks may lie between the two lessons. Otherwise every break or lunch slot
  // between them must be one of these.
  std::optional<QSet<QString>> allowed_break_ids{};
};

// Whether the follower starts at the very next lesson start of its own profile after the
// first lesson ends. Clock times, not rows, are compared, since the rows of different
// profiles are not comparable; an unreadable clock text, of the query or of the follower's
// profile, gives false.
bool lesson_start_immediately_follows(const ProjectAggregate& project, const ImmediateFollow& query);

}  // namespace zorvek
