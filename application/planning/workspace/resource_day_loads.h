#pragma once

#include "application/project/project_change_listeners.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <map>
#include <tuple>
#include <utility>
#include <vector>

namespace zorvek {

// How many placed cards each teacher, class and group holds on each weekday, and how many
// cards start in each (teaching day, bell period) cell, over every placement of every
// profile. The linked-unit ranking asks it once per unit; keeping it in step with the moves
// spares a count over the whole timetable each time. A group card counts for its group and
// for the classes of the group as well as its own.
class ResourceDayLoads {
 public:
  // ("teacher" / "class" / "group", id, weekday key).
  using Key = std::tuple<QString, QString, int>;

  // Every placement of the project counted anew.
  static ResourceDayLoads counted(const ProjectAggregate& project);

  // The changed placements taken out at their old place and counted at their new one. The
  // cards, days and groups must be those of the counted project.
  void apply(const ProjectAggregate& project, const std::vector<PlacementDiff>& changes);

  int resource_load(const Key& key) const;
  int cell_load(const QString& teaching_day_id, const QString& bell_period_id) const;

  // The teacher, class and group keys of the card on the weekday.
  static std::vector<Key> card_keys(const ProjectAggregate& project, const LessonCard& card, int weekday);

  // Equal counts; what was only kept to count faster does not matter.
  bool operator==(const ResourceDayLoads& other) const {
    return resources_ == other.resources_ && cells_ == other.cells_;
  }

 private:
  using Resource = std::pair<QString, QString>;
  void account(const ProjectAggregate& project, const QString& card_id, const Placement& placement, int sign);
  const std::vector<Resource>& resources_of(const ProjectAggregate& project, const LessonCard& card);

  std::map<Key, int> resources_;
  QHash<std::pair<QString, QString>, int> cells_;
  // Which resources each card counts for; a workspace's cards never change under it.
  QHash<QString, std::vector<Resource>> card_resources_;
};

}  // namespace zorvek
