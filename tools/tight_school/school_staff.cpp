/*
 * Writes the curriculum's subjects and then the teachers, and returns their ids as two lists.
 * Callers rely on the positions: entry s is the curriculum's subject s, entry t the teacher of the
 * t-th specialty given.
 */
#include "tools/tight_school/school_staff.h"

#include "tools/demo_builder/generator/teacher_names.h"
#include "tools/tight_school/school_records.h"
#include "tools/tight_school/tight_school_curriculum.h"

namespace zorvek::tight_school {

SchoolStaff write_subjects_and_teachers(ProjectAggregate& project, const QString& key, const QString& stamp,
                                        const std::vector<int>& teacher_specialties, DeterministicRandom& random) {
  const auto id = [&key](const char* kind, const QString& value) { return school_record_id(key, kind, value); };
  SchoolStaff staff;
  int order = 0;
  for (const SubjectInfo& info : subjects()) {
    // The id is made from the subject's code, so it stays the same when the curriculum's order
    // changes; only the sort order follows the position.
    NamedEntity subject{.id = id("subject", QString::fromUtf16(info.code)),
                        .name = QString::fromUtf16(info.name),
                        .code = QString::fromUtf16(info.code),
                        .created_at = stamp,
                        .updated_at = stamp,
                        .sort_order = order++};
    staff.subject_ids.push_back(subject.id);
    project.subjects.insert_or_assign(subject.id, make_named_entity(subject));
  }
  const QStringList names = demo::invent_teacher_names(static_cast<int>(teacher_specialties.size()), random);
  const QStringList specialties = specialty_names();
  for (std::size_t t = 0; t < teacher_specialties.size(); ++t) {
    // The id comes from the teacher's position, not the name. An index outside the specialties
    // gives an empty specialty, since value() does not fail.
    Teacher teacher{.id = id("teacher", QString::number(t)),
                    .name = names.at(static_cast<qsizetype>(t)),
                    .specialty = specialties.value(teacher_specialties[t]),
                    .created_at = stamp,
                    .updated_at = stamp,
                    .sort_order = static_cast<int>(t)};
    staff.teacher_ids.push_back(teacher.id);
    project.teachers.insert_or_assign(teacher.id, make_teacher(teacher));
  }
  return staff;
}

}  // namespace zorvek::tight_school
