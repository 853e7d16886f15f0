// Whose group each group name of a weekly timetable is: a row's class says it, a name that
// lists classes says it in any of KRÉTA's spellings, and what neither says is asked.
#include "domain/errors.h"
#include "importing/group_class_resolution.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/application/checks/full_check_errors.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/support/real_school_timetable.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace zorvek {
namespace {

using testing::full_check_errors;
using GroupReadings = std::vector<std::pair<QString, QStringList>>;

// Rows built cell by cell are written into a workbook file and previewed by
// KretaTimetableImportService, and a project is built from that preview where the test needs one.
// The preview's group_class_names hold the groups whose classes are settled and its
// unresolved_groups the names still to be asked, so most checks compare the two. Answers to asked
// names go back in through build_project as group_classes. Two tests leave this path: one gives
// the same spellings straight to the group marker functions, and the last compares a whole school
// under two namings, card by card.
QStringList timetable_row(const char16_t* day, int lesson, const char16_t* class_name, const char16_t* group,
                          const char16_t* subject, const char16_t* teacher) {
  return {QStringLiteral("Minden héten"), QString::fromUtf16(day), QString::number(lesson), QString::fromUtf16(class_name),
          QString::fromUtf16(group), QString::fromUtf16(subject), QString::fromUtf16(teacher),
          QStringLiteral("%1 terme").arg(QString::fromUtf16(teacher))};  // each teacher in a room of their own
}

class TimetableGroupIdentity : public ::testing::Test {
 protected:
  // The counter goes up before each write, so a test that previews twice gets orarend1.xlsx and
  // orarend2.xlsx and the second never overwrites the first. The classes argument brings in class
  // names that no row carries, as in the spelling test, whose rows all have an empty class cell.
  QString workbook(const std::vector<QStringList>& rows, const QStringList& classes = {}) {
    return test::write_kreta_weekly_workbook(files.path(QStringLiteral("orarend%1.xlsx").arg(++count)), rows, classes);
  }
  KretaTimetablePreview preview(const std::vector<QStringList>& rows, const QStringList& classes = {}) {
    return KretaTimetableImportService().preview(workbook(rows, classes));
  }
  // Takes a finished preview instead of rows, so a test can check a preview and then build from
  // that very one, even more than once with different answers. The default passes no answers at
  // all, which is not the same value as an empty map.
  static ProjectAggregate built(const KretaTimetablePreview& preview,
                                const std::optional<std::map<QString, QStringList>>& group_classes = std::nullopt) {
    return KretaTimetableImportService().build_project(preview, {.institution_name = QStringLiteral("Próba Gimnázium"),
                                                                 .display_name = QStringLiteral("Heti órarend"),
                                                                 .school_year = QStringLiteral("2026/2027"),
                                                                 .group_classes = group_classes});
  }

  test::Files files;
  // GoogleTest makes a new fixture for each test, so the numbering starts again with every test.
  int count = 0;
};

// Only the start of a warning is compared, so its later wording is free to change. A count at the
// start still matters: "2 csoportnév" does not match a warning that begins with "12 csoportnév".
bool has_warning_starting(const KretaTimetablePreview& preview, const QString& start) {
  return std::any_of(preview.warnings.begin(), preview.warnings.end(),
                     [&](const QString& warning) { return warning.startsWith(start); });
}

// The 2 counts names as the file writes them, not the groups made from them: "angol 1" and "angol
// 2" are two names that become four groups.
const QString SPLIT_WARNING = QStringLiteral("2 csoportnév több osztály soraiban is szerepel, ezért osztályonként külön");

TEST_F(TimetableGroupIdentity, ClassSplitsNamedWithoutTheirClassStayGroupsOfTheirOwnClass) {
  // Four groups on Monday 1, two halves of each class, named alike in both classes.
  const std::vector<QStringList> rows{
      timetable_row(u"Hétfő", 1, u"9.A", u"angol 1", u"Angol", u"Kiss Anna"),
      timetable_row(u"Hétfő", 1, u"9.A", u"angol 2", u"Angol", u"Nagy Béla"),
      timetable_row(u"Hétfő", 1, u"9.B", u"angol 1", u"Angol", u"Tóth Csilla"),
      timetable_row(u"Hétfő", 1, u"9.B", u"angol 2", u"Angol", u"Szabó Dénes"),
  };
  const KretaTimetablePreview result = preview(rows);
  const GroupReadings expected{{QStringLiteral("9.A angol 1"), {QStringLiteral("9.A")}},
                        {QStringLiteral("9.A angol 2"), {QStringLiteral("9.A")}},
                        {QStringLiteral("9.B angol 1"), {QStringLiteral("9.B")}},
                        {QStringLiteral("9.B angol 2"), {QStringLiteral("9.B")}}};
  EXPECT_EQ(result.group_class_names, expected);
  EXPECT_TRUE(result.unresolved_groups.isEmpty());
  // The third row's cell says only "angol 1". The lesson itself must carry the split name too, or
  // it would no longer match any entry of group_class_names.
  EXPECT_EQ(result.lessons[2].group_name, QStringLiteral("9.B angol 1"));
  // Said, not silent: the planner learns which names were split and how to join them.
  EXPECT_TRUE(has_warning_starting(result, SPLIT_WARNING)) << result.warnings.join(u'\n').toStdString();

  const ProjectAggregate project = built(result);
  EXPECT_EQ(test::class_names_by_group(project).size(), 4u);
  // All four lessons sit in the same cell, Monday 1, so an empty result also shows that the two
  // halves of one class are not counted as a clash.
  EXPECT_EQ(full_check_errors(project), (std::map<QString, int>{}));

  // The same rows shuffled, in lower case, give the same groups.
  const std::vector<QStringList> shuffled{
      timetable_row(u"Hétfő", 1, u"9.b", u"angol 2", u"Angol", u"Szabó Dénes"),
      timetable_row(u"Hétfő", 1, u"9.a", u"angol 1", u"Angol", u"Kiss Anna"),
      timetable_row(u"Hétfő", 1, u"9.b", u"angol 1", u"Angol", u"Tóth Csilla"),
      timetable_row(u"Hétfő", 1, u"9.a", u"angol 2", u"Angol", u"Nagy Béla"),
  };
  const KretaTimetablePreview lower = preview(shuffled);
  // The vector comparison checks order as well: the rows start with 9.b's "angol 2", yet 9.a's
  // "angol 1" comes first, so the order does not follow the rows. The prefix keeps the class as
  // the file spells it, "9.a" and not "9.A".
  EXPECT_EQ(lower.group_class_names, (GroupReadings{{QStringLiteral("9.a angol 1"), {QStringLiteral("9.a")}},
                                             {QStringLiteral("9.a angol 2"), {QStringLiteral("9.a")}},
                                             {QStringLiteral("9.b angol 1"), {QStringLiteral("9.b")}},
                                             {QStringLiteral("9.b angol 2"), {QStringLiteral("9.b")}}}));
}

TEST_F(TimetableGroupIdentity, OneNameInSeveralClassesIsOneGroupOnlyWhereTheFileSaysSo) {
  const QStringList both{QStringLiteral("9.A"), QStringLiteral("9.B")};
  struct Case {
    const char* name;
    std::vector<QStringList> rows;
    GroupReadings groups;
    QStringList unresolved;
  };
  // The second and third cases differ by one row: without 9.A on Tuesday 2, "fakt" no longer has
  // both classes at every lesson, and the name is asked. In the first case the lessons never meet,
  // but the name lists both classes and that is enough. In the last, a split would make "9.A angol
  // 1", which the Tuesday row already uses for a group, so splitting would merge two groups
  // unnoticed.
  const Case cases[] = {
      {"the name lists both classes",
       {timetable_row(u"Hétfő", 1, u"9.A", u"9.AB fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Kedd", 2, u"9.B", u"9.AB fakt", u"Fizika", u"Kiss Anna")},
       {{QStringLiteral("9.AB fakt"), both}},
       {}},
      {"every lesson given to both classes at once",
       {timetable_row(u"Hétfő", 1, u"9.A", u"fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Hétfő", 1, u"9.B", u"fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Kedd", 2, u"9.B", u"fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Kedd", 2, u"9.A", u"fakt", u"Fizika", u"Kiss Anna")},
       {{QStringLiteral("fakt"), both}},
       {}},
      {"some lessons together, others apart",
       {timetable_row(u"Hétfő", 1, u"9.A", u"fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Hétfő", 1, u"9.B", u"fakt", u"Fizika", u"Kiss Anna"),
        timetable_row(u"Kedd", 2, u"9.B", u"fakt", u"Fizika", u"Kiss Anna")},
       {},
       {QStringLiteral("fakt")}},
      {"a row without a class could be either class's",
       {timetable_row(u"Hétfő", 1, u"9.A", u"angol 1", u"Angol", u"Kiss Anna"),
        timetable_row(u"Hétfő", 2, u"9.B", u"angol 1", u"Angol", u"Nagy Béla"),
        timetable_row(u"Kedd", 3, u"", u"angol 1", u"Angol", u"Kiss Anna")},
       {},
       {QStringLiteral("angol 1")}},
      {"the split name is already a group of the file",
       {timetable_row(u"Hétfő", 1, u"9.A", u"angol 1", u"Angol", u"Kiss Anna"),
        timetable_row(u"Hétfő", 2, u"9.B", u"angol 1", u"Angol", u"Nagy Béla"),
        timetable_row(u"Kedd", 3, u"9.A", u"9.A angol 1", u"Angol", u"Tóth Csilla")},
       {{QStringLiteral("9.A angol 1"), {QStringLiteral("9.A")}}},
       {QStringLiteral("angol 1")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KretaTimetablePreview result = preview(c.rows);
    EXPECT_EQ(result.group_class_names, c.groups);
    EXPECT_EQ(result.unresolved_groups, c.unresolved);
    // A group that is asked is named in a warning of its own.
    EXPECT_EQ(has_warning_starting(result, QStringLiteral("1 csoportnév több osztály soraiban is szerepel, de a fájlból "
                                                          "nem dönthető el")),
              !c.unresolved.isEmpty());
  }
}

TEST_F(TimetableGroupIdentity, AnAnswerForAGroupKeepsEveryClassItsRowsName) {
  const KretaTimetablePreview result = preview({timetable_row(u"Hétfő", 1, u"9.A", u"angol 1", u"Angol", u"Kiss Anna"),
                                                timetable_row(u"Hétfő", 2, u"9.B", u"angol 1", u"Angol", u"Nagy Béla"),
                                                timetable_row(u"Kedd", 3, u"", u"angol 1", u"Angol", u"Kiss Anna")});
  // Stops here if the name is not asked, since the answers below would then be tested against a
  // group that needs none.
  ASSERT_EQ(result.unresolved_groups, QStringList{QStringLiteral("angol 1")});
  try {
    // The second row puts "angol 1" in 9.B, so an answer of 9.A alone would take that lesson away
    // from its class. An answer may settle the row without a class, but may not drop a class that
    // a row states.
    built(result, std::map<QString, QStringList>{{QStringLiteral("angol 1"), {QStringLiteral("9.A")}}});
    FAIL() << "a class of the group's rows was left out";
  } catch (const ValidationError& refusal) {
    // The whole message is compared, so a refusal for some other reason does not pass as this one.
    EXPECT_EQ(refusal.message(), QStringLiteral("A hozzárendelés nem hagyhatja el a fájlban megadott forrásosztályt."));
  }
  // The refused build leaves the preview usable, and the same one is built again with both
  // classes. The answer keeps "angol 1" as one group under its own name, with no split by class.
  const ProjectAggregate project =
      built(result, std::map<QString, QStringList>{{QStringLiteral("angol 1"), {QStringLiteral("9.A"), QStringLiteral("9.B")}}});
  EXPECT_EQ(test::class_names_by_group(project),
            (std::map<QString, QStringList>{{QStringLiteral("angol 1"), {QStringLiteral("9.A"), QStringLiteral("9.B")}}}));
}

TEST_F(TimetableGroupIdentity, ReadsEverySpellingOfAGroupOfSeveralClassesOrAsks) {
  // These are all the classes the workbook gets, which decides the last case below: "9/A-D"
  // reaches to 9.D, which is not among them, so the name is asked and not cut down to 9.A to 9.C.
  const QStringList classes{QStringLiteral("9.A"), QStringLiteral("9.B"), QStringLiteral("9.C")};
  struct Case {
    const char16_t* group;
    QStringList expected;  // empty: asked
  };
  // The expected classes are in the spelling of the class list, not of the group name: "9.a-b
  // német" gives 9.A and 9.B. "9.A német" is the plain case of one class, which must still be
  // settled without asking.
  const Case cases[] = {
      {u"9.A-B német", {"9.A", "9.B"}},    {u"9.AB német", {"9.A", "9.B"}},
      {u"9/A-B német", {"9.A", "9.B"}},    {u"9/A/B német", {"9.A", "9.B"}},
      {u"9.A/9.B német", {"9.A", "9.B"}},  {u"9.A, 9.B német", {"9.A", "9.B"}},
      {u"9.a-b német", {"9.A", "9.B"}},    {u"9/a/b/c német", {"9.A", "9.B", "9.C"}},
      {u"9.A–B német", {"9.A", "9.B"}},    {u"9.A német", {"9.A"}},
      // Lists that say more than one class in a way not read: asked, never 9.A alone.
      {u"9.A, B német", {}},               {u"9.A és B német", {}},
      {u"9.A & B német", {}},              {u"9/A-D német", {}},
  };
  for (const Case& c : cases) {
    const QString group = QString::fromUtf16(c.group);
    SCOPED_TRACE(group.toStdString());
    // The class cell is empty, so the group's name is the only thing that can tell its classes.
    const KretaTimetablePreview result = preview({timetable_row(u"Hétfő", 1, u"", c.group, u"Német", u"Kiss Anna")}, classes);
    if (c.expected.isEmpty()) {
      // Nothing may be settled beside the question: a reading that kept 9.A and also asked would
      // fail here.
      EXPECT_TRUE(result.group_class_names.empty());
      EXPECT_EQ(result.unresolved_groups, QStringList{group});
    } else {
      EXPECT_EQ(result.group_class_names, (GroupReadings{{group, c.expected}}));
    }
  }
}

TEST(GroupClassMarkerSpellings, TheMasterDataGroupsSheetReadsTheSameSpellings) {
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("9.A"), QStringLiteral("9A"));
  test::add_class(project, QStringLiteral("9.B"), QStringLiteral("9B"));
  for (const char16_t* name : {u"9/A-B német", u"9/A/B német", u"9.A-B német", u"9.AB német", u"9.A/9.B német"}) {
    const QString group = QString::fromUtf16(name);
    // The record is made by hand with nothing but a name in its payload, so the candidate classes
    // have to come from the name and the project's classes.
    const std::vector<GroupClassSuggestion> suggestions = build_group_class_suggestions(
        {ParsedRecord{.source_row_id = QStringLiteral("Csoportok!2"), .payload = {{QStringLiteral("name"), group}}}},
        project);
    // Must stop the test when it fails, because front() on an empty vector is undefined.
    ASSERT_EQ(suggestions.size(), 1u) << group.toStdString();
    EXPECT_EQ(suggestions.front().candidate_class_ids.size(), 2) << group.toStdString();
  }
  // A list the marker cannot read whole is uncertain, never the first class alone.
  const ParsedGroupClassMarker listed = parse_group_class_marker(QStringLiteral("9.A, B német"));
  // The workbook import asks about this same spelling in the test above; here the doubt shows as
  // the LowConfidence kind.
  EXPECT_EQ(listed.pattern_kind, GroupClassPatternKind::LowConfidence);
}

TEST_F(TimetableGroupIdentity, APathWithNoFileIsSaidToBeMissingNotDamaged) {
  try {
    // The path lies in the test's own folder, but nothing was ever written there.
    KretaTimetableImportService().preview(files.path(QStringLiteral("nincs ilyen.xlsx")));
    FAIL() << "a missing file was read";
  } catch (const ValidationError& refusal) {
    EXPECT_TRUE(refusal.message().startsWith(QStringLiteral("A fájl nem található"))) << refusal.message().toStdString();
  }
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Each card by its rows in the file, with its classes and its group's classes.
QStringList card_audiences(const ProjectAggregate& project) {
  // Cards are told apart by their notes and classes by their names, so two projects can be
  // compared without their ids having to agree. The group's name is not part of a line, so a group
  // may be called something else as long as its classes are the same.
  QStringList lines;
  const auto class_names = [&project](const QStringList& ids) {
    QStringList names;
    for (const QString& id : ids) names.append(project.classes.at(id).name);
    names.sort();
    return names.join(u',');
  };
  for (const auto& [id, card] : project.lesson_cards) {
    // A card without a group gets a null pointer here and an empty last column, so it still has
    // its line.
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    lines.append(QStringLiteral("%1 | %2 | %3").arg(card.notes, class_names(card.all_class_ids()),
                                                    group ? class_names(group->class_ids()) : QString()));
  }
  // Sorting takes away the order in which the project holds its cards. Equal lines stay, so a lost
  // or doubled card still shows as a difference.
  lines.sort();
  return lines;
}

// The real school in the naming of schools that leave the class out of a split's name: each
// "10.A angol 1" on a row of 10.A becomes "angol 1", so that one name stands in several
// classes. Each card keeps the classes, and its group the classes, that the school's own
// naming gives.
TEST(RealSchoolGroupIdentity, SplitsNamedWithoutTheirClassGiveEveryLessonTheClassesOfTheSchoolsOwnNaming) {
  const std::optional<test::RealSchoolTimetable> school =
      test::real_school_timetable(QStringLiteral(ZORVEK_REPOSITORY_ROOT), QStringLiteral("vmg"));
  if (!school) GTEST_SKIP() << "../shared/real-schools/vmg/kreta/ is not there";
  test::Files files;
  const QString stripped = files.path(QStringLiteral("osztaly-nelkul.xlsx"));
  QProcess writer;
  // The script skips the header row and cuts the class and the space after it from the group cell:
  // on a row of 10.A, "10.A angol 1" loses five characters and becomes "angol 1". A name such as
  // "10.A/B német" stays whole, as no space follows the class. With -c the arguments start at
  // sys.argv[1], so the school's workbook is read and the result is saved to the second path.
  writer.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral("-c"), QStringLiteral(R"(import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
for row in book['Órarend'].iter_rows(min_row=2):
    school_class, group = row[3].value, row[4].value
    if school_class and group and group.startswith(school_class + ' '):
        row[4].value = group[len(school_class) + 1:]
book.save(sys.argv[2]))"),
                school->workbook, stripped});
  // Waits up to five minutes. The exit code is read only once the process has finished, and a
  // failure stops the test before it previews a workbook that may not exist.
  ASSERT_TRUE(writer.waitForFinished(300'000) && writer.exitCode() == 0)
      << "openpyxl (python3-openpyxl) could not write the workbook: " << writer.readAllStandardError().toStdString();

  const KretaTimetableImportService service;
  const KretaTimetablePreview preview = service.preview(stripped);
  std::map<QString, QStringList> answers;
  // Only the names that the preview asks about get an answer, taken from the school's own
  // group_classes. Names split by class must come out right without any help.
  for (const QString& group : preview.unresolved_groups) answers[group] = school->group_classes.at(group);
  const ProjectAggregate own = test::imported_real_school(*school);
  const ProjectAggregate split = service.build_project(preview, {.institution_name = QStringLiteral("Valódi iskola"),
                                                                 .display_name = QStringLiteral("Heti órarend"),
                                                                 .school_year = QStringLiteral("2026/2027"),
                                                                 .group_classes = answers});
  // If "angol 1" of two classes were left as one group, there would be fewer groups than under the
  // school's own naming.
  EXPECT_EQ(split.groups.size(), own.groups.size());
  EXPECT_EQ(card_audiences(split), card_audiences(own));
}

}  // namespace
}  // namespace zorvek
