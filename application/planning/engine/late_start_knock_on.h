#pragma once

#include "application/checks/lesson_slot_order.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <tuple>
#include <vector>

namespace zorvek {

// Whether a mandatory limit counts the students' late-beginning days among the rules.
bool has_mandatory_late_start_limit(const QList<TimetableRule>& rules);

// What the mandatory limits on late-beginning days would take back after a set of placed
// cards leaves, on the workspace's placements as they stand: a students' day that began at
// the rule's earliest lesson and would begin later without those cards, in a week that has no
// late day to spare, makes the check take a late day back whole, the lightest one. Choosing
// which lessons leave a day over its gap limit, a stretch that keeps the first lessons costs
// nothing here, where keeping the later lessons makes the next check empty a day.
class LateStartKnockOn {
 public:
  explicit LateStartKnockOn(const PlanningWorkspace& workspace);

  // The cards the late-start limits would take back once `removed` has left.
  QStringList taken_back(const QStringList& removed) const;

 private:
  struct Limit {
    int earliest = 0;
    int most_late_days = 0;
  };
  // (limit, entity, weekday): a students' day as one rule judges it.
  using DayKey = std::tuple<std::size_t, QString, int>;
  struct Day {
    std::map<int, int> starts;  // lessons by the order they start at
    QStringList card_ids;
  };

  QStringList entities_of(const TimetableRule& rule, const PlacementFact& fact) const;

  const PlanningWorkspace& workspace_;
  const LessonSlotOrder slot_order_;
  std::vector<Limit> limits_;
  std::map<DayKey, Day> days_;
  // Per card: the days it starts in, with the order it starts at.
  QHash<QString, std::vector<std::pair<DayKey, int>>> days_of_card_;
};

}  // namespace zorvek
