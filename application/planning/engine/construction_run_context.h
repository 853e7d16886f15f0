#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/incremental_planner.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>

namespace zorvek {

// The lists that the stages of one construction run share, from the pre-pass that sorts out
// what cannot be planned to the explanation of every card left over.
struct ConstructionRunContext {
  QStringList requested{};  // distinct requested card ids, ascending
  ConstructionState state{};
  // The cards that passed the pre-pass, per profile, and the profiles in their planning order.
  std::map<QString, QStringList> cards_by_profile{};
  QStringList profile_order{};
  bool pre_pass_deferred = false;
  QSet<QString> schedulable{};
  QStringList schedulable_ids{};  // ascending
  QHash<QString, QString> profile_of{};
  QHash<QString, const CompoundPlanningComponent*> component_of{};
  // Terminal activities with their linked partners: the construction places them last.
  QSet<QString> terminal{};
  DeferredByProfile deferred_by_profile{};
  // A shallower run's plan stands in for the construction.
  bool continued = false;

  FinishingRun finishing() {
    return {.state = state,
            .deferred_by_profile = deferred_by_profile,
            .profile_order = profile_order,
            .requested = requested,
            .schedulable_ids = schedulable_ids,
            .pre_pass_deferred = pre_pass_deferred};
  }
  int placed_count() const { return static_cast<int>(state.assignments.size()); }
  // The schedulable cards the plan still leaves out.
  int left_count() const { return static_cast<int>(schedulable_ids.size()) - placed_count(); }
};


}  // namespace zorvek
