/*
 * Runs the construction's stages over one shared context, where the completed set decides which
 * cards later steps still see. Linked units that span profiles or mix group and class cards go
 * first as wholes, then the frontier phases take the remaining cards from the most tied to the
 * freest, with terminal activities last. What a frontier phase leaves is tried by the
 * deferred-card repair of its profile, and what that cannot place is queued by profile. Cards not
 * reached in a shortened run join the same queue afterwards. The pre-pass must have filled the
 * context before the phases run.
 */
#include "application/planning/engine/construction_phases.h"

#include "application/checks/compound_planning_graph.h"
#include "application/planning/engine/construction_pre_pass.h"
#include "application/planning/engine/construction_run_context.h"
#include "application/planning/engine/deferred_card_repair.h"
#include "application/planning/engine/finishing_phases.h"
#include "application/planning/engine/frontier_search.h"
#include "application/planning/engine/group_policy_deferrals.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/leftover_explanations.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/card_profile_lookup.h"
#include "domain/sorted_texts.h"

#include <algorithm>
#include <functional>

namespace zorvek {

namespace {

// The schedulable cards not placed yet, terminal activities apart, that `keep` accepts.
QStringList open_cards(const ConstructionRunContext& context, const std::function<bool(const QString&)>& keep) {
  QStringList ids;
  for (const QString& id : context.schedulable) {
    if (!context.state.completed.contains(id) && !context.terminal.contains(id) && keep(id)) ids.push_back(id);
  }
  // Sorted so that a phase gets its cards in the same order whatever the order of the set.
  return sorted_distinct(ids);
}

}  // namespace

void ConstructionPhases::sort_out_unplannable(ConstructionRunContext& context) {
  ConstructionPrePass(planner_).sort_out_unplannable(context);
}

void ConstructionPhases::index_schedulable(ConstructionRunContext& context) {
  ConstructionPrePass(planner_).index_schedulable(context);
}

void ConstructionPhases::take_starting_plan(ConstructionRunContext& context) {
  ConstructionPrePass(planner_).take_starting_plan(context);
}

// The global attempt, the linked units that the frontier phases cannot place card by card,
// the frontier phases (fixed-period groups, whole classes, the other groups, terminal
// activities) and the deep repair.
void ConstructionPhases::run_construction_phases(ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  FinishingRun finishing = context.finishing();
  // The global attempt and the deep repair at the end work on the same finishing run.
  FinishingPhases(planner_).run_global_attempt(finishing);
  place_cross_profile_units(context);
  place_mixed_units(context);
  const QSet<QString> fixed_group_ids = fixed_period_group_ids(context);
  QStringList fixed;
  for (const QString& id : fixed_group_ids) {
    if (!context.state.completed.contains(id)) fixed.push_back(id);
  }
  run_frontier_phase(context, sorted_distinct(fixed));
  // Open cards are gathered anew for each phase, so a card completed by an earlier phase is not
  // offered again.
  run_frontier_phase(context,
                     open_cards(context, [&](const QString& id) { return !project.lesson_cards.at(id).group_id; }));
  // Fixed-period cards had their own phase above, so those it could not place are not tried a
  // second time with the other groups.
  run_frontier_phase(context, open_cards(context, [&](const QString& id) {
                       return project.lesson_cards.at(id).group_id && !fixed_group_ids.contains(id);
                     }));
  QStringList terminal_open;
  for (const QString& id : context.terminal) {
    if (!context.state.completed.contains(id)) terminal_open.push_back(id);
  }
  // Terminal activities were held back from the phases above, together with the schedulable cards
  // linked to them.
  run_frontier_phase(context, sorted_distinct(terminal_open));
  FinishingPhases(planner_).run_deep_repair(finishing);
}

// Linked units whose cards lie in more than one profile.
void ConstructionPhases::place_cross_profile_units(ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  const QStringList cross_profile = open_cards(context, [&](const QString& id) {
    const CompoundPlanningComponent* component = context.component_of.value(id);
    if (component == nullptr) return false;
    QSet<QString> profiles;
    // The whole component counts, even members that are already placed or not schedulable. A card
    // in one profile linked to a card in another gives two profiles, so it is taken here, while a
    // component within one profile is left to the later steps.
    for (const QString& member : component->card_ids) {
      if (const LessonCard* card = project.lesson_cards.find(member)) profiles.insert(card_profile_id(project, *card));
    }
    return profiles.size() > 1;
  });
  if (!cross_profile.isEmpty() && !planner_.stop_requested()) {
    // The empty profile lets the units reach across profiles.
    FrontierSearch(planner_).place_compound_units(QString(), cross_profile, context.state);
  }
}

// Linked units that mix group cards with cards of whole classes, profile by profile.
void ConstructionPhases::place_mixed_units(ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  for (const QString& profile : context.profile_order) {
    if (planner_.stop_requested()) break;
    // The profile is made active before its units are formed and placed, since the active rules
    // are read from the session.
    planner_.activate_profile(profile);
    const auto units =
        linked_planning_units(project, session_.active_rules(), context.cards_by_profile[profile], profile).first;
    QStringList mixed;
    for (const LinkedPlanningUnit& unit : units) {
      bool grouped = false;
      bool whole = false;
      // Each card sets one of the two flags, so only a unit with at least one group card and one
      // class card has both. A unit of two group cards is skipped and stays with the frontier
      // phases.
      for (const QString& id : unit.lesson_ids) {
        (project.lesson_cards.at(id).group_id ? grouped : whole) = true;
      }
      if (!grouped || !whole) continue;
      for (const QString& id : unit.lesson_ids) {
        // Units are formed from the profile's full card list, so finished cards are dropped here
        // and terminal ones wait for the last phase.
        if (!context.terminal.contains(id) && !context.state.completed.contains(id)) mixed.push_back(id);
      }
    }
    if (!mixed.isEmpty()) FrontierSearch(planner_).place_compound_units(profile, sorted_distinct(mixed), context.state);
  }
}

// Group cards under a mandatory fixed-period policy, with their linked partners.
QSet<QString> ConstructionPhases::fixed_period_group_ids(const ConstructionRunContext& context) {
  const ProjectAggregate& project = session_.project();
  QSet<QString> fixed_group_ids;
  for (const QString& profile : context.profile_order) {
    if (planner_.stop_requested()) break;
    QStringList candidates;
    QSet<QString> seeds;
    for (const QString& id : context.cards_by_profile.at(profile)) {
      // Units are formed below from these candidates alone, so a finished, terminal or class card
      // does not carry the policy over to others.
      if (!project.lesson_cards.at(id).group_id || context.state.completed.contains(id) ||
          context.terminal.contains(id)) {
        continue;
      }
      candidates.push_back(id);
      if (GroupPolicyDeferrals(planner_).has_mandatory_fixed_group_policy(id, profile)) seeds.insert(id);
    }
    fixed_group_ids.unite(seeds);
    for (const LinkedPlanningUnit& unit :
         linked_planning_units(project, session_.active_rules(), candidates, profile).first) {
      const bool seeded = std::any_of(unit.lesson_ids.begin(), unit.lesson_ids.end(),
                                      [&](const QString& id) { return seeds.contains(id); });
      // One card under the policy draws in its whole unit, because linked cards have to be planned
      // together. If A is under it and B is only linked to A, both go into the fixed phase.
      if (seeded) {
        for (const QString& id : unit.lesson_ids) fixed_group_ids.insert(id);
      }
    }
  }
  return fixed_group_ids;
}

// One frontier phase; what it leaves gets the deferred-card repair, profile by profile.
void ConstructionPhases::run_frontier_phase(ConstructionRunContext& context, const QStringList& lesson_ids) {
  if (lesson_ids.isEmpty() || planner_.stop_requested()) return;
  // The frontier takes the cards of several profiles at once, while the repair below works in one
  // active profile at a time, hence the split into shares.
  const QStringList left = FrontierSearch(planner_).place_profile_frontier(lesson_ids, context.state);
  if (left.isEmpty()) return;
  for (const QString& profile : context.profile_order) {
    if (planner_.stop_requested()) break;
    planner_.activate_profile(profile);
    QStringList share;
    for (const QString& id : left) {
      if (card_profile_id_or_empty(session_.project(), id) == profile) share.push_back(id);
    }
    if (share.isEmpty()) continue;
    // Only what the repair still cannot place is queued for later steps.
    context.deferred_by_profile.add_all(profile,
                                        DeferredCardRepair(planner_).repair_deferred(profile, share, context.state));
  }
}

// The cards the construction had no time or no state budget for wait for the repair like those
// it could not place.
void ConstructionPhases::defer_unreached_cards(ConstructionRunContext& context) {
  ConstructionHandover& handover = planner_.construction_handover();
  // The flags are read before the handover is cleared. It is cleared even in a run that was not
  // cut short, so that no flag carries over to the next construction.
  const bool cut_short = handover.ends_with_s || handover.explored_limit || state_budget_spent(planner_);
  handover = {};
  if (!cut_short) return;
  for (const QString& id : context.schedulable_ids) {
    // Cards a phase has already queued are skipped, so none is queued twice.
    if (!context.state.completed.contains(id) && !context.deferred_by_profile.contains(id)) {
      context.deferred_by_profile.add(context.profile_of.value(id), id);
    }
  }
}

void ConstructionPhases::explain_leftovers(ConstructionRunContext& context) {
  LeftoverExplanations(planner_).explain_leftovers(context);
}

}  // namespace zorvek
