/*
 * Checks how a project file is judged before it is used, from its stored version number and its
 * format row. make_file() builds small files with a chosen version and format state, and outcome()
 * turns the result or the exception of a check into one string that can be compared. The first
 * test puts the same files through the open gate and the more lenient summary gate. The others
 * cover schema_version() on odd, oversized, missing and unreadable files, and the cause kept
 * inside its error.
 */
#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "persistence/schema_gate.h"
#include "tests/persistence/sql_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace zorvek {
namespace {

const QString NOT_A_PROJECT = QStringLiteral("A fájl nem ZORVEK Ridevuz projekt.");
const QString UNSUPPORTED = QStringLiteral("A fájl nem támogatott ZORVEK Ridevuz projekt.");
const QString MIGRATION = QStringLiteral(
    "A projekt a ZORVEK korábbi adatmodelljét használja; a megnyitáshoz biztonsági mentés és "
    "frissítés szükséges.");

// None and MissingTable both produce a file without application_meta. MissingRow creates the table
// but leaves out the 'format' row.
enum class Format { None, MissingTable, MissingRow, WrongValue, Correct };

QString make_file(const testing::ScratchFolder& folder, int version, Format format) {
  static int counter = 0;
  const QString path = folder.file(QStringLiteral("gate-%1.zorvek").arg(++counter));
  Connection connection = connect(path);
  connection.set_user_version(version);
  if (format != Format::MissingTable && format != Format::None) {
    connection.execute("CREATE TABLE application_meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    // The schema name says 27 whatever version the file gets. Version 26 still passes the summary
    // gate as 26, so the verdicts rest on the version number and the format row.
    connection.execute("INSERT INTO application_meta VALUES ('schema_name', 'ZORVEK V2 schema 27')");
  }
  if (format == Format::WrongValue) {
    connection.execute("INSERT INTO application_meta VALUES ('format', 'ZORVEK_V1')");
  } else if (format == Format::Correct) {
    connection.execute("INSERT INTO application_meta VALUES ('format', 'ZORVEK_V2')");
  }
  return path;
}

// The message of the error `check` raises, prefixed with its kind; "ok" when it passes.
QString outcome(const std::function<void()>& check) {
  // The first matching handler wins, so the two errors that carry a version stand before the plain
  // one. Other exceptions pass through and fail the test.
  try {
    check();
    return QStringLiteral("ok");
  } catch (const UnsupportedSchemaError& error) {
    return QStringLiteral("unsupported %1: ").arg(error.version()) + error.message();
  } catch (const MigrationRequiredError& error) {
    return QStringLiteral("migration %1: ").arg(error.version()) + error.message();
  } catch (const InvalidProjectFileError& error) {
    return QStringLiteral("invalid: ") + error.message();
  }
}

TEST(SchemaGateTest, JudgesTheVersionBeforeTheFormatRow) {
  testing::ScratchFolder folder;
  struct Case {
    int version;
    Format format;
    QString open_gate;
    QString summary_gate;
  };
  const QString unsupported_28 = QStringLiteral("unsupported 28: Nem támogatott ZORVEK projektverzió: 28.");
  // Version 28 is refused as unsupported even without a format table, because the version is
  // judged first. Version 5 without the table asks for migration at the open gate, while the
  // summary gate accepts old versions and so goes on to miss the format row.
  const QList<Case> cases = {
      {27, Format::Correct, QStringLiteral("ok"), QStringLiteral("ok 27")},
      {27, Format::MissingTable, "invalid: " + NOT_A_PROJECT, "invalid: " + NOT_A_PROJECT},
      {27, Format::MissingRow, "invalid: " + NOT_A_PROJECT, "invalid: " + NOT_A_PROJECT},
      {27, Format::WrongValue, "invalid: " + NOT_A_PROJECT, "invalid: " + NOT_A_PROJECT},
      {28, Format::None, unsupported_28, unsupported_28},
      {5, Format::None, "migration 5: " + MIGRATION, "invalid: " + NOT_A_PROJECT},
      {1, Format::Correct, "migration 1: " + MIGRATION, QStringLiteral("ok 1")},
      {26, Format::Correct, "migration 26: " + MIGRATION, QStringLiteral("ok 26")},
      {0, Format::Correct, "invalid: " + UNSUPPORTED, "invalid: " + UNSUPPORTED},
      {-1, Format::Correct, "invalid: " + UNSUPPORTED, "invalid: " + UNSUPPORTED},
  };
  for (const Case& test : cases) {
    const QString path = make_file(folder, test.version, test.format);
    Connection connection = connect(path, true);
    EXPECT_EQ(outcome([&] { validate_open_file(connection); }), test.open_gate)
        << "version " << test.version;
    // Assigned only when the check returns. A pass then reads "ok 27", for example, and a failure
    // is compared by its message alone.
    int summary_version = 0;
    const QString summary = outcome([&] { summary_version = validate_summary_file(connection); });
    EXPECT_EQ(summary == QStringLiteral("ok") ? QStringLiteral("ok %1").arg(summary_version) : summary,
              test.summary_gate)
        << "version " << test.version;
  }
}

TEST(SchemaVersionTest, ReadsAnyVersionAndReportsUnreadableFilesInHungarian) {
  testing::ScratchFolder folder;
  EXPECT_EQ(schema_version(make_file(folder, 31, Format::None)), 31);
  EXPECT_EQ(schema_version(make_file(folder, 4, Format::Correct)), 4);

  const QString empty = folder.file(QStringLiteral("empty.zorvek"));
  // The temporary QFile closes at the end of the statement and leaves a file of zero bytes. SQLite
  // reads that as an empty database of version 0, so reading succeeds and the gates do the
  // refusing.
  QFile(empty).open(QIODevice::WriteOnly);
  EXPECT_EQ(schema_version(empty), 0);
  {
    Connection connection = connect(empty, true);
    EXPECT_EQ(outcome([&] { validate_open_file(connection); }), "invalid: " + UNSUPPORTED);
    EXPECT_EQ(outcome([&] { validate_summary_file(connection); }), "invalid: " + UNSUPPORTED);
  }

  const QString text = folder.file(QStringLiteral("notes.zorvek"));
  QFile text_file(text);
  ASSERT_TRUE(text_file.open(QIODevice::WriteOnly));
  text_file.write(QByteArray("Ez egy szövegfájl, nem adatbázis.\n").repeated(200));
  text_file.close();
  const QString unreadable =
      QStringLiteral("invalid: A kiválasztott fájl nem olvasható SQLite projektként.");
  EXPECT_EQ(outcome([&] { schema_version(text); }), unreadable);

  const QString large = make_file(folder, 27, Format::Correct);
  // One byte more than 512 MiB (536,870,912). The file was a valid project before it grew, so its
  // size is the sole reason for the refusal.
  ASSERT_TRUE(QFile(large).resize(536'870'913));
  EXPECT_EQ(outcome([&] { schema_version(large); }), QStringLiteral("invalid: A ZORVEK projektfájl túl nagy."));

  const QString not_found = QStringLiteral("invalid: A projektfájl nem található.");
  EXPECT_EQ(outcome([&] { schema_version(folder.file(QStringLiteral("nincs.zorvek"))); }), not_found);
  // A folder with a project file's name must be reported like a missing file.
  ASSERT_TRUE(QDir(folder.file(QString())).mkdir(QStringLiteral("mappa.zorvek")));
  EXPECT_EQ(outcome([&] { schema_version(folder.file(QStringLiteral("mappa.zorvek"))); }), not_found);
}

TEST(SchemaVersionTest, KeepsTheUnderlyingFailureAsCause) {
  testing::ScratchFolder folder;
  const QString text = folder.file(QStringLiteral("garbage.zorvek"));
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  try {
    schema_version(text);
    FAIL() << "garbage read as a database";
  } catch (const InvalidProjectFileError& error) {
    // Must stop the test when empty, because rethrowing a null exception_ptr is undefined
    // behaviour.
    ASSERT_TRUE(error.cause());
    EXPECT_THROW(std::rethrow_exception(error.cause()), std::exception);
  }
}

}  // namespace
}  // namespace zorvek
