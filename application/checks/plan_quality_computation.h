#pragma once

// The quality report of a placement map under the timetable principles.

#include "application/checks/timetable_plan_quality.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"

#include <span>

namespace zorvek {
struct PrincipleIndexes;
}  // namespace zorvek

namespace zorvek::principles {

// The quality of the placement map, judged over the evaluator's indexes, with the
// recommended-rule warnings of a placement preview folded in. The subject-run test inside
// reads the project's placements, not the map.
TimetablePlanQuality plan_quality(const PrincipleIndexes& indexes, const OrderedMap<QString, Placement>& placements,
                                  std::span<const CheckIssue> preview_warnings);

}  // namespace zorvek::principles
