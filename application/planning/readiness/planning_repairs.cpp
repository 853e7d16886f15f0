/*
 * Turns the repair ids a user picked into an edited copy of the project, and splits a report's
 * actions by their selectable flag. The ids are first resolved against the report, so an unknown
 * or review-only id throws before the project is copied. The edits then run action by action on
 * the copy, and the result is validated as a whole. The project passed in is const, so an
 * exception at any step only drops the half-edited copy.
 */
#include "application/planning/readiness/planning_repairs.h"

#include "domain/errors.h"
#include "domain/sorted_texts.h"
#include "domain/time_text.h"

#include <algorithm>
#include <vector>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

const PlanningRepairAction& applicable_action(const PlanningRepairReport& report, const QString& id) {
  const auto found = std::find_if(report.actions.begin(), report.actions.end(), [&](const PlanningRepairAction& action) {
    return action.id == id && action.selectable;
  });
  if (found == report.actions.end()) {
    throw ValidationError(u"Ismeretlen vagy nem alkalmazható tervezési javítás."_s);
  }
  return *found;
}

}  // namespace

QList<PlanningRepairAction> PlanningRepairReport::applicable_actions() const {
  QList<PlanningRepairAction> applicable;
  for (const PlanningRepairAction& action : actions) {
    if (action.selectable) applicable.push_back(action);
  }
  return applicable;
}

QList<PlanningRepairAction> PlanningRepairReport::review_actions() const {
  QList<PlanningRepairAction> review;
  for (const PlanningRepairAction& action : actions) {
    if (!action.selectable) review.push_back(action);
  }
  return review;
}

ProjectAggregate apply_planning_repairs(const ProjectAggregate& project, const PlanningRepairReport& report,
                                        const QStringList& action_ids) {
  const QStringList ordered = sorted_distinct(action_ids);
  std::vector<const PlanningRepairAction*> chosen;
  // The pointers point into report.actions, so the report must stay unchanged until the edits are
  // done. A repeated id was already collapsed by sorted_distinct.
  for (const QString& id : ordered) chosen.push_back(&applicable_action(report, id));

  ProjectAggregate candidate = project;
  // Taken once, so the records touched by one call share the same update time.
  const QString stamp = utc_now();
  for (const PlanningRepairAction* action : chosen) {
    if (action->action_kind == u"downgrade_rules"_s) {
      for (const QString& rule_id : action->rule_ids) {
        TimetableRule* rule = candidate.timetable_rules.mutable_find(rule_id);
        if (!rule) throw ValidationError(u"A javítandó szabály időközben megváltozott."_s);
        rule->requirement_level = u"recommended"_s;
        rule->updated_at = stamp;
      }
    } else if (action->action_kind == u"disable_cards"_s) {
      for (const QString& card_id : action->card_ids) {
        LessonCard* card = candidate.lesson_cards.mutable_find(card_id);
        if (!card) throw ValidationError(u"A javítandó órakártya időközben megváltozott."_s);
        card->planning_enabled = false;
        card->updated_at = stamp;
      }
    } else {
      throw ValidationError(u"Nem támogatott automatikus javítás."_s);
    }
  }
  // Runs once after the last edit, so the state between two actions is not judged.
  candidate.validate();
  return candidate;
}

}  // namespace zorvek
