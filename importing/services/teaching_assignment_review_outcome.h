#pragma once

#include "importing/services/teaching_assignment_value_keys.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_aggregation.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignment_resolution.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_parser.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

// One manual decision shared by every cell with the same issue on the same source value.
struct TeachingAssignmentDecisionGroup {
  std::tuple<QString, QString, QString> key{};  // entity type, comparison key of the value, issue code
  AssignmentEntityType entity_type = AssignmentEntityType::Teacher;
  QString code{};
  QStringList source_cell_ids{};  // ascending
  friend bool operator==(const TeachingAssignmentDecisionGroup&, const TeachingAssignmentDecisionGroup&) = default;
};

// Where one refresh of a teaching-assignment review ended: the resolution of every active cell,
// its aggregation into assignments, and what is left for the reviewer, grouped so that one
// decision settles every cell with the same issue on the same source value.
class TeachingAssignmentReviewOutcome {
 public:
  // Nothing resolved: a closed review, or one before its first refresh.
  TeachingAssignmentReviewOutcome() = default;
  // Aggregates the resolution of the active cells, given in workbook order.
  TeachingAssignmentReviewOutcome(TeachingAssignmentResolutionResult resolution,
                                  const std::vector<const TeachingAssignmentCell*>& cells,
                                  const TeachingAssignmentValueKeys& keys);

  const TeachingAssignmentResolutionResult& resolution() const { return resolution_; }
  const aggregation::TeachingAssignmentAggregationResult& aggregation() const { return aggregation_; }

  qint64 review_required_count() const;
  // The cells with an issue other than a unique name suggestion, and one more for a blocked
  // aggregation.
  qint64 blocking_count() const;
  qint64 error_count() const;
  // The cells that ended up in an assignment.
  qint64 resolved_cell_count() const;
  std::vector<AssignmentResolutionIssue> issues_for(const QString& source_cell_id) const;

  const std::vector<TeachingAssignmentDecisionGroup>& manual_decision_groups() const { return decision_groups_; }
  qint64 unique_manual_decision_count() const { return static_cast<qint64>(decision_groups_.size()); }
  qint64 manual_affected_row_count() const;
  std::optional<TeachingAssignmentDecisionGroup> decision_group_for(const QString& source_cell_id) const;

 private:
  TeachingAssignmentResolutionResult resolution_{};
  aggregation::TeachingAssignmentAggregationResult aggregation_{};
  std::vector<TeachingAssignmentDecisionGroup> decision_groups_{};
};

}  // namespace zorvek
