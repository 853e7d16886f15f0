#include "application/planning/engine/first_plan_check.h"

#include "application/checks/check_type_labels.h"
#include "application/checks/compound_planning_graph.h"
#include "application/checks/lesson_slot_order.h"
#include "application/checks/rule_scope.h"
#include "application/planning/engine/class_gap_closing.h"
#include "application/planning/engine/class_gap_window.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/ejection_take_backs.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/late_start_knock_on.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/removal_knock_on.h"
#include "application/planning/engine/stage_texts.h"
#include "domain/sorted_texts.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zorvek {

void FirstPlanCheck::check_first_plan(const QStringList& frontier_ids, ConstructionState& state,
                                      DeferredByProfile& deferred_by_profile) {
  if (state.assignments.empty() || (options_.is_cancelled && options_.is_cancelled())) return;
  planner_.report(static_cast<int>(state.assignments.size()), state.total, stage_texts::FIRST_PLAN_CHECK_STAGE);
  const ProjectAggregate& project = session_.project();
  const QHash<QString, const CompoundPlanningComponent*> component_of =
      components_by_card(principles_.compound_graph());
  // The class whose students' day a gap finding judges: its partition, or the partition's class.
  const auto judged_class_of = [&](const CheckIssue& issue) {
    return partition_class_id(project, issue.affected_ids.value(0));
  };
  const LessonSlotOrder slot_order(project, false);
  // A teacher's gaps count the active lesson slots, as the rule's check counts them.
  const LessonSlotOrder teacher_slot_order(project, true);
  // Cards once put back in another place or placed from the waiting ones: named again, they
  // leave and wait no more, so that the repetitions end.
  QSet<QString> moved_once;
  const std::size_t repetitions = state.assignments.size() + 1;
  for (std::size_t repetition = 0; repetition < repetitions; ++repetition) {
    const PlacementPreview preview = planner_.evaluate_whole_plan();
    const QHash<QString, QString> card_of_placement = cards_by_placement(session_.project());
    QSet<QString> assigned;
    for (const PlannedAssignment& assignment : state.assignments) assigned.insert(assignment.lesson_id);
    QSet<QString> invalid;
    QSet<QString> whole_plan_named;
    QSet<QString> otherwise_named;
    const RemovalKnockOn knock_on(session_);
    const LateStartKnockOn late_starts(session_);
    for (const CheckIssue& issue : preview.errors) {
      QStringList cards;
      const bool class_gaps = issue.check_type == CLASS_GAP_CHECK_TYPE;
      // A day over its gap limit, a students' or a teacher's, loses only the lessons beyond a
      // lawful stretch: the teacher's whole day taken back would open holes in every class she
      // taught that day, and each hole would be trimmed again.
      if (class_gaps || issue.check_type == TEACHER_DAILY_GAP_CHECK_TYPE) {
        // A card leaves with its linked unit, so the unit's knock-on is the card's.
        const QString judged_class = class_gaps ? judged_class_of(issue) : QString();
        const RemovalCost removal_cost = [&](const QString& id) {
          const CompoundPlanningComponent* component = component_of.value(id);
          if (!component) return knock_on.cost(id, judged_class);
          int total = 0;
          for (const QString& member : component->card_ids) total += knock_on.cost(member, judged_class);
          return total;
        };
        // A stretch that keeps the later lessons makes a late start, which the next repetition
        // would take back as a whole day; weighed with what this repetition takes back already
        // (the other partitions of the class may lose its other early lessons).
        const QStringList leaving_already(invalid.begin(), invalid.end());
        // Each linked unit once: its card's cost is the whole unit's.
        const auto cost_of = [&](const QStringList& ids) {
          QSet<const void*> counted;
          int total = 0;
          for (const QString& id : ids) {
            const CompoundPlanningComponent* component = component_of.value(id);
            if (component) {
              if (counted.contains(component)) continue;
              counted.insert(component);
            }
            total += removal_cost(id);
          }
          return total;
        };
        const int late_already = cost_of(late_starts.taken_back(leaving_already));
        const LeavingCost leaving_cost = [&](const QStringList& leaving) {
          QStringList units = leaving_already;
          for (const QString& id : leaving) {
            const CompoundPlanningComponent* component = component_of.value(id);
            if (component) units += component->card_ids;
            else units.push_back(id);
          }
          return cost_of(late_starts.taken_back(units)) - late_already;
        };
        cards = cards_outside_gap_window(session_.project(), class_gaps ? slot_order : teacher_slot_order, issue,
                                         assigned, removal_cost, leaving_cost);
      } else {
        cards = cards_named_in_error(issue, card_of_placement);
        // A week over a days limit loses its lightest days, not every day it counts.
        if (counts_days_over_limit(issue.check_type)) {
          const QStringList days = surplus_day_take_backs(issue, cards, session_.project().placements,
                                                          [&](const QString& id) { return assigned.contains(id); });
          if (!days.isEmpty()) cards = days;
        }
      }
      QSet<QString>& named = is_whole_plan_rule_type(issue.check_type) ? whole_plan_named : otherwise_named;
      for (const QString& id : cards) {
        if (!assigned.contains(id)) continue;
        if (const CompoundPlanningComponent* component = component_of.value(id)) {
          for (const QString& member : component->card_ids) {
            invalid.insert(member);
            named.insert(member);
          }
        } else {
          invalid.insert(id);
          named.insert(id);
        }
      }
    }
    QStringList rejected;
    for (const QString& id : invalid) {
      if (assigned.contains(id)) rejected.push_back(id);
    }
    if (rejected.isEmpty()) break;
    rejected = sorted_distinct(rejected);
    // A card named only for a rule of the whole plan may find a place that keeps the rule.
    QSet<QString> mendable = whole_plan_named;
    mendable.subtract(otherwise_named);
    mendable.subtract(moved_once);
    // The cards of the run still off the grid may take a place that the take-backs free.
    QSet<QString> waiting;
    for (const QString& id : frontier_ids) {
      if (!assigned.contains(id) && !moved_once.contains(id)) waiting.insert(id);
    }
    const std::optional<QSet<QString>> kept =
        ClassGapClosing(planner_).mend_take_backs(frontier_ids, rejected, mendable, waiting, state.assignments);
    if (kept) moved_once.unite(*kept);
    bool removed_any = kept && !kept->isEmpty();
    for (const QString& id : kept.value_or(QSet<QString>{})) {
      if (assigned.contains(id)) continue;
      state.completed.insert(id);
      deferred_by_profile.remove(id);
      std::erase_if(state.deferrals, [&](const PlanningDeferral& deferral) { return deferral.lesson_id == id; });
    }
    for (const QString& id : rejected) {
      if (kept && kept->contains(id)) continue;
      const auto found = std::find_if(state.assignments.begin(), state.assignments.end(),
                                      [&](const PlannedAssignment& entry) { return entry.lesson_id == id; });
      // After a mending the cards it did not keep are off the grid already.
      if (!kept && !planner_.remove_assignment(*found)) continue;
      const QString profile = found->profile_id;
      state.assignments.erase(found);
      state.completed.remove(id);
      deferred_by_profile.add(profile, id);
      removed_any = true;
    }
    if (!removed_any) break;
  }
}

}  // namespace zorvek
