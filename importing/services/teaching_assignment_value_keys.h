#pragma once

#include "importing/services/teaching_assignment_review_support.h"

#include <QHash>
#include <QString>

namespace zorvek {

// The comparison keys of a workbook's source values. A workbook repeats few names in many
// cells, so each is normalised once for the review's life.
class TeachingAssignmentValueKeys {
 public:
  QString of(const QString& value) const {
    const auto known = keys_.constFind(value);
    if (known != keys_.cend()) return *known;
    return *keys_.insert(value, review_value_key(value));
  }

 private:
  mutable QHash<QString, QString> keys_{};
};

}  // namespace zorvek
