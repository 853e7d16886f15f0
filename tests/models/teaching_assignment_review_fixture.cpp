/*
 * Builds a project service over a school project, writes assignment workbooks into the fixture's
 * own folder, and takes them through review and commit. A test calls write_matrix, then review,
 * then commit with that session.
 */
#include "tests/models/teaching_assignment_review_fixture.h"

#include "application/project/recovery_store.h"
#include "importing/services/teaching_assignment_commit.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/project_fixture.h"

#include <QDate>
#include <QTimeZone>

namespace zorvek::test {

TeachingAssignmentReviewFixture::TeachingAssignmentReviewFixture() {
  auto repository = std::make_shared<SQLiteProjectRepository>();
  // files_ is declared before projects_, so it is ready for the recovery path here and is
  // destroyed after the service.
  projects_ = std::make_unique<ProjectService>(
      repository, std::make_shared<RecoveryStore>(repository, files_.path(QStringLiteral("recovery"))), school_project());
}

QString TeachingAssignmentReviewFixture::write_matrix(const QString& name, const std::vector<MatrixTarget>& targets,
                                                      const std::vector<MatrixRow>& rows) const {
  const QString path = files_.path(name);
  write_assignment_workbook(path, {class_column_matrix(targets, rows)});
  return path;
}

TeachingAssignmentReviewSession TeachingAssignmentReviewFixture::review(const QString& path) const {
  return TeachingAssignmentReviewSession::from_file(path, projects_->project());
}

void TeachingAssignmentReviewFixture::commit(const TeachingAssignmentReviewSession& session) {
  // A fixed time in UTC keeps the plan independent of the clock and the time zone.
  const LessonCardImportPlan plan = session.build_card_plan(QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc()));
  TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
  // The revision comes from the plan, not from a fresh read of the project.
  adapter.commit(plan, plan.expected_project_revision);
}

}  // namespace zorvek::test
