/*
 * Turns one resolution of the active cells into the figures and decision groups that a reviewer
 * works through. The constructor does the aggregation and the grouping once; the counting methods
 * then derive their numbers from those stored results on each call. They collect cell ids in sets,
 * so a cell with several issues counts once in each figure.
 */
#include "importing/services/teaching_assignment_review_outcome.h"

#include "importing/services/teaching_assignment_review_support.h"

#include <QHash>

#include <map>
#include <set>
#include <utility>

namespace zorvek {

namespace {

using Type = AssignmentEntityType;

}  // namespace

// The aggregation reads the member and not the parameter, which has been moved from by then. This
// needs resolution_ to stay declared before aggregation_.
TeachingAssignmentReviewOutcome::TeachingAssignmentReviewOutcome(TeachingAssignmentResolutionResult resolution,
                                                                 const std::vector<const TeachingAssignmentCell*>& cells,
                                                                 const TeachingAssignmentValueKeys& keys)
    : resolution_(std::move(resolution)),
      aggregation_(aggregation::aggregate_teaching_assignments(resolution_.assignments)) {
  QHash<QString, const TeachingAssignmentCell*> by_id;
  for (const TeachingAssignmentCell* parsed : cells) by_id.insert(parsed->source_cell_id, parsed);
  // Two cells with the same issue code on the same teacher share one key and make one group with
  // two ids; a second code on that teacher makes another group. The ordered map and sets make the
  // order of the groups and of their ids repeatable.
  std::map<std::tuple<QString, QString, QString>, std::set<QString>> groups;
  std::map<std::tuple<QString, QString, QString>, Type> types;
  for (const AssignmentResolutionIssue& issue : resolution_.issues) {
    const TeachingAssignmentCell* parsed = by_id.value(issue.source_cell_id, nullptr);
    // An issue whose cell is not among the given ones has no source value to group by, so it gets
    // no decision group, though the counts that read the issues directly still include it.
    if (parsed == nullptr) continue;
    const std::tuple<QString, QString, QString> key{assignment_entity_type_text(issue.entity_type),
                                                    keys.of(issue.entity_type, cell_source_value(*parsed, issue.entity_type)), issue.code};
    groups[key].insert(issue.source_cell_id);
    types.emplace(key, issue.entity_type);
  }
  for (const auto& [key, grouped] : groups) {
    decision_groups_.push_back({.key = key,
                                .entity_type = types.at(key),
                                .code = std::get<2>(key),
                                .source_cell_ids = QStringList(grouped.begin(), grouped.end())});
  }
}

qint64 TeachingAssignmentReviewOutcome::review_required_count() const {
  std::set<QString> cells;
  for (const AssignmentResolutionIssue& issue : resolution_.issues) cells.insert(issue.source_cell_id);
  return static_cast<qint64>(cells.size());
}

qint64 TeachingAssignmentReviewOutcome::manual_affected_row_count() const {
  std::set<QString> cells;
  for (const TeachingAssignmentDecisionGroup& group : decision_groups_) cells.insert(group.source_cell_ids.begin(), group.source_cell_ids.end());
  return static_cast<qint64>(cells.size());
}

// A cell with several issues can be in several groups; the first in key order is returned.
std::optional<TeachingAssignmentDecisionGroup> TeachingAssignmentReviewOutcome::decision_group_for(const QString& source_cell_id) const {
  for (const TeachingAssignmentDecisionGroup& group : decision_groups_) {
    if (group.source_cell_ids.contains(source_cell_id)) return group;
  }
  return std::nullopt;
}

qint64 TeachingAssignmentReviewOutcome::blocking_count() const {
  std::set<QString> cells;
  for (const AssignmentResolutionIssue& issue : resolution_.issues) {
    // Such an issue does not block, but another issue on the same cell still does. With three
    // blocking cells and a blocked aggregation the result is 4.
    const bool unique_suggestion = issue.code == QStringLiteral("assignment_name_suggestion") && issue.suggested_target_ids.size() == 1;
    if (!unique_suggestion) cells.insert(issue.source_cell_id);
  }
  return static_cast<qint64>(cells.size()) + (aggregation_.blocked() ? 1 : 0);
}

qint64 TeachingAssignmentReviewOutcome::error_count() const {
  std::set<QString> cells;
  for (const AssignmentResolutionIssue& issue : resolution_.issues) {
    if (issue.code == QStringLiteral("assignment_source_invalid")) cells.insert(issue.source_cell_id);
  }
  std::set<QString> aggregate_errors;
  for (const ImportDiagnostic& item : aggregation_.diagnostics) {
    // Errors on the same source row count once. Without a row the code stands in for it, so
    // several rowless errors with one code also count once.
    if (item.severity == DiagnosticSeverity::Error) aggregate_errors.insert(item.source_row_id.value_or(item.code));
  }
  return static_cast<qint64>(cells.size() + aggregate_errors.size());
}

// Counts source cells and not assignments: one assignment built from three cells adds 3.
qint64 TeachingAssignmentReviewOutcome::resolved_cell_count() const {
  std::set<QString> cells;
  for (const aggregation::ResolvedTeachingAssignment& assignment : aggregation_.assignments) {
    cells.insert(assignment.source_cell_ids.begin(), assignment.source_cell_ids.end());
  }
  return static_cast<qint64>(cells.size());
}

std::vector<AssignmentResolutionIssue> TeachingAssignmentReviewOutcome::issues_for(const QString& source_cell_id) const {
  std::vector<AssignmentResolutionIssue> issues;
  for (const AssignmentResolutionIssue& issue : resolution_.issues) {
    if (issue.source_cell_id == source_cell_id) issues.push_back(issue);
  }
  return issues;
}

}  // namespace zorvek
