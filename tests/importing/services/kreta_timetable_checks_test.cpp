// A weekly timetable that is free of clashes imports as a project that checks clean.
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/kreta_parallel_shapes.h"
#include "tests/support/kreta_weekly_school.h"

#include <gtest/gtest.h>

#include <map>

namespace zorvek {
namespace {

using testing::full_check_errors;

QStringList row(const char16_t* day, int lesson, const char16_t* class_name, const char16_t* group,
                const char16_t* subject, const char16_t* teacher, const char16_t* room) {
  return {QStringLiteral("Minden héten"), QString::fromUtf16(day), QString::number(lesson), QString::fromUtf16(class_name),
          QString::fromUtf16(group), QString::fromUtf16(subject), QString::fromUtf16(teacher), QString::fromUtf16(room)};
}

// A whole-class lesson beside two of its class's groups clashes with each of them.
void expect_two_class_clashes(const std::map<QString, int>& errors) {
  ASSERT_TRUE(errors.contains(QStringLiteral("class_or_group_time_overlap")));
  EXPECT_EQ(errors.at(QStringLiteral("class_or_group_time_overlap")), 2);
}

class TimetableImportChecks : public ::testing::Test {
 protected:
  ProjectAggregate imported(const std::vector<QStringList>& rows, const std::map<QString, QStringList>& group_classes) {
    const QString path =
        test::write_kreta_weekly_workbook(files.path(QStringLiteral("orarend%1.xlsx").arg(++count)), rows);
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
      row(u"Hétfő", 1, u"9.a", u"9.a angol 1", u"Angol", u"Kiss Anna", u"11"),
      row(u"Hétfő", 1, u"9.a", u"9.a angol 2", u"Angol", u"Nagy Béla", u"12"),
  };
  const ProjectAggregate project = imported(rows, {});
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));
  ASSERT_EQ(project.timetable_rules.size(), 1u);
  const TimetableRule& rule = project.timetable_rules.begin()->second;
  EXPECT_EQ(rule.rule_type, QStringLiteral("parallel_groups_same_time"));
  EXPECT_EQ(rule.requirement_level, QStringLiteral("mandatory"));
  EXPECT_EQ(rule.targets.groups.size(), 2);
}

TEST_F(TimetableImportChecks, ABlockThatAlwaysMeetsRunsInParallelWhateverGroupsSitBesideIt) {
  const test::KretaWeeklySchool block = test::block_never_alone();
  const ProjectAggregate project = imported(block.rows, block.group_classes);
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));
}

TEST_F(TimetableImportChecks, ClassHalvesThatRotateTheirSubjectsRunInParallelOnlyWhereTheyMeet) {
  const std::vector<QStringList> rows = test::halves_swapping_maths_and_english().rows;
  const ProjectAggregate project = imported(rows, {});
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));

  // A whole-class lesson beside the halves is still a clash with each of them.
  std::vector<QStringList> clashing = rows;
  clashing.push_back(row(u"Kedd", 3, u"9.a", u"", u"Történelem", u"Töri Tanár", u"T1"));
  expect_two_class_clashes(full_check_errors(imported(clashing, {})));
}

TEST_F(TimetableImportChecks, AGroupOfSeveralClassesTakesTheClassesItsNameSays) {
  // KRÉTA's rows have one class each, so a group of several classes comes without one.
  const std::vector<QStringList> rows{
      row(u"Hétfő", 1, u"9.C", u"", u"Matematika", u"Matek Tanár", u"M1"),
      row(u"Hétfő", 1, u"9.D", u"", u"Fizika", u"Fizika Tanár", u"F1"),
      row(u"Hétfő", 1, u"9.NY", u"", u"Angol nyelv", u"Angol Tanár", u"A1"),
      row(u"Kedd", 1, u"", u"9.C/D angol 2", u"Angol nyelv", u"Angol Tanár", u"A1"),
      row(u"Kedd", 2, u"", u"9.C–9.D fiú testnevelés", u"Testnevelés", u"Tesi Tanár", u"T1"),
  };
  const ProjectAggregate project = imported(rows, {});
  const std::map<QString, QStringList> classes = test::class_names_by_group(project);
  const QStringList both{QStringLiteral("9.C"), QStringLiteral("9.D")};
  EXPECT_EQ(classes, (std::map<QString, QStringList>{{QStringLiteral("9.C/D angol 2"), both},
                                                     {QStringLiteral("9.C–9.D fiú testnevelés"), both}}));
}

// A whole school in the shapes that KRÉTA's weekly timetables of real secondary schools
// take: grades 9 to 12 with classes a to d; whole-class lessons; halves of each class that
// rotate their subjects, as one group a half and as one group per subject and half; boys and
// girls in PE; each grade's language block across all its classes; and for each two classes
// a second-language block that meets twice, each time beside a split of one of its classes
// (which meets nowhere else). Every teacher and room
// serves one lesson a cell, so the timetable has no clash.
test::KretaWeeklySchool parallel_shapes_school() {
  static const QStringList DAYS{QStringLiteral("Hétfő"), QStringLiteral("Kedd"), QStringLiteral("Szerda"),
                                QStringLiteral("Csütörtök"), QStringLiteral("Péntek")};
  const QString every = QStringLiteral("Minden héten");
  test::KretaWeeklySchool school;
  const auto add = [&](int day, int lesson, const QString& class_name, const QString& group, const QString& subject,
                       const QString& teacher) {
    school.rows.push_back({every, DAYS[day], QString::number(lesson), class_name, group, subject, teacher,
                           teacher + QStringLiteral(" terme")});
  };
  for (int grade = 9; grade <= 12; ++grade) {
    QStringList classes;
    for (const char16_t letter : {u'a', u'b', u'c', u'd'}) classes.append(QStringLiteral("%1.%2").arg(grade).arg(QChar(letter)));
    for (const QString& name : classes) {
      for (int day = 0; day < 5; ++day) {
        add(day, 1, name, {}, QStringLiteral("Magyar nyelv"), name + QStringLiteral(" magyartanára"));
        add(day, 2, name, {}, QStringLiteral("Történelem"), name + QStringLiteral(" töritanára"));
      }
      const QString first = name + QStringLiteral(" 1. félosztály");
      const QString second = name + QStringLiteral(" 2. félosztály");
      const QString maths = QStringLiteral("Matematika");
      const QString english = QStringLiteral("Angol nyelv");
      add(0, 3, name, first, maths, name + QStringLiteral(" matektanára"));
      add(0, 3, name, second, english, name + QStringLiteral(" angoltanára"));
      add(1, 3, name, first, english, name + QStringLiteral(" angoltanára"));
      add(1, 3, name, second, maths, name + QStringLiteral(" matektanára"));
      add(2, 3, name, first, maths, name + QStringLiteral(" matektanára"));
      add(2, 3, name, second, maths, name + QStringLiteral(" másik matektanára"));
      // The same rotation as KRÉTA keeps it, one group per subject and half.
      const auto subject_group = [&name](const char16_t* subject, int half) {
        return QStringLiteral("%1 %2 %3").arg(name, QString::fromUtf16(subject)).arg(half);
      };
      add(0, 5, name, subject_group(u"matek", 1), maths, subject_group(u"matek", 1) + QStringLiteral(" tanára"));
      add(0, 5, name, subject_group(u"angol", 2), english, name + QStringLiteral(" angoltanára"));
      add(1, 5, name, subject_group(u"angol", 1), english, name + QStringLiteral(" angoltanára"));
      add(1, 5, name, subject_group(u"matek", 2), maths, subject_group(u"matek", 2) + QStringLiteral(" tanára"));
      add(2, 5, name, subject_group(u"matek", 1), maths, subject_group(u"matek", 1) + QStringLiteral(" tanára"));
      add(2, 5, name, subject_group(u"matek", 2), maths, subject_group(u"matek", 2) + QStringLiteral(" tanára"));
      add(3, 3, name, name + QStringLiteral(" fiú"), QStringLiteral("Testnevelés"), name + QStringLiteral(" fiútesi"));
      add(3, 3, name, name + QStringLiteral(" lány"), QStringLiteral("Testnevelés"), name + QStringLiteral(" lánytesi"));
    }
    for (const QString& language : {QStringLiteral("német"), QStringLiteral("francia"), QStringLiteral("spanyol")}) {
      const QString group = QStringLiteral("%1. évf. %2").arg(grade).arg(language);
      school.group_classes[group] = classes;
      for (int day = 0; day < 2; ++day) add(day, 4, {}, group, QStringLiteral("Idegen nyelv"), group + QStringLiteral(" tanára"));
    }
    for (int pair = 0; pair < 2; ++pair) {
      const QString one = classes[2 * pair];
      const QString other = classes[2 * pair + 1];
      const QString prefix = QStringLiteral("%1.%2%3").arg(grade).arg(one.back().toUpper()).arg(other.back().toUpper());
      for (int block = 1; block <= 2; ++block) {
        const QString group = QStringLiteral("%1 2.ny %2").arg(prefix).arg(block);
        school.group_classes[group] = {one, other};
        for (int day = 2; day < 4; ++day) add(day, 4, {}, group, QStringLiteral("Második idegen nyelv"), group + QStringLiteral(" tanára"));
      }
      add(2, 4, one, one + QStringLiteral(" etika"), QStringLiteral("Etika"), one + QStringLiteral(" etikatanára"));
      add(3, 4, other, other + QStringLiteral(" etika"), QStringLiteral("Etika"), other + QStringLiteral(" etikatanára"));
    }
  }
  return school;
}

TEST_F(TimetableImportChecks, AWholeSchoolInEveryParallelShapeChecksClean) {
  const test::KretaWeeklySchool school = parallel_shapes_school();
  ASSERT_GT(school.rows.size(), 300u);
  const ProjectAggregate project = imported(school.rows, school.group_classes);
  EXPECT_EQ(project.placements.size(), school.rows.size());
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));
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
  clashing.push_back(row(u"Hétfő", 4, u"10.b", u"", u"Matematika", u"Vendég Tanár", u"Vendég terem"));
  expect_two_class_clashes(full_check_errors(imported(clashing, school.group_classes)));
}

}  // namespace
}  // namespace zorvek
