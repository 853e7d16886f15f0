#pragma once

#include "application/project/project_service.h"
#include "importing/services/teaching_assignment_review_session.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <QString>

#include <memory>
#include <vector>

namespace zorvek::test {

// An open school project (one branch at one site) behind a project service, and the
// teaching-assignment workbooks that a test writes and reviews against it.
class TeachingAssignmentReviewFixture {
 public:
  TeachingAssignmentReviewFixture();

  ProjectService& projects() { return *projects_; }
  const ProjectAggregate& project() const { return projects_->project(); }
  void publish(ProjectAggregate project) { projects_->publish_candidate(std::move(project)); }

  // Writes a class-column matrix under `name` and gives its path.
  QString write_matrix(const QString& name, const std::vector<MatrixTarget>& targets, const std::vector<MatrixRow>& rows) const;
  TeachingAssignmentReviewSession review(const QString& path) const;
  // Builds the session's card plan and commits it into the open project.
  void commit(const TeachingAssignmentReviewSession& session);

 private:
  Files files_;
  std::unique_ptr<ProjectService> projects_;
};

}  // namespace zorvek::test
