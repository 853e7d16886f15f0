#pragma once

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/movable_scope.h"
#include "application/planning/services/planning_change_set.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/workspace/planning_workspace.h"

#include <gtest/gtest.h>

namespace zorvek::testing {

// The fingerprints a page expects of a change set made over `scope` under `settings`.
inline ChangeSetFingerprints expected_fingerprints(const MaterializedMovableScope& scope,
                                                   const OptimisationSettings& settings) {
  return {.scope = scope.scope_fingerprint, .protection = scope.protection_fingerprint,
          .settings = settings.fingerprint()};
}

// The fingerprints a change set carries itself.
inline ChangeSetFingerprints carried_fingerprints(const PlanningChangeSet& change_set) {
  return {.scope = change_set.scope_fingerprint, .protection = change_set.protection_fingerprint,
          .settings = change_set.settings_fingerprint};
}

// The change set applies to the live project while the page's scope, protection and settings
// are the run's, and no longer once the page's settings are `other_settings`.
inline void expect_applies_only_under_its_settings(const ProjectAggregate& live, const PlanningChangeSet& change_set,
                                                   const MaterializedMovableScope& scope,
                                                   const OptimisationSettings& settings,
                                                   const OptimisationSettings& other_settings) {
  PlanningWorkspace judged(live);
  const ChangeSetFingerprints current = expected_fingerprints(scope, settings);
  EXPECT_TRUE(planning_change_set_acceptable(judged.checks(), live, change_set, current));
  const ChangeSetFingerprints other = expected_fingerprints(scope, other_settings);
  EXPECT_FALSE(planning_change_set_acceptable(judged.checks(), live, change_set, other))
      << "the settings fingerprint no longer matches";
}

}  // namespace zorvek::testing
