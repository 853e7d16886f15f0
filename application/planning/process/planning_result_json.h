#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/workspace/batch_records.h"

#include <QJsonObject>
#include <QJsonValue>

#include <optional>

namespace zorvek {

// The JSON forms of the placement result that the planning child process sends back: the
// result with its evidence, advice and counts, and its witness plan with the cards, the
// placements before and after, the items, the skipped cards and the findings. Every
// *_from_json reads member by member and returns nothing for anything but the written form;
// the records come back equal, field for field, to what was written.

QJsonObject to_json(const LessonCard& card);
std::optional<LessonCard> lesson_card_from_json(const QJsonValue& value);

QJsonObject to_json(const Placement& placement);
std::optional<Placement> placement_from_json(const QJsonValue& value);

QJsonObject to_json(const CheckIssue& issue);
std::optional<CheckIssue> check_issue_from_json(const QJsonValue& value);

QJsonObject to_json(const BatchPlacementItem& item);
std::optional<BatchPlacementItem> batch_placement_item_from_json(const QJsonValue& value);

QJsonObject to_json(const BatchPlacementSkip& skip);
std::optional<BatchPlacementSkip> batch_placement_skip_from_json(const QJsonValue& value);

QJsonObject to_json(const BatchPlacementPlan& plan);
std::optional<BatchPlacementPlan> batch_placement_plan_from_json(const QJsonValue& value);

QJsonObject to_json(const BottleneckEvidence& evidence);
std::optional<BottleneckEvidence> bottleneck_evidence_from_json(const QJsonValue& value);

QJsonObject to_json(const AdvisorSuggestion& suggestion);
std::optional<AdvisorSuggestion> advisor_suggestion_from_json(const QJsonValue& value);

QJsonObject to_json(const FeasibilityBreakdown& breakdown);
std::optional<FeasibilityBreakdown> feasibility_breakdown_from_json(const QJsonValue& value);

QJsonObject to_json(const FeasibilityResult& result);
std::optional<FeasibilityResult> feasibility_result_from_json(const QJsonValue& value);

}  // namespace zorvek
