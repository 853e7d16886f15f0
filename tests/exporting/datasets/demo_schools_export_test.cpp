/*
 * Exports each demonstration school to a KRÉTA workbook and compares the file, row by row, with a
 * list worked out separately from the timetable rows. One snapshot and one plan feed both sides,
 * so a difference can only come from how the workbook is written or read back.
 */
#include "application/project/demo_catalog.h"
#include "domain/school_year.h"
#include "exporting/datasets/timetable.h"
#include "exporting/excel/kreta_timetable.h"
#include "tests/exporting/workbook_reader.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

// One data row of the main sheet as text, columns A to J joined.
QString row_text(const QStringList& cells) { return cells.join(u'|'); }

TEST(DemonstrationSchoolsExport, EachKretaWorkbookHoldsEveryOccupiedSlotOfItsLessonsOnceForEachTeacher) {
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    SCOPED_TRACE(descriptor.key.toStdString());
    const ProjectAggregate project = demo::build_catalogue_demo(descriptor.key);
    const ExportSnapshot snapshot = build_export_snapshot(project);
    // The school year gives the validity period, which also fills the first two columns of each
    // expected row.
    const auto [start, end] = school_year_period_dates(project.metadata.school_year);
    QTemporaryDir folder;
    // The demonstration timetables are not complete: their unplaced cards are overridden.
    const ExportPlan plan({.kind = ExportKind::KretaTimetableXlsx,
                           .scope = TimetableScope::Classes,
                           .validity_start = QDate::fromString(start, Qt::ISODate),
                           .validity_end = QDate::fromString(end, Qt::ISODate),
                           .output_path = folder.filePath("kreta.xlsx"),
                           .allow_critical_errors = true});
    const ExportResult result = write_kreta_timetable_xlsx(snapshot, plan);

    // The map points into the snapshot's own slots, so the snapshot must stay alive and unchanged
    // while the map is used.
    QHash<QString, const SnapshotSlot*> slots_by_id;
    for (const SnapshotSlot& slot : snapshot.time_slots) slots_by_id.insert(slot.id, &slot);
    QHash<QString, QString> names;  // of classes and teachers, by id
    for (const SnapshotEntity& entity : snapshot.classes) names.insert(entity.id, entity.name);
    for (const SnapshotEntity& entity : snapshot.teachers) names.insert(entity.id, entity.name);
    QHash<QString, QStringList> group_sources;
    for (const SnapshotEntity& group : snapshot.groups) group_sources.insert(group.id, group.source_class_ids);
    QStringList expected;
    for (const TimetableLessonRow& row : build_timetable_rows(snapshot, plan)) {
      // A group of one class names that class; a group of several names none.
      QString class_name = row.class_name;
      if (row.group_id) {
        QStringList sources = group_sources.value(*row.group_id);
        // Repeated source classes count once, so a group listing the same class twice still names
        // it.
        sources.removeDuplicates();
        class_name = sources.size() == 1 ? names.value(sources.front()) : QString();
      }
      QStringList teachers = row.teacher_ids;
      teachers.removeDuplicates();
      // One workbook row stands for one slot and one teacher: a lesson over two slots with two
      // teachers gives four rows.
      for (const QString& id : row.occupied_slot_ids) {
        for (const QString& teacher : teachers) {
          expected << row_text({plan.validity_start()->toString("yyyy.MM.dd."),
                                plan.validity_end()->toString("yyyy.MM.dd."),
                                row.week_mode == u"every" ? "Minden héten" : "Hét " + row.week_mode, row.day_name,
                                QString::number(*slots_by_id.value(id)->lesson_number), class_name, row.group_name,
                                row.subject_name, names.value(teacher), row.room_name});
        }
      }
    }

    // Without this check, an empty timetable would match an empty sheet and prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(result.rows, expected.size());

    const QJsonObject main = testing::sheet_at(testing::read_back(folder.filePath("kreta.xlsx")), 0);
    const QJsonObject cells = main["cells"].toObject();
    QStringList written;
    // Row 1 is skipped as the heading; the data starts in row 2.
    for (int row = 2; row <= main["max_row"].toInt(); ++row) {
      QStringList values;
      // The ten columns A to J match the ten values joined above. A cell that is absent reads as
      // an empty string, which equals the empty class name of a group with several classes.
      for (QChar column = u'A'; column <= u'J'; column = QChar(column.unicode() + 1)) {
        values << cells[QStringLiteral("%1%2").arg(column).arg(row)]["value"].toString();
      }
      written << row_text(values);
    }
    // Comparing the lists as they are also checks the order of the rows and catches repeated ones.
    EXPECT_EQ(written, expected);
  }
}

}  // namespace
}  // namespace zorvek
