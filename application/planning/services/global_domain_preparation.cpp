#include "application/planning/services/global_domain_preparation.h"

#include "application/planning/services/movable_scope.h"
#include "application/planning/workspace/planner_strategy.h"

#include <algorithm>

namespace zorvek {

namespace {

constexpr double LARGE_SET_MIN_HARD_LIMIT_S = 600.0;
constexpr int MIN_CANDIDATE_LIMIT = 80;

}  // namespace

std::optional<GlobalDomainPreparation> global_domain_preparation(const PlanningSnapshot& snapshot, const QString& mode,
                                                                 const SearchBudget& budget,
                                                                 const PlanningProtection& protection,
                                                                 bool accept_scope_closure) {
  const bool placement = mode == QLatin1String("placement");
  if (!placement && mode != QLatin1String("regeneration")) return std::nullopt;
  const PlannerStrategy strategy = PlannerStrategy::from_budget(budget.planner_hints());
  if (strategy.identifier != QLatin1String("deep")) return std::nullopt;

  QStringList card_ids;
  if (placement) {
    card_ids = snapshot.scope.unplaced_card_ids;
  } else {
    const MaterializedMovableScope movable = materialize_movable_scope(snapshot, protection, accept_scope_closure);
    card_ids = movable.movable_card_ids + movable.unplaced_card_ids;
  }
  std::sort(card_ids.begin(), card_ids.end());
  card_ids.erase(std::unique(card_ids.begin(), card_ids.end()), card_ids.end());

  const auto size = card_ids.size();
  const bool large = size > LARGE_GLOBAL_FRONTIER_LIMIT;
  if (large) {
    const bool long_enough = budget.hard_time_limit_s && *budget.hard_time_limit_s >= LARGE_SET_MIN_HARD_LIMIT_S;
    const OrderedMap<QString, Placement>& placements = snapshot.project.placements;
    const bool some_unplaced = std::any_of(card_ids.begin(), card_ids.end(),
                                           [&placements](const QString& id) { return !placements.contains(id); });
    if (!long_enough || !some_unplaced) return std::nullopt;
  } else if (size < MIN_PREPARED_GLOBAL_CARDS) {
    return std::nullopt;
  }
  const int limit = large ? MIN_CANDIDATE_LIMIT : std::max(MIN_CANDIDATE_LIMIT, strategy.target_evaluation_limit);
  return GlobalDomainPreparation{.card_ids = std::move(card_ids), .candidate_limit = limit};
}

GlobalDomainPreparationProject global_domain_preparation_project(const PlanningSnapshot& snapshot,
                                                                 const QString& mode,
                                                                 const GlobalDomainPreparation& preparation) {
  GlobalDomainPreparationProject prepared{.project = snapshot.project};
  if (mode != QLatin1String("regeneration")) return prepared;
  for (const QString& card_id : preparation.card_ids) {
    if (const Placement* placement = prepared.project.placements.find(card_id)) {
      prepared.preferred_placements.emplace(card_id, *placement);
      prepared.project.placements.erase(card_id);
    }
  }
  return prepared;
}

}  // namespace zorvek
