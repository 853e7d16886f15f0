// Texts that no project may hold, written into a sound file by another program: bytes that
// are not UTF-8 and noncharacters. Opening names the record as a person finds it and the
// field, and the file opens with them replaced only when asked, staying as it was.
#include "persistence/unstorable_text.h"

#include "domain/records/calendar.h"
#include "persistence/project_file_connection.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/support/qstring_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace zorvek {
namespace {

struct StoredTextCase {
  const char* name;
  const char* table;
  const char* column;
  const char* record_id;
  const char* hex_bytes;  // written as they are, with SQLite directly
  const char* expected_text;  // the text once opened with the replacement
};

TEST(UnstorableStoredText, NamesTheRecordAndFieldAndOpensWithReplacementOnlyWhenAsked) {
  const ProjectAggregate project = testing::rich_project();
  const LessonCard& card = project.lesson_cards.at(QStringLiteral("c1"));
  const QString card_shown = project.classes.at(card.class_id).name + QStringLiteral(" · ") +
                             project.subjects.at(card.subject_id).name + QStringLiteral(" · ") +
                             project.teachers.at(card.teacher_id).name;
  const StoredTextCase cases[] = {
      {"a cut-off sequence", "rooms", "name", "r1", "54C3", "T\uFFFD"},
      {"a byte that UTF-8 never has", "teachers", "name", "t2", "4B6FFF76C3A16373", "Ko\uFFFDvács"},
      {"an encoded surrogate", "subjects", "code", "sub2", "41EDA080", nullptr},
      {"a NUL character", "classes", "notes", "k2", "610062", "a\uFFFDb"},
      {"a noncharacter in a lesson card", "lesson_cards", "notes", "c1", "61EFBFBF", "a\uFFFD"},
      {"bad bytes in a lesson card", "lesson_cards", "notes", "c1", "C3", "\uFFFD"},
  };
  for (const StoredTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Iskola.zorvek"));
    const SQLiteProjectRepository repository;
    repository.create(path, project);
    {
      Connection connection = connect(path, false);
      connection.execute(std::string("UPDATE ") + c.table + " SET " + c.column + " = CAST(X'" + c.hex_bytes +
                         "' AS TEXT) WHERE id = '" + c.record_id + "'");
    }
    const QByteArray before = testing::file_bytes(path);

    std::optional<UnstorableText> where;
    try {
      repository.load(path);
    } catch (const UnstorableTextError& refusal) {
      where = refusal.where();
    } catch (const std::exception& other) {
      ADD_FAILURE() << "refused otherwise: " << other.what();
    }
    ASSERT_TRUE(where);
    EXPECT_EQ(where->table, QString::fromLatin1(c.table));
    EXPECT_EQ(where->column, QString::fromLatin1(c.column));
    const QLatin1String table(c.table);
    if (table == QLatin1String("lesson_cards")) {
      EXPECT_EQ(where->record, card_shown);
    }

    const ProjectAggregate opened = repository.load_replacing_unstorable_text(path).project;
    const QString id = QString::fromLatin1(c.record_id);
    QString text;
    if (table == QLatin1String("rooms")) text = opened.rooms.at(id).name;
    if (table == QLatin1String("teachers")) text = opened.teachers.at(id).name;
    if (table == QLatin1String("subjects")) text = opened.subjects.at(id).code;
    if (table == QLatin1String("classes")) text = opened.classes.at(id).notes;
    if (table == QLatin1String("lesson_cards")) text = opened.lesson_cards.at(id).notes;
    if (c.expected_text != nullptr) {
      EXPECT_EQ(text, QString::fromUtf8(c.expected_text));
    } else {
      EXPECT_TRUE(text.startsWith(QStringLiteral("A\uFFFD"))) << text.toStdString();
    }
    EXPECT_EQ(testing::file_bytes(path), before);
  }
}

// The refusal reads as a person finds the record: a lesson card by its class, subject and
// teacher, never by its id.
TEST(UnstorableStoredText, ALessonCardIsNamedByItsClassSubjectAndTeacher) {
  const ProjectAggregate project = testing::rich_project();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Iskola.zorvek"));
  SQLiteProjectRepository().create(path, project);
  {
    Connection connection = connect(path, false);
    connection.execute("UPDATE lesson_cards SET notes = CAST(X'FF' AS TEXT) WHERE id = 'c1'");
  }
  const LessonCard& card = project.lesson_cards.at(QStringLiteral("c1"));
  EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { SQLiteProjectRepository().load(path); }),
            QStringLiteral("A projektfájl egyik szövege nem menthető karaktert tartalmaz: a „%1 · %2 · %3” foglalkozás "
                           "„megjegyzés” mezője. A fájl többi része ép: megnyithatod úgy, hogy a ZORVEK ezeket a "
                           "karaktereket helyettesítő jelre (\uFFFD) cseréli; a fájl csak akkor változik, ha utána "
                           "mented.")
                .arg(project.classes.at(card.class_id).name, project.subjects.at(card.subject_id).name,
                     project.teachers.at(card.teacher_id).name));
}

// A name longer than its field takes, written by another program: the record is named with a
// few dozen characters of it and the bound, whether the file's own check or the project's
// rules refuse it, and the file opens with the text cut to its bound only when asked.
struct OverlongTextCase {
  const char* name;
  const char* table;
  const char* column;
  const char* record_id;
  const char* entity_and_field;  // as the message names them
  int limit;
};

void PrintTo(const OverlongTextCase& overlong, std::ostream* out) { *out << overlong.name; }

class OverlongStoredTextTest : public ::testing::TestWithParam<OverlongTextCase> {};

TEST_P(OverlongStoredTextTest, IsNamedBrieflyAndOpensCutToItsBoundOnlyWhenAsked) {
  const OverlongTextCase& overlong = GetParam();
  const ProjectAggregate project = testing::rich_project();
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Iskola.zorvek"));
  const SQLiteProjectRepository repository;
  repository.create(path, project);
  const QString long_text = QStringLiteral("Hosszú ") + QString(overlong.limit + 50, u'é');
  {
    Connection connection = connect(path, false);
    // As another program that skips the file's checks writes it.
    connection.execute("PRAGMA ignore_check_constraints = ON");
    Statement update = connection.prepare(std::string("UPDATE ") + overlong.table + " SET " + overlong.column +
                                          " = ?1 WHERE id = '" + overlong.record_id + "'");
    update.bind(1, long_text);
    update.step();
  }
  const QByteArray before = testing::file_bytes(path);
  const QString id = QString::fromLatin1(overlong.record_id);
  const QLatin1String table(overlong.table);
  // The record by its name, which is the long text itself where the name is too long.
  const QString record = QLatin1String(overlong.column) == QLatin1String("name")
                             ? long_text.left(40) + QStringLiteral("…")
                         : table == QLatin1String("rooms") ? project.rooms.at(id).name
                                                           : project.classes.at(id).name;

  EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { repository.load(path); }),
            QStringLiteral("A projektfájl egyik szövege hosszabb, mint amit a mezője megenged: a „%1” %2 mezője "
                           "legfeljebb %3 karakter lehet. A fájl többi része ép: megnyithatod úgy, hogy a ZORVEK a túl "
                           "hosszú szöveget ennyi karakterre rövidíti; a fájl csak akkor változik, ha utána mented.")
                .arg(record, QString::fromUtf8(overlong.entity_and_field))
                .arg(overlong.limit));

  const ProjectAggregate opened = repository.load_replacing_unstorable_text(path).project;
  QString text;
  if (table == QLatin1String("rooms")) text = QLatin1String(overlong.column) == QLatin1String("name")
                                                  ? opened.rooms.at(id).name
                                                  : opened.rooms.at(id).code;
  if (table == QLatin1String("teachers")) text = opened.teachers.at(id).name;
  if (table == QLatin1String("classes")) text = opened.classes.at(id).code;
  EXPECT_EQ(text, long_text.left(overlong.limit));
  EXPECT_EQ(testing::file_bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    ANameOverItsBound, OverlongStoredTextTest,
    ::testing::Values(
        // The project's rules bound it; the file does not.
        OverlongTextCase{"a_room_name", "rooms", "name", "r1", "terem „név”", 200},
        // The file's own check refuses it.
        OverlongTextCase{"a_teacher_name", "teachers", "name", "t2", "tanár „név”", 200},
        OverlongTextCase{"a_room_code", "rooms", "code", "r1", "terem „kód”", 40},
        OverlongTextCase{"a_class_code", "classes", "code", "k1", "osztály „kód”", 40}),
    [](const ::testing::TestParamInfo<OverlongTextCase>& param_info) { return std::string(param_info.param.name); });

// Bad bytes in a text that must agree with another, or in a field of JSON: the offer names it,
// and the file it offers opens. The institution's name goes replaced into both of its places;
// a rule whose settings no replacement makes readable is left out, and a profile's grades are
// set to a new profile's, as the offer says.
struct LeadingInCase {
  const char* name;
  const char* update;     // writes the bad bytes, with SQLite directly
  const char* refusal;    // the record, the field and what the open with replacement does
  std::function<void(const ProjectAggregate& opened)> check;
};

void PrintTo(const LeadingInCase& leading_in, std::ostream* out) { *out << leading_in.name; }

class ReplacementLeadsInTest : public ::testing::TestWithParam<LeadingInCase> {};

TEST_P(ReplacementLeadsInTest, TheOfferedOpenOpensTheFile) {
  ProjectAggregate project = testing::rich_project();
  std::vector<int> grades(12, 6);
  project.schedule_profiles.mutable_at(QStringLiteral("pr2")).latest_periods_by_grade = grades;
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Iskola.zorvek"));
  const SQLiteProjectRepository repository;
  repository.create(path, project);
  connect(path, false).execute(GetParam().update);
  const QByteArray before = testing::file_bytes(path);

  EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { repository.load(path); }).toStdString(),
            QStringLiteral("A projektfájl egyik szövege nem menthető karaktert tartalmaz: %1; a fájl csak akkor "
                           "változik, ha utána mented.")
                .arg(QString::fromUtf8(GetParam().refusal))
                .toStdString());
  GetParam().check(repository.load_replacing_unstorable_text(path).project);
  EXPECT_EQ(testing::file_bytes(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPlace, ReplacementLeadsInTest,
    ::testing::Values(
        LeadingInCase{"the_institutions_name",
                      "UPDATE institutions SET name = CAST(X'50E96C6461FF' AS TEXT)",
                      "a „P\uFFFDlda\uFFFD” intézmény „név” mezője. A fájl többi része ép: megnyithatod úgy, "
                      "hogy a ZORVEK ezeket a karaktereket helyettesítő jelre (\uFFFD) cseréli",
                      [](const ProjectAggregate& opened) {
                        EXPECT_EQ(opened.institution->name, QStringLiteral("P\uFFFDlda\uFFFD"));
                        EXPECT_EQ(opened.metadata.institution_name, opened.institution->name);
                      }},
        LeadingInCase{"the_institutions_name_in_the_project",
                      "UPDATE project SET institution_name = CAST(X'50E96C6461FF' AS TEXT)",
                      "az „Órarend 2025/2026” projekt „intézmény neve” mezője. A fájl többi része ép: "
                      "megnyithatod úgy, hogy a ZORVEK ezeket a karaktereket helyettesítő jelre (\uFFFD) cseréli",
                      [](const ProjectAggregate& opened) {
                        EXPECT_EQ(opened.metadata.institution_name, QStringLiteral("P\uFFFDlda\uFFFD"));
                        EXPECT_EQ(opened.institution->name, opened.metadata.institution_name);
                      }},
        LeadingInCase{"a_rules_settings",
                      // {"max_lessons_per_day\xFF":6}
                      "UPDATE timetable_rules SET config_json = "
                      "CAST(X'7B226D61785F6C6573736F6E735F7065725F646179FF223A367D' AS TEXT) WHERE id = 'rule1'",
                      "a „Kiss Anna napi maximuma” szabály „beállítások” mezője. A fájl többi része ép: megnyithatod "
                      "úgy, hogy a ZORVEK ezt a szabályt kihagyja, a többi ilyen karaktert pedig helyettesítő jelre "
                      "(\uFFFD) cseréli",
                      [](const ProjectAggregate& opened) {
                        EXPECT_FALSE(opened.timetable_rules.contains(QStringLiteral("rule1")));
                        EXPECT_TRUE(opened.timetable_rules.contains(QStringLiteral("rule2")));
                      }},
        LeadingInCase{"a_profiles_grades",
                      "UPDATE schedule_profiles SET latest_periods_by_grade_json = CAST(X'5B36FF5D' AS TEXT) "
                      "WHERE id = 'pr2'",
                      "az „Esti” órarendprofil „évfolyamonkénti legkésőbbi órák” mezője. A fájl többi része ép: "
                      "megnyithatod úgy, hogy a ZORVEK ennek az órarendprofilnak az évfolyamonkénti legkésőbbi óráit "
                      "az új profilok értékére állítja, a többi ilyen karaktert pedig helyettesítő jelre (\uFFFD) "
                      "cseréli",
                      [](const ProjectAggregate& opened) {
                        EXPECT_EQ(opened.schedule_profiles.at(QStringLiteral("pr2")).latest_periods_by_grade,
                                  std::vector<int>(DEFAULT_LATEST_PERIODS_BY_GRADE.begin(),
                                                   DEFAULT_LATEST_PERIODS_BY_GRADE.end()));
                      }}),
    [](const ::testing::TestParamInfo<LeadingInCase>& param_info) { return std::string(param_info.param.name); });

// A million bad bytes in one name: the message quotes a few dozen characters of it.
TEST(UnstorableStoredText, AHugeTextIsQuotedBriefly) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Iskola.zorvek"));
  const SQLiteProjectRepository repository;
  repository.create(path, testing::rich_project());
  {
    Connection connection = connect(path, false);
    Statement update = connection.prepare("UPDATE rooms SET name = CAST(?1 AS TEXT) WHERE id = 'r1'");
    update.bind_blob(1, QByteArray(1'000'000, '\xFF'));
    update.step();
  }
  EXPECT_EQ(testing::message_of<InvalidProjectFileError>([&] { repository.load(path); }),
            QStringLiteral("A projektfájl egyik szövege nem menthető karaktert tartalmaz: a „%1…” terem „név” mezője. A "
                           "fájl többi része ép: megnyithatod úgy, hogy a ZORVEK ezeket a karaktereket helyettesítő "
                           "jelre (\uFFFD) cseréli; a fájl csak akkor változik, ha utána mented.")
                .arg(QString(40, u'\uFFFD')));
  EXPECT_EQ(repository.load_replacing_unstorable_text(path).project.rooms.at(QStringLiteral("r1")).name, QString(200, u'\uFFFD'));
}

}  // namespace
}  // namespace zorvek
