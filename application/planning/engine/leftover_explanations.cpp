/*
 * Gives unplaced cards a deferral with a reason code and texts, appended to the run's shared
 * state. The first pass walks the deferred cards profile by profile and takes the first
 * explanation that applies; the second runs only after a timeout or an exhausted search and
 * catches requested cards the first did not reach. Both share one set of explained ids, so the
 * specific reasons must come first and the general one fills the rest.
 */
#include "application/planning/engine/leftover_explanations.h"

#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/group_policy_deferrals.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/no_target_explanations.h"
#include "application/timetable/card_profile_lookup.h"

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

PlanningDeferral search_limit_deferral(const QString& lesson_id, const QString& profile_id, const QString& reason,
                                       const QString& title) {
  return {.lesson_id = lesson_id,
          .profile_id = profile_id,
          .reason_code = u"search_limit"_s,
          .reason = reason,
          .title = title};
}

}  // namespace

// Every card left over is explained: a deferred card by its group's policy, the search limit
// or why no target took it; after a timeout, every requested card neither placed nor deferred
// by the time that ran out.
void LeftoverExplanations::explain_leftovers(ConstructionRunContext& context) {
  ConstructionState& state = context.state;
  const bool limited = planner_.timed_out || planner_.state_exhausted;
  // Seeded with the deferrals already in the state, so a card explained earlier in the run keeps
  // that reason and gets no second one.
  QSet<QString> deferred_ids;
  for (const PlanningDeferral& deferral : state.deferrals) deferred_ids.insert(deferral.lesson_id);
  for (const QString& profile : context.deferred_by_profile.profiles()) {
    for (const QString& id : context.deferred_by_profile.cards(profile)) {
      if (deferred_ids.contains(id)) continue;
      std::optional<PlanningDeferral> deferral = GroupPolicyDeferrals(planner_).group_policy_deferral(id, profile);
      // Under a limit the search may have stopped before trying the card, so blaming its targets
      // could mislead; a group policy holds either way and is asked first.
      if (!deferral && limited) {
        deferral =
            search_limit_deferral(id, profile, u"A rendelkezésre álló időben nem készült szabályos elhelyezés."_s,
                                  u"A rendelkezésre álló időben nem helyezhető el"_s);
      }
      if (!deferral) deferral = deferral_of_skip(batch_no_target_skip(session_, id, profile));
      state.deferrals.push_back(std::move(*deferral));
      deferred_ids.insert(id);
      state.completed.insert(id);
    }
  }
  if (!limited) return;
  QSet<QString> assigned;
  for (const PlannedAssignment& assignment : state.assignments) assigned.insert(assignment.lesson_id);
  for (const QString& id : context.requested) {
    if (assigned.contains(id) || deferred_ids.contains(id)) continue;
    state.deferrals.push_back(search_limit_deferral(
        id, card_profile_id_or_empty(session_.project(), id),
        u"A rendelkezésre álló idő lejárt; a legjobb addigi szabályos terv elkészült."_s, u"A keresési idő lejárt"_s));
    // Recorded at once, so an id requested twice still gets one deferral.
    deferred_ids.insert(id);
  }
}

}  // namespace zorvek
