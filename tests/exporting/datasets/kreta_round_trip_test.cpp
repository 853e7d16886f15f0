// The KRÉTA workbook that the program writes, read back by the program's own weekly timetable
// import: a school that leaves for KRÉTA and comes back must keep every lesson it had.
#include "domain/folded_text.h"
#include "domain/school_year.h"
#include "exporting/datasets/timetable.h"
#include "exporting/excel/kreta_timetable.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace zorvek {
namespace {

using testing::full_check_errors;

ExportPlan kreta_plan(const ProjectAggregate& project, const QString& target) {
  const auto [start, end] = school_year_period_dates(project.metadata.school_year);
  // The demonstration timetables are not complete: their unplaced cards are overridden.
  return ExportPlan({.kind = ExportKind::KretaTimetableXlsx,
                     .scope = TimetableScope::Classes,
                     .validity_start = QDate::fromString(start, Qt::ISODate),
                     .validity_end = QDate::fromString(end, Qt::ISODate),
                     .output_path = target,
                     .allow_critical_errors = true});
}

// Every placed lesson slot as KRÉTA sees it, once for each of its teachers: week, day, lesson,
// class or group, subject, teacher and room (by its KRÉTA name). Sorted, repeats kept.
QStringList lesson_slots(const ProjectAggregate& project) {
  const ExportSnapshot snapshot = build_export_snapshot(project);
  QHash<QString, int> lesson_numbers;
  for (const SnapshotSlot& slot : snapshot.time_slots) lesson_numbers.insert(slot.id, slot.lesson_number.value_or(-1));
  QHash<QString, QString> teacher_names;
  for (const SnapshotEntity& teacher : snapshot.teachers) teacher_names.insert(teacher.id, teacher.name);
  QStringList found;
  for (const TimetableLessonRow& row : build_timetable_rows(snapshot, kreta_plan(project, QStringLiteral("k.xlsx")))) {
    QStringList teachers = row.teacher_ids;
    teachers.removeDuplicates();
    for (const QString& slot_id : row.occupied_slot_ids) {
      for (const QString& teacher : teachers) {
        found << QStringList{row.week_mode,
                             QString::number(row.weekday_key),
                             QString::number(lesson_numbers.value(slot_id)),
                             row.group_id ? QStringLiteral("csoport:") + row.group_name : QStringLiteral("osztály:") + row.class_name,
                             row.subject_name,
                             teacher_names.value(teacher),
                             row.room_name}
                     .join(u'|');
      }
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

// The items of `left` that `right` lacks, repeats counted; at most a few, for the message.
QStringList missing_from(const QStringList& left, const QStringList& right) {
  std::map<QString, int> counts;
  for (const QString& item : right) ++counts[item];
  QStringList missing;
  for (const QString& item : left) {
    if (counts[item]-- > 0) continue;
    if (missing.size() < 8) missing << item;
  }
  return missing;
}

std::string outline(const std::map<QString, int>& counts) {
  QStringList parts;
  for (const auto& [type, count] : counts) parts << QStringLiteral("%1=%2").arg(type).arg(count);
  return parts.join(QStringLiteral(", ")).toStdString();
}

// The source class names of every group of the project, by group name.
std::map<QString, QStringList> group_classes(const ProjectAggregate& project) {
  std::map<QString, QStringList> classes;
  for (const auto& [id, group] : project.groups) {
    QStringList names;
    for (const QString& class_id : group.source_class_ids.isEmpty() ? QStringList{group.class_id} : group.source_class_ids) {
      names << project.classes.at(class_id).name;
    }
    names.removeDuplicates();
    classes[group.name] = names;
  }
  return classes;
}

// The demonstration lessons have one teacher each; a few placed single-slot lessons get a
// second teacher who is free at that time, as a co-taught lesson or a language group taught
// by two has.
ProjectAggregate with_co_teachers(ProjectAggregate project, int wanted) {
  const ExportSnapshot snapshot = build_export_snapshot(project);
  const std::vector<TimetableLessonRow> rows = build_timetable_rows(snapshot, kreta_plan(project, QStringLiteral("k.xlsx")));
  QSet<QString> busy;  // teacher, day and slot
  for (const TimetableLessonRow& row : rows) {
    for (const QString& teacher : row.teacher_ids) {
      for (const QString& slot : row.occupied_slot_ids) busy.insert(teacher + u'|' + row.day_id + u'|' + slot);
    }
  }
  int added = 0;
  for (const TimetableLessonRow& row : rows) {
    if (added == wanted) break;
    if (row.occupied_slot_ids.size() != 1 || row.teacher_ids.size() != 1) continue;
    for (const SnapshotEntity& teacher : snapshot.teachers) {
      const QString key = teacher.id + u'|' + row.day_id + u'|' + row.occupied_slot_ids.front();
      if (!teacher.active || busy.contains(key)) continue;
      busy.insert(key);
      project.lesson_cards.mutable_at(row.card_id).teacher_ids.append(teacher.id);
      ++added;
      break;
    }
  }
  EXPECT_EQ(added, wanted) << "free teachers to co-teach";
  return project;
}

// The placed groups whose rows the workbook writes without a class: KRÉTA's template has one
// class per row, so a group of several classes has an empty "Osztály".
QStringList groups_written_without_a_class(const ProjectAggregate& project) {
  QSet<QString> placed;
  for (const TimetableLessonRow& row : build_timetable_rows(build_export_snapshot(project), kreta_plan(project, QStringLiteral("k.xlsx")))) {
    if (row.group_id) placed.insert(row.group_name);
  }
  QStringList groups;
  for (const auto& [name, classes] : group_classes(project)) {
    if (classes.size() > 1 && placed.contains(name)) groups << name;
  }
  return groups;
}

struct RoundTripCase {
  const char* key;
  // The groups written without a class, among them those whose name gives only a grade.
  int groups_of_several_classes;

  friend void PrintTo(const RoundTripCase& school, std::ostream* out) { *out << school.key; }
};

class KretaRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(KretaRoundTrip, ADemonstrationSchoolComesBackWithEveryLessonSlotAndNoNewCheckErrors) {
  const QString key = QString::fromLatin1(GetParam().key);
  const ProjectAggregate original = with_co_teachers(demo::build_catalogue_demo(key), 6);
  QTemporaryDir folder;
  const QString target = folder.filePath(QStringLiteral("kreta.xlsx"));
  ASSERT_TRUE(write_kreta_timetable_xlsx(build_export_snapshot(original), kreta_plan(original, target)).success);

  const KretaTimetableImportService import;
  const KretaTimetablePreview preview = import.preview(target);
  // Every group of one class comes with its class, every group of several with the classes
  // that the workbook keeps for it, also those whose name gives only a grade; nobody is asked.
  const std::map<QString, QStringList> classes = group_classes(original);
  EXPECT_EQ(preview.unresolved_groups.join(QStringLiteral("; ")).toStdString(), "");
  QSet<QString> given;
  for (const auto& [group, names] : preview.group_class_names) {
    ASSERT_TRUE(classes.contains(group)) << group.toStdString();
    EXPECT_EQ(names, sorted_timetable_names(classes.at(group))) << group.toStdString();
    given.insert(group);
  }
  const QStringList several = groups_written_without_a_class(original);
  EXPECT_EQ(several.size(), GetParam().groups_of_several_classes);
  for (const QString& group : several) EXPECT_TRUE(given.contains(group)) << group.toStdString();
  const ProjectAggregate imported = import.build_project(preview, {.institution_name = original.metadata.institution_name,
                                                                   .display_name = original.metadata.display_name,
                                                                   .school_year = original.metadata.school_year,
                                                                   .group_classes = std::nullopt});

  const QStringList before = lesson_slots(original);
  const QStringList after = lesson_slots(imported);
  ASSERT_FALSE(before.isEmpty());
  EXPECT_EQ(after.size(), before.size());
  const QStringList lost = missing_from(before, after);
  EXPECT_TRUE(lost.isEmpty()) << "lesson slots lost on the way:\n" << lost.join(u'\n').toStdString();
  const QStringList gained = missing_from(after, before);
  EXPECT_TRUE(gained.isEmpty()) << "lesson slots that came from nowhere:\n" << gained.join(u'\n').toStdString();

  // No kind of check error that the school did not have, and none more often.
  const std::map<QString, int> errors_before = full_check_errors(original);
  const std::map<QString, int> errors_after = full_check_errors(imported);
  for (const auto& [type, count] : errors_after) {
    EXPECT_LE(count, errors_before.contains(type) ? errors_before.at(type) : 0)
        << type.toStdString() << "\nbefore: " << outline(errors_before) << "\nafter: " << outline(errors_after);
  }
}

// The multi-site school's grade groups take the classes of one site only (10.A–10.E of
// 10.A–10.I), so neither the grade nor the times of the classes' own lessons say them: only
// what the workbook keeps for them does.
INSTANTIATE_TEST_SUITE_P(DemonstrationSchools, KretaRoundTrip,
                         ::testing::Values(RoundTripCase{"basic_primary", 7}, RoundTripCase{"combined_school", 36},
                                         RoundTripCase{"expert_multisite", 84}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& school) { return std::string(school.param.key); });

}  // namespace
}  // namespace zorvek
