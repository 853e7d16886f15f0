#pragma once

#include "application/checks/lesson_slot_order.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QHash>
#include <QString>

#include <map>
#include <utility>

namespace zorvek {

// What taking one placed card back costs on the workspace's placements as they stand: the
// card itself; for each of its teachers whose day would fall under her mandatory daily
// minimum without emptying, the lessons she has left that day, since the check takes those
// back too, each with one for every class day it would open a hole in (a lesson shared by a
// whole grade leaves a hole in every class it joins, and each hole is trimmed again); and
// one for each day of its classes, other than the one being judged, in which
// it sits between lessons and would leave a hole that the check trims again. A check that
// chooses between removals weighs them by this so that one removal does not set off the next.
class RemovalKnockOn {
 public:
  explicit RemovalKnockOn(const PlanningWorkspace& workspace);

  int cost(const QString& card_id, const QString& judged_class_id = {}) const;

 private:
  int minimum_of(const QString& teacher_id) const;
  bool opens_hole(const QString& class_id, int weekday, const std::vector<int>& orders) const;
  // The class days, other than the judged class's, in which the card would leave a hole.
  int holes_opened(const PlacementFact& fact, const QString& judged_class_id) const;

  const PlanningWorkspace& workspace_;
  const LessonSlotOrder slot_order_;
  QHash<QString, int> minimum_by_teacher_;
  int minimum_for_all_ = 0;
  QHash<std::pair<QString, int>, int> units_by_teacher_day_;
  QHash<std::pair<QString, int>, QStringList> cards_by_teacher_day_;
  // How many cards of the class cover each lesson number of a weekday.
  std::map<std::pair<QString, int>, std::map<int, int>> cover_by_class_day_;
  QHash<QString, const PlacementFact*> fact_by_card_;
};

}  // namespace zorvek
