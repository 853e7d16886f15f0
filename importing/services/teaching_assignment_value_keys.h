#pragma once

#include "importing/services/teaching_assignment_review_support.h"

#include <QHash>
#include <QString>

namespace zorvek {

// The keys of a workbook's source values (assignment_value_key). A workbook repeats few names in
// many cells, so each is normalised once for the review's life.
class TeachingAssignmentValueKeys {
 public:
  QString of(AssignmentEntityType type, const QString& value) const {
    QHash<QString, QString>& keys = type == AssignmentEntityType::Class ? class_keys_ : name_keys_;
    const auto known = keys.constFind(value);
    if (known != keys.cend()) return *known;
    return *keys.insert(value, assignment_value_key(type, value));
  }

 private:
  mutable QHash<QString, QString> class_keys_{};
  mutable QHash<QString, QString> name_keys_{};
};

}  // namespace zorvek
