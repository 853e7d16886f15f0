/*
 * Checks what connect does to a project file before the caller gets the connection. The tests
 * cover the settings of the read-only and read-write modes, the size limit, missing files, and
 * names that SQLite could take for URIs. Most of them write a recognisable user version through
 * one connection and read it back through another, which proves that both reached the same file.
 */
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/database_error.h"
#include "tests/persistence/sql_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

namespace zorvek {
namespace {

QString pragma(Connection& connection, const char* name) {
  Statement statement = connection.prepare(std::string("PRAGMA ") + name);
  return statement.step() ? statement.text_at(0) : QString();
}

// Setting the version forces a write, so a real database file exists afterwards.
void make_database(const QString& path, int user_version = 3) {
  Connection connection = connect(path);
  connection.set_user_version(user_version);
}

TEST(ConnectTest, AppliesTheSettingsOfEachMode) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("settings.zorvek"));
  struct Expected {
    bool read_only;
    const char* journal_mode;
    const char* synchronous;
    const char* query_only;
  };
  // The read-write case has to come first, because a read-only connect throws when the file is
  // missing.
  for (const Expected& expected : {Expected{false, "delete", "2", "0"}, Expected{true, "delete", "2", "1"}}) {
    Connection connection = connect(path, expected.read_only);
    EXPECT_EQ(pragma(connection, "trusted_schema"), QStringLiteral("0"));
    EXPECT_EQ(pragma(connection, "foreign_keys"), QStringLiteral("1"));
    EXPECT_EQ(pragma(connection, "busy_timeout"), QStringLiteral("5000"));
    EXPECT_EQ(pragma(connection, "query_only"), QLatin1String(expected.query_only));
    if (!expected.read_only) {
      EXPECT_EQ(pragma(connection, "journal_mode"), QLatin1String(expected.journal_mode));
      EXPECT_EQ(pragma(connection, "synchronous"), QLatin1String(expected.synchronous));
    } else {
      EXPECT_THROW(connection.execute("CREATE TABLE t (x)"), DatabaseError);
    }
    EXPECT_FALSE(connection.in_transaction());
  }
}

TEST(ConnectTest, ReadOnlyRefusesFilesOverTheSizeLimitBeforeOpening) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("large.zorvek"));
  make_database(path);
  // A sparse tail: SQLite ignores bytes after its last page.
  QFile file(path);
  // The limit is inclusive: a file of exactly this size opens, and one more byte is refused.
  ASSERT_TRUE(file.resize(MAX_PROJECT_BYTES));
  EXPECT_EQ(connect(path, true).user_version(), 3);

  ASSERT_TRUE(file.resize(MAX_PROJECT_BYTES + 1));
  try {
    connect(path, true);
    FAIL() << "oversized file opened";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A ZORVEK projektfájl túl nagy."));
  }
  // The limit applies to read-only connections; the same oversized file still opens for writing.
  EXPECT_EQ(connect(path).user_version(), 3);
}

TEST(ConnectTest, ReadOnlyNeverCreatesAFileWhileReadWriteDoes) {
  testing::ScratchFolder folder;
  const QString path = folder.file(QStringLiteral("missing.zorvek"));
  EXPECT_THROW(connect(path, true), std::filesystem::filesystem_error);
  EXPECT_FALSE(QFile::exists(path));
  connect(path).execute("CREATE TABLE t (x)");
  EXPECT_TRUE(QFile::exists(path));
}

// User file names are plain names: SQLite must never read them as URIs with parameters.
TEST(ConnectTest, UriCharactersInPathsAreOrdinaryCharacters) {
  testing::ScratchFolder folder;
  const QStringList names = {QStringLiteral("terv?mode=memory.zorvek"), QStringLiteral("a#b.zorvek"),
                             QStringLiteral("100%25 kész.zorvek"), QStringLiteral("file:proba.zorvek"),
                             QStringLiteral("ék ő?immutable=1#x.zorvek")};
  int version = 10;
  for (const QString& name : names) {
    const QString path = folder.file(name);
    // Every name gets its own version, 11 to 15, so opening the wrong file would show.
    make_database(path, ++version);
    EXPECT_TRUE(QFile::exists(path)) << name.toStdString();
    EXPECT_EQ(connect(path, true).user_version(), version) << name.toStdString();
  }
  // Counting the files catches a name that was cut off at a special character and created under
  // its shorter form.
  EXPECT_EQ(QDir(folder.file(QString())).entryList(QDir::Files).size(), names.size());

  // A relative name that starts with "file:" is a file in the working folder too.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.file(QString())));
  make_database(QStringLiteral("file:relativ.zorvek"), 42);
  const bool created = QFile::exists(folder.file(QStringLiteral("file:relativ.zorvek")));
  const int read_back = connect(QStringLiteral("file:relativ.zorvek"), true).user_version();
  // The working folder belongs to the whole process, so it is restored before the results are
  // judged.
  QDir::setCurrent(previous);
  EXPECT_TRUE(created);
  EXPECT_EQ(read_back, 42);
}

}  // namespace
}  // namespace zorvek
