#pragma once

#include "domain/deterministic_random.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <vector>

namespace zorvek::tight_school {

struct SchoolStaff {
  std::vector<QString> subject_ids{};  // in the curriculum's order
  std::vector<QString> teacher_ids{};  // in the order of the specialties given
};

// The curriculum's subjects, and one teacher with an invented name for each specialty given
// (an index into the curriculum's specialties), written into the project with ids stable
// under the school's key and every record stamped `stamp`.
SchoolStaff write_subjects_and_teachers(ProjectAggregate& project, const QString& key, const QString& stamp,
                                        const std::vector<int>& teacher_specialties, DeterministicRandom& random);

}  // namespace zorvek::tight_school
