#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/master_data_review_session.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace zorvek::testing {

// A school with the classes 9.a, 9.b and 10.a (and one more at a second site), the group
// "Régi csoport" (g-regi) of 9.a, and a review
// session over a KRÉTA groups sheet of the given group names, all of the type "Bontott csoport".
struct GroupReviewSchool {
  explicit GroupReviewSchool(const QStringList& group_names);

  QTemporaryDir folder;
  ProjectAggregate project;
  QString class_9a;
  QString class_9b;
  QString class_10a;
  QString class_far;  // same branch, other site: cannot share a group with the others
  std::unique_ptr<ImportReviewSession> session;
};

// The source row id of the n-th group name (0-based).
QString group_row(int index);

}  // namespace zorvek::testing
