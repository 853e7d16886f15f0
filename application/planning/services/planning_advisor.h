#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/workspace/batch_records.h"

#include <vector>

namespace zorvek {

// The skipped cards of a plan gathered into evidence: one record per distinct (reason code,
// title, reason, guidance, rules, target), in ascending order of that key. Direct blockers
// are errors, every other reason a warning.
std::vector<BottleneckEvidence> evidence_from_plan(const BatchPlacementPlan& plan);

// One suggestion per evidence record, errors first, then the ones affecting more cards and
// excluding more slots; each explains what happened, what blocked and what to do.
std::vector<AdvisorSuggestion> rank_advisor_suggestions(const std::vector<BottleneckEvidence>& evidence);

}  // namespace zorvek
