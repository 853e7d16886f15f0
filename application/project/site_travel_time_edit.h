#pragma once

#include "domain/project_aggregate.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

class ProjectService;

// One edit of the travel-time matrix: every travel-time record before and after it, in
// ascending order of record id, and the undo command's text.
struct SiteTravelEditPlan {
  std::vector<SiteTravelTime> before;
  std::vector<SiteTravelTime> after;
  QString title;

  // Records compare field by field, their change times included.
  bool changed() const { return before != after; }
  bool operator==(const SiteTravelEditPlan&) const = default;
};

// Turns edits of the directed travel times between sites into plans computed and validated
// on a copy of the project, and applies a plan's whole set of records at once when the
// project still holds the set the plan started from. Every failure is a ValidationError and
// leaves the project, its revision and its dirty flag as they were.
class SiteTravelTimeEditService {
 public:
  explicit SiteTravelTimeEditService(ProjectService& projects);

  // Sets (or, with no minutes, clears) the trip from one site to another, and the trip back
  // as well when copy_reverse is set.
  SiteTravelEditPlan plan_set(const QString& from_site_id, const QString& to_site_id,
                              std::optional<int> travel_minutes, bool copy_reverse = false) const;
  // Gives every trip without a way back the same minutes for the way back.
  SiteTravelEditPlan plan_fill_missing_reverse() const;
  // Replaces the project's travel times by `replacement` when they still equal `expected`.
  void apply_snapshot(const std::vector<SiteTravelTime>& expected,
                      const std::vector<SiteTravelTime>& replacement);

  // The records in ascending order of their ids, and keyed by their direction.
  static std::vector<SiteTravelTime> snapshot(const ProjectAggregate& project);
  static std::map<std::pair<QString, QString>, SiteTravelTime> by_pair(const ProjectAggregate& project);

  ProjectService& projects;
};

}  // namespace zorvek
