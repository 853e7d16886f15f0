#pragma once

#include "application/planning/deferred_by_profile.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace zorvek {

class IncrementalPlacementPlanner;
struct ConstructionState;

// What the finishing phases of a construction run share with the run: its working lists,
// the cards still waiting per profile, the profile order and the cards it may plan.
struct FinishingRun {
  ConstructionState& state;
  DeferredByProfile& deferred_by_profile;
  const QStringList& profile_order;
  const QStringList& requested;       // distinct requested card ids, ascending
  const QStringList& schedulable_ids;  // the cards that passed the pre-pass, ascending
  bool pre_pass_deferred = false;
};

// The global model's first attempt at the whole frontier, made before the linked-unit phases
// (deep strategies only). It places what it chooses on the planner's workspace and records
// it in the run's assignments and completed set; cards it leaves go through construction.
using GlobalAttemptStep = std::function<void(IncrementalPlacementPlanner& planner, FinishingRun& run)>;

// The candidate budget of the partial rescue, shared by the profiles that hold assignments.
int partial_rescue_budget(const QString& strategy_identifier);
// Each profile's share of the budget: never less than 8.
int partial_rescue_limit(const QString& strategy_identifier, int affected_profiles);

}  // namespace zorvek
