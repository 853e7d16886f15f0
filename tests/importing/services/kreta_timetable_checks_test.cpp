// A weekly timetable that is free of clashes imports as a project that checks clean.
#include "domain/kreta_timetable_names.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/kreta_weekly_school.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

namespace kreta = kreta_timetable;
using testing::full_check_errors;

class TimetableImportChecks : public ::testing::Test {
 protected:
  ProjectAggregate imported(const std::vector<QStringList>& rows, const std::map<QString, QStringList>& group_classes) {
    QStringList headers;
    for (QStringView header : kreta::WEEKLY_HEADERS) headers.append(header.toString());
    std::vector<QStringList> sheet{headers};
    sheet.insert(sheet.end(), rows.begin(), rows.end());
    const QString path = files.path(QStringLiteral("orarend%1.xlsx").arg(++count));
    test::write_xlsx(path, {{.name = kreta::WEEKLY_SHEET.toString(), .rows = sheet}});
    const KretaTimetableImportService service;
    return service.build_project(service.preview(path),
                                 {.institution_name = QStringLiteral("Próba Gimnázium"),
                                  .display_name = QStringLiteral("Heti órarend"),
                                  .school_year = QStringLiteral("2026/2027"),
                                  .group_classes = group_classes});
  }

  test::Files files;
  int count = 0;
};

TEST_F(TimetableImportChecks, GroupsThatTheFileListsTogetherRunInParallel) {
  const std::vector<QStringList> rows{
      {QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.a"),
       QStringLiteral("9.a angol 1"), QStringLiteral("Angol"), QStringLiteral("Kiss Anna"), QStringLiteral("11")},
      {QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("1"), QStringLiteral("9.a"),
       QStringLiteral("9.a angol 2"), QStringLiteral("Angol"), QStringLiteral("Nagy Béla"), QStringLiteral("12")},
  };
  const ProjectAggregate project = imported(rows, {});
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));
  ASSERT_EQ(project.timetable_rules.size(), 1u);
  const TimetableRule& rule = project.timetable_rules.begin()->second;
  EXPECT_EQ(rule.rule_type, QStringLiteral("parallel_groups_same_time"));
  EXPECT_EQ(rule.requirement_level, QStringLiteral("mandatory"));
  EXPECT_EQ(rule.targets.groups.size(), 2);
}

TEST_F(TimetableImportChecks, ARealSchoolsTimetableChecksCleanAndItsOwnClashesStay) {
  const test::KretaWeeklySchool school = test::kreta_weekly_school();
  ASSERT_GT(school.rows.size(), 600u);
  const ProjectAggregate project = imported(school.rows, school.group_classes);
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));
  // Co-teaching rows are one lesson with both teachers.
  std::size_t co_taught = 0;
  for (const auto& [id, card] : project.lesson_cards) co_taught += card.all_teacher_ids().size() > 1 ? 1 : 0;
  EXPECT_EQ(co_taught, 4u);
  EXPECT_EQ(project.placements.size(), school.rows.size() - co_taught);

  // A whole-class lesson beside its class's split is a clash of the school's own timetable,
  // and stays one.
  std::vector<QStringList> clashing = school.rows;
  clashing.push_back({QStringLiteral("Minden héten"), QStringLiteral("Hétfő"), QStringLiteral("4"),
                      QStringLiteral("10.b"), QString(), QStringLiteral("Matematika"), QStringLiteral("Vendég Tanár"),
                      QStringLiteral("Vendég terem")});
  const std::map<QString, int> errors = full_check_errors(imported(clashing, school.group_classes));
  ASSERT_TRUE(errors.contains(QStringLiteral("class_or_group_time_overlap")));
  EXPECT_EQ(errors.at(QStringLiteral("class_or_group_time_overlap")), 2);
}

}  // namespace
}  // namespace zorvek
