/*
 * Backs the review tests with a real project service over an SQLite repository and with workbooks
 * in a temporary folder. A test writes a matrix, reviews it against the open project and may
 * commit the session, which changes the project that later reviews read.
 */
#include "tests/editing_session/teaching_assignment_review_fixture.h"

#include "application/project/recovery_store.h"
#include "importing/services/teaching_assignment_commit.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"

#include <QDate>
#include <QTimeZone>

namespace zorvek::test {

TeachingAssignmentReviewFixture::TeachingAssignmentReviewFixture() {
  // The service and its recovery store share this one repository.
  auto repository = std::make_shared<SQLiteProjectRepository>();
  projects_ = std::make_unique<ProjectService>(
      repository, std::make_shared<RecoveryStore>(repository, files_.filePath(QStringLiteral("recovery"))), school_project());
}

QString TeachingAssignmentReviewFixture::write_matrix(const QString& name, const std::vector<ReviewTarget>& targets,
                                                      const std::vector<ReviewRow>& rows) const {
  const QString path = files_.filePath(name);
  std::vector<MatrixTarget> columns;
  // The order of the targets is kept, since each row's weekly counts refer to them by position.
  for (const ReviewTarget& target : targets) columns.push_back({.class_name = target.class_name, .group_name = target.group_name});
  std::vector<MatrixRow> teachers;
  for (const ReviewRow& row : rows) teachers.push_back({.teacher = row.teacher, .subject = row.subject, .weekly = row.weekly});
  write_assignment_workbook(path, {class_column_matrix(columns, teachers)});
  return path;
}

TeachingAssignmentReviewSession TeachingAssignmentReviewFixture::review(const QString& path) const {
  // Uses the project open at the time of the call, so publish or commit first what the review
  // should see.
  return TeachingAssignmentReviewSession::from_file(path, projects_->project());
}

void TeachingAssignmentReviewFixture::commit(const TeachingAssignmentReviewSession& session) {
  const LessonCardImportPlan plan = session.build_card_plan(QDateTime(QDate(2025, 10, 1), QTime(9, 0), QTimeZone::utc()));
  TeachingAssignmentImportCommitAdapter adapter(*projects_, session);
  // The plan carries the project revision it expects, and the commit is made against that
  // revision.
  adapter.commit(plan, plan.expected_project_revision);
}

}  // namespace zorvek::test
