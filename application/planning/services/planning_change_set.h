#pragma once

#include "application/planning/services/movable_scope.h"
#include "application/planning/services/optimization_objective.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// One card that a proposal places or moves. Equality leaves the two placements out.
struct PlacementChange {
  QString card_id{};
  QString atomic_unit_id{};  // the card id for a card in no unit of the scope
  QString change_type{};     // "Place" for a card that had no placement, else "Move"
  std::optional<Placement> before{};
  std::optional<Placement> after{};
  QString reason_hu{};

  bool operator==(const PlacementChange& other) const {
    return card_id == other.card_id && atomic_unit_id == other.atomic_unit_id && change_type == other.change_type &&
           reason_hu == other.reason_hu;
  }
};

// The proposal of an optimisation or regeneration run for the whole timetable: the
// placements it starts from and the ones it proposes, with the fingerprints of the project
// state, scope, protection and settings it was computed for. It is applied only while all
// four still match. Built by build_planning_change_set, every card placed before is placed
// after, the proposal has no error, and protected and outside-fixed cards keep their
// placements. Equality leaves the two placement lists out.
struct PlanningChangeSet {
  QString run_id{};  // 24 lower-case hex digits of the proposal's identity
  PlanningMode mode = PlanningMode::Optimisation;  // an optimisation or a regeneration
  QString source_snapshot_fingerprint{};
  QString scope_fingerprint{};
  QString protection_fingerprint{};
  QString settings_fingerprint{};
  std::vector<Placement> before_placements{};  // by card id
  std::vector<Placement> after_placements{};   // by card id
  std::vector<PlacementChange> changes{};      // by card id
  QStringList changed_card_ids{};
  QStringList changed_atomic_unit_ids{};
  QStringList protected_card_ids{};
  QStringList outside_fixed_card_ids{};
  PlanningComparisonMetrics before_metrics{};
  PlanningComparisonMetrics after_metrics{};
  int explored_states = 0;
  double elapsed_ms = 0.0;
  MaterializedPlanningScope resolved_scope{};

  bool operator==(const PlanningChangeSet& other) const;
};

// The placements ordered by card id, as change sets and plans store them.
std::vector<Placement> placements_by_card(const OrderedMap<QString, Placement>& placements);

// The change set of a proposal `after` of the snapshot's project, whose placements are
// `before`; both judged in full. Raises ValidationError with the Hungarian reason when
// a card placed before is unplaced after, the proposal has an error, or a protected or
// outside-fixed card's placement differs.
PlanningChangeSet build_planning_change_set(PlanningMode mode, const PlanningSnapshot& snapshot,
                                            const MaterializedMovableScope& scope,
                                            const OptimisationSettings& settings, const ObjectiveFrame& frame,
                                            const JudgedTimetable& before, const JudgedTimetable& after,
                                            int explored_states, double elapsed_ms);

}  // namespace zorvek
