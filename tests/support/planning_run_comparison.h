#pragma once

#include "application/planning/services/feasibility_result.h"

#include <QStringList>

#include <algorithm>

namespace zorvek::testing {

// Where the plan puts every card: card, day, slot and teaching period, by card. New
// placements get fresh ids and stamps on every run, so two runs that plan alike differ there
// and nowhere else.
inline QStringList planned_positions(const BatchPlacementPlan& plan) {
  QStringList positions;
  for (const Placement& placement : plan.after_placements) {
    positions.push_back(QStringList{placement.lesson_card_id, placement.teaching_day_id, placement.bell_period_id,
                                    placement.teaching_period_id.value_or(QString()),
                                    QString::number(placement.stack_order)}
                            .join(u'/'));
  }
  std::sort(positions.begin(), positions.end());
  return positions;
}

// The findings of a plan without the placement ids they name.
inline QStringList finding_types(const BatchPlacementPlan& plan) {
  QStringList types;
  for (const CheckIssue& issue : plan.issues) {
    types.push_back(issue.check_type + u':' + issue.severity + u':' + issue.lesson_card_ids.join(u','));
  }
  std::sort(types.begin(), types.end());
  return types;
}

// The cards a plan leaves out, with the reason code of each, in plan order.
inline QStringList skipped_cards(const BatchPlacementPlan& plan) {
  QStringList skipped;
  for (const BatchPlacementSkip& skip : plan.skipped) skipped.push_back(skip.lesson_id + u':' + skip.reason_code);
  return skipped;
}

}  // namespace zorvek::testing
