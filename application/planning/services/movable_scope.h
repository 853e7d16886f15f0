#pragma once

#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The partition of one optimisation or regeneration run's scope: which placed cards may
// move, which unplaced cards are to be placed, which must keep their state and which
// placements lie outside and stay fixed. Every card list is ascending. Equal inputs give an
// equal record, so the planning page can recompute it and compare the fingerprints that a
// change set carries.
struct MaterializedMovableScope {
  QStringList scope_card_ids{};         // selection, accepted closure and swap partners
  QStringList placed_card_ids{};        // scope cards with a placement
  QStringList unplaced_card_ids{};      // scope cards without a placement that are not protected
  QStringList movable_card_ids{};       // scope cards with a placement that are not protected
  QStringList protected_card_ids{};     // run-local protection and locks, spread over their units
  QStringList outside_fixed_card_ids{};  // every placed card of the project outside the scope
  AtomicUnits atomic_units{};           // units touching the scope, cut down to its members
  QStringList closure_added_card_ids{};  // unit partners of the selection, accepted or not
  bool closure_required = false;        // a closure exists and was not accepted
  QString scope_fingerprint{};
  QString protection_fingerprint{};  // the protection and the fixed outside placements
  std::optional<MaterializedPlanningScope> source_scope{};
  QStringList requested_card_ids{};     // the scope before swap partners were added
  QStringList swap_partner_card_ids{};

  bool operator==(const MaterializedMovableScope&) const = default;
};

// The atomic units of every lesson card of the project; compiles the compound planning graph.
AtomicUnits planning_atomic_units(const ProjectAggregate& project);

// The movable scope of the snapshot's scope under the protection. Without an accepted
// closure the unit partners of selected cards stay outside (and closure_required says so);
// run-local protection outside the effective scope is ignored. Reads only; raises nothing.
MaterializedMovableScope materialize_movable_scope(const PlanningSnapshot& snapshot,
                                                   const PlanningProtection& protection = {},
                                                   bool accept_scope_closure = false);

// The most swap partners a selection may gain: three per unit of the change budget, at
// least 8 and at most 96.
int swap_partner_limit(int change_budget);

// An explicit selection of cards that holds unplaced ones, widened by placed cards that share
// a group, a class, a teacher or a room with it (in that order of preference) and may have
// to give up their cell, whole units at a time, never protected or locked ones, at most
// swap_partner_limit of them. The fingerprints, protection and closure stay those of the
// scope given, so that a change set still matches the scope the page computes. Any other
// scope, or a change budget of 0, comes back unchanged.
MaterializedMovableScope selected_card_swap_neighbourhood(const PlanningSnapshot& snapshot,
                                                          const MaterializedMovableScope& scope,
                                                          const OptimisationSettings& settings);

}  // namespace zorvek
