#pragma once

#include <QString>

namespace zorvek {

// Read-only facts and counts of a project, read from a file of any supported schema or made
// from the open project; the start center, the recent list and the project details show it.
// The counts include inactive records.
struct ProjectSummary {
  QString project_id{};
  QString display_name{};
  QString institution_name{};
  QString school_year{};
  QString workflow_state{};
  QString updated_at{};
  int placed_lessons = 0;
  int unplaced_lessons = 0;  // cards without a placement that take part in planning
  int teachers = 0;
  int classes = 0;
  int groups = 0;
  int subjects = 0;
  int rooms = 0;
  int schema_version = 0;
  bool migration_required = false;  // the file's schema is older than the current one

  bool operator==(const ProjectSummary&) const = default;
};

}  // namespace zorvek
