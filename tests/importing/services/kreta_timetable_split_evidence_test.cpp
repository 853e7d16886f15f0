// A group named without its class whose own rows hold two lessons at one time with different
// teachers is several groups: the question about its classes names those rows, and the review
// can split it into one group of each class that the planner gives each teacher's rows.
#include "domain/errors.h"
#include "importing/services/kreta_timetable_group_split.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/kreta_weekly_workbook_fixture.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

// One sheet row in the column order that preview() writes. The members are bare pointers to UTF-16
// text, so the text must outlive the row, which u"" literals do. An empty literal gives an empty
// cell, and that is how a group is written without its class.
struct Row {
  const char16_t* week;
  const char16_t* day;
  int lesson;
  const char16_t* class_name;
  const char16_t* group;
  const char16_t* subject;
  const char16_t* teacher;
  const char16_t* room;
};

// Each test takes its rows through a real workbook and the import's own reading, so the lessons,
// warnings and row numbers it checks are those of a file. refusal() then tells whether that
// reading can be built into a project.
class TimetableSplitEvidence : public ::testing::Test {
 protected:
  // Sheet rows count from 1 and the header takes the first, so rows[0] is "2. sor" in every
  // message and rows[i] is row i + 2. Inserting a row into a table shifts the numbers that the
  // expected texts name.
  KretaTimetablePreview preview(const std::vector<Row>& rows) {
    std::vector<QStringList> sheet;
    for (const Row& row : rows) {
      // The order of these cells is the order of the sheet's columns. The lesson number is written
      // as text like the rest.
      sheet.push_back({QString::fromUtf16(row.week), QString::fromUtf16(row.day), QString::number(row.lesson),
                       QString::fromUtf16(row.class_name), QString::fromUtf16(row.group), QString::fromUtf16(row.subject),
                       QString::fromUtf16(row.teacher), QString::fromUtf16(row.room)});
    }
    return KretaTimetableImportService().preview(
        test::write_kreta_weekly_workbook(files.path(QStringLiteral("orarend%1.xlsx").arg(++count)), sheet));
  }

  // The refusal of the build without answers.
  static QString refusal(const KretaTimetablePreview& preview) {
    // Gives the message of the ValidationError, or "(built)" when nothing is thrown, so one
    // comparison covers both outcomes. Another type of exception is not caught and fails the test.
    try {
      // With nullopt no classes are answered for any group, so a group still unresolved in the
      // preview has to stop the build here.
      KretaTimetableImportService().build_project(preview, {.institution_name = QStringLiteral("Próba Gimnázium"),
                                                            .display_name = QStringLiteral("Heti órarend"),
                                                            .school_year = QStringLiteral("2026/2027"),
                                                            .group_classes = std::nullopt});
    } catch (const ValidationError& error) {
      return error.message();
    }
    return QStringLiteral("(built)");
  }

  test::Files files;
  // Numbers the workbooks within a test: a test that calls preview() several times gets
  // orarend1.xlsx, orarend2.xlsx and so on, never one file written over another.
  int count = 0;
};

// The general request, expected when a group has no known class but its rows do not prove that it
// is several groups. Tests tell it from the question that names rows, so the two wordings must
// stay different.
const QString ASKED_BY_NAME = QStringLiteral("Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.");

// The clash is in rows[3] and rows[4], hence "5. és a 6. sora". The Tuesday lesson in row 4
// belongs to the same name but meets nothing, so the question must leave it out.
TEST_F(TimetableSplitEvidence, TwoLessonsOfOneNameAtOneTimeWithTwoTeachersAreAskedWithTheirRows) {
  // Two classes, and the halves of both written "angol1" without their class: on Monday 1 two
  // teachers give "angol1" in two rooms, which no one group can sit.
  const std::vector<Row> rows{
      {u"Minden héten", u"Hétfő", 2, u"9.A", u"", u"Matematika", u"Tóth Csilla", u"12"},
      {u"Minden héten", u"Hétfő", 2, u"9.B", u"", u"Matematika", u"Szabó Dénes", u"14"},
      {u"Minden héten", u"Kedd", 3, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
      {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
      {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"},
  };
  const QString question = QStringLiteral(
      "Az „angol1” csoportnak az 5. és a 6. sora egy időben van (Hétfő 1. óra), két tanárral (Kiss Anna, Nagy Béla): "
      "egy csoportnak nem lehet egyszerre két órája, ezért ez több osztály azonos nevű csoportja. Írd a sorok Osztály "
      "oszlopába az osztályukat, és importáld újra; ha mégis egy csoport, add meg az osztályait.");
  const KretaTimetablePreview result = preview(rows);
  ASSERT_EQ(result.unresolved_groups, QStringList{QStringLiteral("angol1")});
  EXPECT_TRUE(result.warnings.contains(question)) << result.warnings.join(u'\n').toStdString();
  // The preview's warning and the build's refusal carry the same text, so the planner reads one
  // question in both places.
  EXPECT_EQ(refusal(result), question);
}

// Two rows prove two groups only if day and lesson are equal, their weeks overlap, the teachers
// differ, and subject and room are not both the same. Each of the first four cases breaks one of
// these conditions and falls back to the general request; the last two keep them all.
TEST_F(TimetableSplitEvidence, OnlyTwoLessonsThatMeetProveTwoGroups) {
  struct Case {
    const char* title;
    Row second;  // beside "angol1" on Monday 1, every week, Kiss Anna in room 21
    QString asked;
  };
  // The fixed row is row 2 and the case's own row is row 3. A weekly lesson also takes place in
  // week A, so it meets the week A row, and the question then adds "A hét" to the time.
  const Case cases[] = {
      {"two teachers of one lesson (same subject and room)",
       {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"21"}, ASKED_BY_NAME},
      {"another time", {u"Minden héten", u"Hétfő", 2, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"}, ASKED_BY_NAME},
      {"another day", {u"Minden héten", u"Kedd", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"}, ASKED_BY_NAME},
      {"the same teacher", {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Német", u"Kiss Anna", u"22"}, ASKED_BY_NAME},
      {"another subject in the same room",
       {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Német", u"Nagy Béla", u"21"},
       QStringLiteral("Az „angol1” csoportnak a 2. és a 3. sora egy időben van (Hétfő 1. óra), két tanárral")},
      {"week A beside a weekly lesson", {u"Hét A", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"},
       QStringLiteral("Az „angol1” csoportnak a 2. és a 3. sora egy időben van (Hétfő 1. óra, A hét), két tanárral")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::vector<Row> rows{{u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"}, c.second};
    // Only the start is compared, because the two proving cases give just the opening of their
    // question.
    EXPECT_TRUE(refusal(preview(rows)).startsWith(c.asked)) << refusal(preview(rows)).toStdString();
  }
  // Lessons of week A and week B never meet.
  const std::vector<Row> weeks{{u"Hét A", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
                               {u"Hét B", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"}};
  EXPECT_EQ(refusal(preview(weeks)), ASKED_BY_NAME);
}

// 9.A and 9.B with their "angol1" halves written without their class: Kiss Anna and Nagy Béla
// teach them at one time on Monday 1; Kiss Anna has her half alone on Tuesday, and Nagy Béla
// gives Wednesday's lesson together with Tóth Csilla (the same subject and room).
const std::vector<Row> ANGOL1_ROWS{
    {u"Minden héten", u"Hétfő", 2, u"9.A", u"", u"Matematika", u"Tóth Csilla", u"12"},
    {u"Minden héten", u"Hétfő", 2, u"9.B", u"", u"Matematika", u"Szabó Dénes", u"14"},
    {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
    {u"Minden héten", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"},
    {u"Minden héten", u"Kedd", 3, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
    {u"Minden héten", u"Szerda", 4, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"},
    {u"Minden héten", u"Szerda", 4, u"", u"angol1", u"Angol", u"Tóth Csilla", u"22"},
};

// Teachers who give a lesson together, with one time, subject and room, fall into one share. Nagy
// Béla and Tóth Csilla share rows 7 and 8, which also draws in row 5, where Nagy Béla teaches
// alone. Tóth Csilla's mathematics in row 2 is not "angol1" and stays out.
TEST_F(TimetableSplitEvidence, EachTeachersRowsAreOneShareWithTheLessonsTheyGiveTogether) {
  const std::vector<KretaSplitShare> shares = split_shares(preview(ANGOL1_ROWS).lessons, QStringLiteral("angol1"));
  ASSERT_EQ(shares.size(), 2U);
  EXPECT_EQ(split_share_text(shares[0]), "Kiss Anna · 4., 6. sor");
  EXPECT_EQ(split_share_text(shares[1]), "Nagy Béla, Tóth Csilla · 5., 7., 8. sor");
}

TEST_F(TimetableSplitEvidence, ASplitMakesOneGroupOfEachClassThatBuildsWithoutAQuestion) {
  const KretaTimetablePreview read = preview(ANGOL1_ROWS);
  // The evidence is dereferenced unchecked, so the table must keep its meeting pair, rows 4 and 5
  // on Monday 1.
  const QString question = split_question(QStringLiteral("angol1"), *split_evidence(read.lessons, QStringLiteral("angol1")));
  // Makes sure the question was there before the split; otherwise its absence afterwards would
  // prove nothing.
  ASSERT_TRUE(read.warnings.contains(question));
  // Classes answer the shares by position: the first, 9.B, goes to Kiss Anna's share and the
  // second, 9.A, to the share of Nagy Béla and Tóth Csilla. Swapping them swaps the groups.
  const KretaTimetablePreview split =
      split_group_by_class(read, QStringLiteral("angol1"), {QStringLiteral("9.B"), QStringLiteral("9.A")});
  EXPECT_TRUE(split.unresolved_groups.isEmpty());
  // The groups come out with 9.A first although 9.B was given first, so this list does not follow
  // the order of the answers.
  EXPECT_EQ(split.group_class_names,
            (std::vector<std::pair<QString, QStringList>>{{QStringLiteral("9.A angol1"), {QStringLiteral("9.A")}},
                                                         {QStringLiteral("9.B angol1"), {QStringLiteral("9.B")}}}));
  // Read row by row: the two whole-class lessons keep an empty group, rows 4 and 6 go to 9.B, and
  // rows 5, 7 and 8 to 9.A.
  QStringList groups_by_row;
  for (const KretaTimetableLesson& lesson : split.lessons) groups_by_row.append(lesson.group_name);
  EXPECT_EQ(groups_by_row, (QStringList{{}, {}, QStringLiteral("9.B angol1"), QStringLiteral("9.A angol1"),
                                        QStringLiteral("9.B angol1"), QStringLiteral("9.A angol1"),
                                        QStringLiteral("9.A angol1")}));
  EXPECT_FALSE(split.warnings.contains(question));
  EXPECT_TRUE(split.warnings.contains(QStringLiteral(
      "Az „angol1” csoport sorai szerint a név több osztály csoportja, ezért osztályonként külön csoport lett belőle, "
      "az osztály nevével a csoportnév előtt: „9.B angol1” (Kiss Anna), „9.A angol1” (Nagy Béla, Tóth Csilla). Ha "
      "mégis egy csoport, javítsd a forrásfájlban, és importáld újra.")))
      << split.warnings.join(u'\n').toStdString();
  EXPECT_EQ(refusal(split), "(built)");
}

TEST_F(TimetableSplitEvidence, ASplitThatKeepsTwoLessonsAtOneTimeOrTakesAnotherGroupsNameIsRefused) {
  std::vector<Row> rows = ANGOL1_ROWS;
  // This is row 9, and its group already bears the name that a split giving 9.A to a share would
  // make.
  rows.push_back({u"Minden héten", u"Kedd", 5, u"9.A", u"9.A angol1", u"Angol", u"Kiss Anna", u"21"});
  const KretaTimetablePreview read = preview(rows);
  const auto refused = [&read](const QStringList& classes) {
    try {
      split_group_by_class(read, QStringLiteral("angol1"), classes);
    } catch (const ValidationError& error) {
      return error.message();
    }
    return QStringLiteral("(split)");
  };
  // With 9.B for both shares, rows 4 and 5 would again be one group at one time, the very clash
  // the split has to end.
  EXPECT_EQ(refused({QStringLiteral("9.B"), QStringLiteral("9.B")}),
            "A „9.B angol1” csoportnak így is két órája lenne egy időben (4. és 5. sor, Kiss Anna és Nagy Béla "
            "tanár): válassz a két tanár sorainak különböző osztályt.");
  EXPECT_EQ(refused({QStringLiteral("9.B"), QStringLiteral("9.A")}),
            "A „9.A angol1” csoportnév már szerepel a fájlban, ezért a csoport így nem bontható szét. Add meg "
            "inkább az osztályait.");
  // No row of this workbook has 9.C, so it is not among the classes to choose from.
  EXPECT_EQ(refused({QStringLiteral("9.B"), QStringLiteral("9.C")}),
            "A „9.C” osztály nem szerepel a választható osztályok között.");

  // Rows that name their class keep it.
  std::vector<Row> named = ANGOL1_ROWS;
  // These become rows 9 and 10. They tie Kiss Anna's share to 9.A and Nagy Béla's to 9.B, so only
  // one order of answers is left.
  named.push_back({u"Minden héten", u"Csütörtök", 1, u"9.A", u"angol1", u"Angol", u"Kiss Anna", u"21"});
  named.push_back({u"Minden héten", u"Csütörtök", 2, u"9.B", u"angol1", u"Angol", u"Nagy Béla", u"22"});
  const KretaTimetablePreview asked = preview(named);
  ASSERT_EQ(asked.unresolved_groups, QStringList{QStringLiteral("angol1")});
  try {
    split_group_by_class(asked, QStringLiteral("angol1"), {QStringLiteral("9.B"), QStringLiteral("9.A")});
    ADD_FAILURE() << "split";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "A 9. sor a „9.A” osztály órája, ezért nem kerülhet a „9.B angol1” csoportba.");
  }
  // The same preview accepts the opposite order, so the refusal above left it usable and came from
  // the order of the classes alone.
  EXPECT_EQ(refusal(split_group_by_class(asked, QStringLiteral("angol1"), {QStringLiteral("9.A"), QStringLiteral("9.B")})),
            "(built)");
}

}  // namespace
}  // namespace zorvek
