// A group named without its class whose own rows hold two lessons at one time with different
// teachers is several groups: the question about its classes names those rows.
#include "domain/errors.h"
#include "domain/kreta_timetable_names.h"
#include "importing/services/kreta_timetable_import_service.h"
#include "tests/importing/workbook_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvek {
namespace {

namespace kreta = kreta_timetable;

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

class TimetableSplitEvidence : public ::testing::Test {
 protected:
  KretaTimetablePreview preview(const std::vector<Row>& rows) {
    QStringList headers;
    for (QStringView header : kreta::WEEKLY_HEADERS) headers.append(header.toString());
    std::vector<QStringList> sheet{headers};
    for (const Row& row : rows) {
      sheet.push_back({QString::fromUtf16(row.week), QString::fromUtf16(row.day), QString::number(row.lesson),
                       QString::fromUtf16(row.class_name), QString::fromUtf16(row.group), QString::fromUtf16(row.subject),
                       QString::fromUtf16(row.teacher), QString::fromUtf16(row.room)});
    }
    const QString path = files.path(QStringLiteral("orarend%1.xlsx").arg(++count));
    test::write_xlsx(path, {{.name = kreta::WEEKLY_SHEET.toString(), .rows = sheet}});
    return KretaTimetableImportService().preview(path);
  }

  // The refusal of the build without answers.
  static QString refusal(const KretaTimetablePreview& preview) {
    try {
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
  int count = 0;
};

const QString ASKED_BY_NAME = QStringLiteral("Importálás előtt rendeld hozzá minden csoporthoz a forrásosztályait.");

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
  EXPECT_EQ(refusal(result), question);
}

TEST_F(TimetableSplitEvidence, OnlyTwoLessonsThatMeetProveTwoGroups) {
  struct Case {
    const char* title;
    Row second;  // beside "angol1" on Monday 1, every week, Kiss Anna in room 21
    QString asked;
  };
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
    EXPECT_TRUE(refusal(preview(rows)).startsWith(c.asked)) << refusal(preview(rows)).toStdString();
  }
  // Lessons of week A and week B never meet.
  const std::vector<Row> weeks{{u"Hét A", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Kiss Anna", u"21"},
                               {u"Hét B", u"Hétfő", 1, u"", u"angol1", u"Angol", u"Nagy Béla", u"22"}};
  EXPECT_EQ(refusal(preview(weeks)), ASKED_BY_NAME);
}

}  // namespace
}  // namespace zorvek
