#pragma once

#include "application/project/project_service.h"
#include "importing/services/lesson_card_import_plan.h"
#include "importing/services/teaching_assignment_review_session.h"

#include <QSet>
#include <QString>

namespace zorvek {

struct TeachingAssignmentCommitSummary {
  qint64 master_created = 0;
  qint64 cards_created = 0;
  qint64 cards_updated = 0;
  qint64 cards_deleted = 0;
  qint64 mappings_changed = 0;
  qint64 assignments_unchanged = 0;
  QString stable_import_fingerprint{};
  friend bool operator==(const TeachingAssignmentCommitSummary&, const TeachingAssignmentCommitSummary&) = default;
};

// Applies a reviewed card plan to the open project in one all-or-nothing step: the master data
// that the import creates (through the same create step as the master-data import), then the
// ledger changes, then the card mutations, on a copy that is validated and swapped in through
// the project service. Before anything it proves that the plan is the one reviewed: intact,
// built from the file on disk, rebuilt equal by the session, against the same project revision
// and placements and a scope that still holds. Placements are never changed.
class TeachingAssignmentImportCommitAdapter {
 public:
  TeachingAssignmentImportCommitAdapter(ProjectService& projects, const TeachingAssignmentReviewSession& session);

  QString current_project_revision() const;
  // Raises PlanInvalidError (blockers), StalePreviewError, the preflight's XlsxSecurityError
  // "workbook_changed" and CommitFailedError with the refusal behind it as its cause (a placed
  // card that a mutation would reshape is named there). The open project is unchanged on
  // every failure.
  TeachingAssignmentCommitSummary commit(const LessonCardImportPlan& plan, const QString& expected_revision);

 private:
  TeachingAssignmentCommitSummary no_change(const LessonCardImportPlan& plan);

  ProjectService& projects_;
  const TeachingAssignmentReviewSession& session_;
  QSet<QString> applied_{};
};

}  // namespace zorvek
