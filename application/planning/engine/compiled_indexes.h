#pragma once

#include "application/checks/placement_fact.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>

#include <vector>

namespace zorvek {

// The clock segments of the week: the bell times of every profile cut each teaching weekday
// into elementary pieces, numbered per weekday and then per A/B week.
class WeekSegments {
 public:
  explicit WeekSegments(const ProjectAggregate& project);

  int day_count() const { return static_cast<int>(weekdays_.size()); }
  int day_of(const PlacementFact& fact) const { return fact.weekday ? weekdays_.value(*fact.weekday, 0) : 0; }
  bool fits() const;
  // Empty when the fact has no day, no slot or a span that does not fit.
  SlotMask mask_of(const PlacementFact& fact) const;

 private:
  std::vector<int> bounds_;
  QHash<int, int> weekdays_;  // weekday key → index
};

// Dense numbers of the teachers, rooms, classes and groups, in the order they are first met.
class ResourceIndex {
 public:
  // The teachers, rooms, classes (a group card's classes too) and group the fact ties up.
  std::vector<int> of(const ProjectAggregate& project, const PlacementFact& fact);
  int count() const { return static_cast<int>(ids_.size()); }

 private:
  int index(const QString& key);
  QHash<QString, int> ids_;
};

// Dense numbers of the (class, subject) pairs of the cards, in the order they are first met.
class SpreadIndex {
 public:
  std::vector<int> of(const ProjectAggregate& project, const PlacementFact& fact);
  int count() const { return static_cast<int>(ids_.size()); }

 private:
  QHash<QString, int> ids_;
};

}  // namespace zorvek
