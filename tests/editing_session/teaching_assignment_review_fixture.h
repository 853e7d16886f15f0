#pragma once

#include "application/project/project_service.h"
#include "importing/services/teaching_assignment_review_session.h"
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zorvek::test {

// One target column of the written matrix: the class above, the group below (empty for the
// whole class); and one teacher row with one weekly count per target ("" for none). Kept
// apart from the import tests' own fixture types, whose header the widget tests cannot take.
struct ReviewTarget {
  QString class_name{};
  QString group_name{};
};
struct ReviewRow {
  QString teacher{};
  QString subject{};
  QStringList weekly{};
};

// An open school project (one branch at one site) behind a project service, and the
// teaching-assignment workbooks that a test writes and reviews against it.
class TeachingAssignmentReviewFixture {
 public:
  TeachingAssignmentReviewFixture();

  ProjectService& projects() { return *projects_; }
  const ProjectAggregate& project() const { return projects_->project(); }
  void publish(ProjectAggregate project) { projects_->publish_candidate(std::move(project)); }

  // Writes a class-column matrix under `name` and gives its path.
  QString write_matrix(const QString& name, const std::vector<ReviewTarget>& targets, const std::vector<ReviewRow>& rows) const;
  TeachingAssignmentReviewSession review(const QString& path) const;
  // Builds the session's card plan and commits it into the open project.
  void commit(const TeachingAssignmentReviewSession& session);

 private:
  QTemporaryDir files_;
  std::unique_ptr<ProjectService> projects_;
};

}  // namespace zorvek::test
