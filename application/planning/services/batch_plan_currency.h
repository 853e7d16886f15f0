#pragma once

#include "application/checks/check_service.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/planning_change_set.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace zorvek {

// The fingerprints the caller expects a change set to carry.
struct ChangeSetFingerprints {
  QString scope{};
  QString protection{};
  QString settings{};
};

// Copies of the project's placements ordered by card id: the form plans store.
std::vector<Placement> ordered_placements(const ProjectAggregate& project);

// Whether the plan still describes the open project: the viewed profile, the semantic
// fingerprint (a plan without one is never current), every expected card and every
// placement as they were.
bool batch_plan_is_current(const ProjectAggregate& project, const QString& viewed_profile_id,
                           const BatchPlacementPlan& plan);

// A copy of the project holding the plan's after placements, validated (ValidationError).
ProjectAggregate batch_plan_candidate(const ProjectAggregate& project, const BatchPlacementPlan& plan);

// The plan with its issues recomputed against the project: those that the planned project
// introduces or worsens; none for a plan that is no longer current.
BatchPlacementPlan refresh_batch_plan_issues(CheckService& checks, const ProjectAggregate& project,
                                             const QString& viewed_profile_id, BatchPlacementPlan plan);

// The refreshed plan when it may be applied to the project, else none. Refused: a plan that
// is not current or has no items; one whose stored or refreshed issues hold an error or whose
// after placements do not validate; items that repeat a card, name an unexpected or locked
// card, or disagree with their after placement; and after placements that change the
// placement of any card that is not one of the items (a locked card included). Never raises.
std::optional<BatchPlacementPlan> batch_plan_ready_to_apply(CheckService& checks, const ProjectAggregate& project,
                                                            const QString& viewed_profile_id,
                                                            const BatchPlacementPlan& plan);

// The seven-part quality key of a placement state, smaller being better: errors and
// principle mandatory violations, unplaced required lessons, severe deviations, and the
// student, teacher, room travel and recommended penalties.
using ChangeSetQualityKey = std::array<int, 7>;
// The key of a complete placement list judged by its full check.
ChangeSetQualityKey change_set_quality_key(const TimetablePrinciplesEvaluator& principles,
                                           const PlacementPreview& evaluation, const std::vector<Placement>& placements);
// The key of a placement state from its full check and its plan quality.
ChangeSetQualityKey change_set_quality_key(const PlacementPreview& evaluation, const TimetablePlanQuality& quality);

// Whether the change set may replace the project's placements: it was computed from this
// very state with these fingerprints, keeps every placed card placed and every fixed card
// (protected, fixed outside the scope, or locked) where it was, has no error, and its
// quality key is not worse than the current one. Never raises.
bool planning_change_set_acceptable(CheckService& checks, const ProjectAggregate& project,
                                    const PlanningChangeSet& change_set, const ChangeSetFingerprints& fingerprints);

// The undo text of an applied change set: the caller's text, or the title of its mode.
QString planning_change_set_title(const PlanningChangeSet& change_set, const QString& command_text);

}  // namespace zorvek
