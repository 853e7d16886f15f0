#pragma once

#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace zorvek {

// A set of fewer cards than this is solved quickly enough without domains built ahead.
inline constexpr int MIN_PREPARED_GLOBAL_CARDS = 32;

// The cards whose global candidate domains are built ahead of a run, while the user reads
// the readiness test, so that the run's first global attempt can start from them; and the
// candidate limit they are built with.
struct GlobalDomainPreparation {
  QStringList card_ids{};  // sorted, distinct
  int candidate_limit = 0;
};

// What a run of the mode ("placement", "optimisation" or "regeneration") on the snapshot
// within the budget would use of domains built ahead. Only a deep placement or regeneration
// prepares: a placement for the scope's unplaced cards, a regeneration for its movable and
// unplaced ones (the movable scope under the protection and closure choice). A set of at most
// LARGE_GLOBAL_FRONTIER_LIMIT cards is prepared from MIN_PREPARED_GLOBAL_CARDS cards on, with
// the strategy's candidate limit; a larger one only when the budget sends large frontiers to
// the exact construction and one of its cards is unplaced, with the default limit. None:
// nothing is prepared.
std::optional<GlobalDomainPreparation> global_domain_preparation(const PlanningSnapshot& snapshot, const QString& mode,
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
                                                                 const QString& mode,
                                                                 const GlobalDomainPreparation& preparation);

}  // namespace zorvek
