// Texts that no project may hold, written into a sound file by another program: bytes that
// are not UTF-8 and noncharacters. Opening names the record as a person finds it and the
// field, and the file opens with them replaced only when asked, staying as it was.
#include "persistence/unstorable_text.h"

#include "persistence/project_file_connection.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/persistence/sqlite_project_repository_test_support.h"
#include "tests/support/aggregate_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

}  // namespace
}  // namespace zorvek
