#pragma once

#include "exporting/datasets/timetable.h"
#include "exporting/preflight_result.h"
#include "exporting/snapshots.h"

#include <vector>

namespace zorvek {

// The rows that a rule's targets select, in row order; an empty target list does not restrict.
std::vector<const TimetableLessonRow*> rule_rows(const std::vector<TimetableLessonRow>& rows, const SnapshotRule& rule);

// Nine rule types judged again on exactly the rows an output holds, independently of any
// earlier check run: at most one finding "rule_{type}" per active rule, in rule order, a
// blocker for a mandatory rule and a warning otherwise. Other rule types yield nothing.
std::vector<ExportPreflightIssue> evaluate_export_rules(const ExportSnapshot& snapshot,
                                                        const std::vector<TimetableLessonRow>& rows);

}  // namespace zorvek
