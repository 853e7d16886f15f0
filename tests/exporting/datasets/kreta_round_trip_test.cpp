// The KRÉTA workbook that the program writes, read back by the program's own weekly timetable
// import: a school that leaves for KRÉTA and comes back must keep every lesson it had.
#include "application/project/demo_catalog.h"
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

TEST(KretaRoundTrip, ADemonstrationSchoolComesBackWithEveryLessonSlotAndNoNewCheckErrors) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    const ProjectAggregate original = with_co_teachers(demo::build_catalogue_demo(descriptor.key), 6);
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("kreta.xlsx"));
    ASSERT_TRUE(write_kreta_timetable_xlsx(build_export_snapshot(original), kreta_plan(original, target)).success);

    const KretaTimetableImportService import;
    const KretaTimetablePreview preview = import.preview(target);
    // The file names the class of every group of one class; the user gives the classes of
    // the groups of several, as the review asks.
    const std::map<QString, QStringList> classes = group_classes(original);
    std::map<QString, QStringList> supplied;
    for (const QString& group : preview.unresolved_groups) {
      ASSERT_TRUE(classes.contains(group)) << group.toStdString();
      EXPECT_GT(classes.at(group).size(), 1) << group.toStdString() << " has one class, which the file should name";
      supplied[group] = classes.at(group);
    }
    for (const auto& [group, names] : preview.group_class_names) {
      ASSERT_TRUE(classes.contains(group)) << group.toStdString();
      EXPECT_EQ(names, classes.at(group)) << group.toStdString();
    }
    const ProjectAggregate imported = import.build_project(preview, {.institution_name = original.metadata.institution_name,
                                                                     .display_name = original.metadata.display_name,
                                                                     .school_year = original.metadata.school_year,
                                                                     .group_classes = supplied});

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
}

}  // namespace
}  // namespace zorvek
