/*
 * Decides which cards are worth building candidate domains for ahead of a run, and sets up the
 * project to build them on. The first function picks the card ids and the candidate limit or
 * declines; its result is then passed to the second, together with the same snapshot and mode. The
 * snapshot is only read: cards are taken off a copy of its project.
 */
#include "application/planning/services/global_domain_preparation.h"

#include "application/planning/services/movable_scope.h"

#include <algorithm>

namespace zorvek {

std::optional<GlobalDomainPreparation> global_domain_preparation(const PlanningSnapshot& snapshot, PlanningMode mode,
                                                                 const SearchBudget& budget,
                                                                 const PlanningProtection& protection,
                                                                 bool accept_scope_closure) {
  if (mode == PlanningMode::Optimisation) return std::nullopt;
  const bool placement = mode == PlanningMode::Placement;
  const PlanningDepthSettings depth = planning_depth_settings(budget);
  if (!prepares_global_domains(depth.depth)) return std::nullopt;

  QStringList card_ids;
  if (placement) {
    card_ids = snapshot.scope.unplaced_card_ids;
  } else {
    // Protected and locked cards are in neither list, so no domains are prepared for cards that
    // the run must leave alone.
    const MaterializedMovableScope movable = materialize_movable_scope(snapshot, protection, accept_scope_closure);
    card_ids = movable.movable_card_ids + movable.unplaced_card_ids;
  }
  // std::unique drops only neighbouring repeats, so the sort has to come first. Each list is
  // ascending by itself, but joined they need not be: b, d and a, c give b, d, a, c.
  std::sort(card_ids.begin(), card_ids.end());
  card_ids.erase(std::unique(card_ids.begin(), card_ids.end()), card_ids.end());

  const std::optional<int> limit = prepared_candidate_limit(depth, card_ids.size());
  if (!limit) return std::nullopt;
  // A set of exactly the limit's size does not yet count as large and skips this test.
  if (card_ids.size() > LARGE_GLOBAL_FRONTIER_LIMIT) {
    // The exact construction of a large set pays off only when something is to be placed.
    const OrderedMap<QString, Placement>& placements = snapshot.project.placements;
    const bool some_unplaced = std::any_of(card_ids.begin(), card_ids.end(),
                                           [&placements](const QString& id) { return !placements.contains(id); });
    if (!some_unplaced) return std::nullopt;
  }
  return GlobalDomainPreparation{.card_ids = std::move(card_ids), .candidate_limit = *limit};
}

GlobalDomainPreparationProject global_domain_preparation_project(const PlanningSnapshot& snapshot,
                                                                 PlanningMode mode,
                                                                 const GlobalDomainPreparation& preparation) {
  GlobalDomainPreparationProject prepared{.project = snapshot.project};
  if (mode != PlanningMode::Regeneration) return prepared;
  for (const QString& card_id : preparation.card_ids) {
    if (const Placement* placement = prepared.project.placements.find(card_id)) {
      // The placement is copied before the erase, since the pointer refers to the entry that the
      // next line removes. Cards without a placement have nothing to keep or to take off.
      prepared.preferred_placements.emplace(card_id, *placement);
      prepared.project.placements.erase(card_id);
    }
  }
  return prepared;
}

}  // namespace zorvek
