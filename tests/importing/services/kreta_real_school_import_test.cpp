// The real school's own clean weekly timetable imports clean, and the same file gives the
// same project each time.
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/check_service.h"
#include "application/checks/compound_planning_graph.h"
#include "domain/kreta_timetable_names.h"
#include "importing/adapters/xlsx/xlsx_security.h"
#include "importing/adapters/xlsx/xlsx_workbook.h"
#include "importing/sources/kreta_timetable/kreta_timetable_rows.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/importing/services/readable_import_result.h"
#include "tests/support/real_school_timetable.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>

namespace zorvek {
namespace {

std::vector<CheckIssue> error_findings(const ProjectAggregate& project) {
  DetachedProjectOwner owner(project, 1);
  CheckService checks(owner);
  std::vector<CheckIssue> errors;
  for (const CheckIssue& issue : checks.run()) {
    if (issue.severity == u"error") errors.push_back(issue);
  }
  return errors;
}

// A finding as a planner reads it: its type and its lessons by their rows in the file.
QString described(const ProjectAggregate& project, const CheckIssue& issue) {
  QStringList lessons;
  for (const QString& id : issue.lesson_card_ids) {
    const LessonCard& card = project.lesson_cards.at(id);
    lessons.append(QStringLiteral("%1 (%2)").arg(card.group_id ? project.groups.at(*card.group_id).name : QString(),
                                                 card.notes));
  }
  return QStringLiteral("%1: %2").arg(issue.check_type, lessons.join(QStringLiteral(" + ")));
}

std::optional<test::RealSchoolTimetable> vmg() {
  return test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
}

// The planner's reading of the import's rules, over the cleared timetable: no unit that the
// graph finds wrong, and none that holds a group, a teacher or a room twice; and the same
// file gives the same rules and findings.
TEST(RealSchoolTimetableImport, TheImportsRulesMakeUnitsThePlannerCanPlaceAndTheSameEachTime) {
  const std::optional<test::RealSchoolTimetable> school = vmg();
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const ProjectAggregate project = test::imported_real_school(*school);
  ProjectAggregate cleared = project;
  cleared.placements = {};
  const CompoundPlanningGraph graph = compile_compound_planning_graph(cleared);
  EXPECT_TRUE(graph.issues.isEmpty());
  QStringList doubled;
  for (const CompoundPlanningComponent& component : graph.components) {
    QStringList taken;
    for (const QString& id : component.card_ids) {
      const LessonCard& card = project.lesson_cards.at(id);
      for (const QString& resource : card.all_teacher_ids() + QStringList{card.group_id.value_or(QString())}) {
        if (taken.contains(resource)) doubled.append(card.notes);
        taken.append(resource);
      }
    }
  }
  EXPECT_EQ(doubled, QStringList{});
  EXPECT_EQ(test::readable_import_result(test::imported_real_school(*school)), test::readable_import_result(project));
}

// The school's own clean timetable shows no clash: halves that meet a partner on some lessons
// and have others alone, and lessons of one week beside weekly ones, are joined as they sit.
TEST(RealSchoolTimetableImport, TheSchoolsOwnTimetableImportsWithoutAClash) {
  const std::optional<test::RealSchoolTimetable> school = vmg();
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const ProjectAggregate project = test::imported_real_school(*school);
  QStringList clashes;
  for (const CheckIssue& issue : error_findings(project)) clashes.append(described(project, issue));
  EXPECT_EQ(clashes, QStringList{});
}

// The sheets of a workbook as texts, each row at its place (row 1 first), by sheet.
std::vector<test::WrittenSheet> sheets_as_texts(const QString& path) {
  XlsxWorkbook workbook = open_xlsx_read_only(preflight_xlsx(path));
  std::vector<test::WrittenSheet> sheets;
  for (std::size_t index = 0; index < workbook.worksheets().size(); ++index) {
    test::WrittenSheet sheet{.name = workbook.worksheets()[index].title, .rows = {}};
    workbook.read_sheet(index, {.dimension = [](const XlsxDimension&) { return qint64{8}; },
                                .row = [&](qint64 row_number, const std::vector<CellValue>& cells) {
                                  QStringList texts;
                                  for (const CellValue& cell : cells) texts.append(timetable_cell_text(cell));
                                  sheet.rows.resize(static_cast<std::size_t>(row_number));
                                  sheet.rows.back() = texts;
                                  return true;
                                }});
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

// The school's weekly timetable as people who edit it by hand write it: every row spells its
// class one of four ways ("10.A", "10/A", "10. A", "10.a") and its teacher with the spaces one
// of three ways (as KRÉTA does, a doubled space, a trailing one); the lookup sheet stays.
QString respelled_workbook(const QString& original, const test::Files& files) {
  static const QRegularExpression CLASS(QStringLiteral("^(\\d+)\\.([A-Z]+)$"));
  std::vector<test::WrittenSheet> sheets = sheets_as_texts(original);
  for (test::WrittenSheet& sheet : sheets) {
    if (sheet.name != kreta_timetable::WEEKLY_SHEET) continue;
    for (std::size_t index = 1; index < sheet.rows.size(); ++index) {
      QStringList& row = sheet.rows[index];
      if (row.size() < 7) continue;
      if (const QRegularExpressionMatch match = CLASS.match(row[3]); match.hasMatch()) {
        const QString grade = match.captured(1);
        const QString letter = match.captured(2);
        const QStringList spellings{grade + u'.' + letter, grade + u'/' + letter, grade + QStringLiteral(". ") + letter,
                                    grade + u'.' + letter.toLower()};
        row[3] = spellings[static_cast<qsizetype>(index % 4)];
      }
      if (index % 3 == 1) row[6].replace(QStringLiteral(" "), QStringLiteral("  "));
      if (index % 3 == 2) row[6].append(u' ');
    }
  }
  const QString path = files.path(QStringLiteral("respelled.xlsx"));
  test::write_xlsx(path, sheets);
  return path;
}

// The school's own timetable written with per-row spellings of its classes and teachers is
// the same school: as many classes and teachers, no clash, and the very rules and findings of
// the file as KRÉTA wrote it, the same on every import.
TEST(RealSchoolTimetableImport, PerRowSpellingsOfClassesAndTeachersGiveTheSameSchool) {
  const std::optional<test::RealSchoolTimetable> school = vmg();
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  const test::Files files;
  test::RealSchoolTimetable respelled = *school;
  respelled.workbook = respelled_workbook(school->workbook, files);
  const KretaTimetableImportService service;
  const KretaTimetablePreview original_preview = service.preview(school->workbook);
  const KretaTimetablePreview preview = service.preview(respelled.workbook);
  EXPECT_EQ(preview.lesson_count(), original_preview.lesson_count());
  EXPECT_EQ(preview.class_names, original_preview.class_names);
  EXPECT_EQ(preview.teacher_count(), original_preview.teacher_count());
  EXPECT_EQ(preview.unresolved_groups, original_preview.unresolved_groups);
  EXPECT_TRUE(std::any_of(preview.warnings.begin(), preview.warnings.end(), [](const QString& warning) {
    return warning.contains(QStringLiteral("osztály több írásmóddal is szerepel"));
  }));

  const ProjectAggregate project = test::imported_real_school(respelled);
  QStringList clashes;
  for (const CheckIssue& issue : error_findings(project)) clashes.append(described(project, issue));
  EXPECT_EQ(clashes, QStringList{});
  const QStringList result = test::readable_import_result(project);
  EXPECT_EQ(result, test::readable_import_result(test::imported_real_school(respelled)));
  EXPECT_EQ(result, test::readable_import_result(test::imported_real_school(*school)));
}

}  // namespace
}  // namespace zorvek
