#pragma once

#include "application/planning/services/planning_depth.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace zorvek {

// The cards whose global candidate domains are built ahead of a run, while the user reads
// the readiness test, so that the run's first global attempt can start from them; and the
// candidate limit they are built with.
struct GlobalDomainPreparation {
  QStringList card_ids{};  // sorted, distinct
  int candidate_limit = 0;
};

// What a run of the mode on the snapshot
// within the budget would use of domains built ahead: a placement those of the scope's
// unplaced cards, a regeneration those of its movable and unplaced ones (the movable scope
// under the protection and closure choice), when the budget's depth prepares a set of that
// size (prepared_candidate_limit) and, for a large set, one of its cards is unplaced. None:
// nothing is prepared.
std::optional<GlobalDomainPreparation> global_domain_preparation(const PlanningSnapshot& snapshot, PlanningMode mode,
                                                                 const SearchBudget& budget,
                                                                 const PlanningProtection& protection,
                                                                 bool accept_scope_closure);

// The project the domains are built on and the placements that lead them: for a regeneration
// the cards to plan again come off the project and keep their places only as preferences of
// the new search, as the regeneration itself does; a placement prepares on the project as is.
struct GlobalDomainPreparationProject {
  ProjectAggregate project{};
  std::map<QString, Placement> preferred_placements{};
};
GlobalDomainPreparationProject global_domain_preparation_project(const PlanningSnapshot& snapshot,
                                                                 PlanningMode mode,
                                                                 const GlobalDomainPreparation& preparation);

}  // namespace zorvek
