/*
 * Checks the connection, statement and transaction wrappers against a real database file, made
 * anew for each test. The fixture opens it through connect(), the call that also sets the options
 * some tests rely on, and builds two tables linked by foreign keys with different delete actions.
 * The tests then send SQL through that one connection and check the rows read back, the type of
 * error thrown and its message.
 */
#include "persistence/project_file_connection.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/transaction.h"
#include "tests/persistence/sql_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <stdexcept>

namespace zorvek {
namespace {

class SqliteLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    connection_.emplace(connect(folder_.file(QStringLiteral("layer.db"))));
    testing::execute_sql(*connection_,
                         {QStringLiteral("CREATE TABLE parent (id TEXT PRIMARY KEY, name TEXT UNIQUE)"),
                          QStringLiteral("CREATE TABLE child (id TEXT PRIMARY KEY, "
                                         "parent_id TEXT REFERENCES parent(id) ON DELETE CASCADE, "
                                         "other_id TEXT REFERENCES parent(id) ON DELETE SET NULL, "
                                         "payload BLOB)")});
  }

  // The table name is joined into the SQL because SQLite cannot bind an identifier as a parameter.
  // A count without grouping yields exactly one row, 0 for an empty table, so the single step
  // needs no check.
  int count(const char* table) {
    Statement statement = connection_->prepare(std::string("SELECT count(*) FROM ") + table);
    statement.step();
    return statement.int_at(0);
  }

  // Declared before the connection, so it is destroyed after it: the database is closed before its
  // folder is removed.
  testing::ScratchFolder folder_;
  // Optional because the connection can be opened only in SetUp, from a path inside the folder.
  std::optional<Connection> connection_;
};

TEST_F(SqliteLayerTest, TransactionCommitsOnlyWhenAsked) {
  {
    Transaction transaction(*connection_);
    connection_->execute("INSERT INTO parent (id) VALUES ('dropped')");
  }
  EXPECT_EQ(count("parent"), 0);
  // SQLite refuses a BEGIN inside an open transaction, so the next block depends on the destructor
  // having ended this one.
  EXPECT_FALSE(connection_->in_transaction());

  try {
    Transaction transaction(*connection_);
    connection_->execute("INSERT INTO parent (id) VALUES ('unwound')");
    throw std::runtime_error("failure inside the transaction");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(count("parent"), 0);

  Transaction transaction(*connection_, Transaction::Mode::Immediate);
  connection_->execute("INSERT INTO parent (id) VALUES ('kept')");
  transaction.commit();
  EXPECT_EQ(count("parent"), 1);
}

TEST_F(SqliteLayerTest, ConstraintFailuresAreIntegrityErrorsWithSqliteMessage) {
  connection_->execute("INSERT INTO parent (id, name) VALUES ('a', 'x')");
  try {
    // The id differs from the first row's, so only the UNIQUE rule on name can fail. The expected
    // code is SQLite's extended one, which tells this case from other constraint failures.
    connection_->execute("INSERT INTO parent (id, name) VALUES ('b', 'x')");
    FAIL() << "duplicate accepted";
  } catch (const IntegrityError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("UNIQUE constraint failed: parent.name"));
    EXPECT_EQ(error.code(), SQLITE_CONSTRAINT_UNIQUE);
  }
  try {
    connection_->execute("SELECT * FROM missing_table");
    FAIL() << "query on a missing table ran";
  } catch (const IntegrityError&) {
    // Handlers are tried in order, so the narrower type must stand before DatabaseError to be
    // noticed.
    FAIL() << "a syntax error is not a constraint failure";
  } catch (const DatabaseError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("no such table: missing_table"));
  }
}

TEST_F(SqliteLayerTest, TypedBindsAndNamedColumnsRoundTrip) {
  // The length is given because the data starts with a zero byte: three escaped bytes and the
  // seven of " binary" make 10.
  const QByteArray blob("\x00\x01\xff binary", 10);
  Statement insert = connection_->prepare(
      "INSERT INTO parent (id, name) VALUES (?1, ?2)");
  // A null QString is stored as empty text, while an empty optional on the next line is stored as
  // NULL.
  insert.execute(QStringLiteral("empty"), QString());
  insert.execute(QStringLiteral("null"), std::optional<QString>());
  insert.execute(QStringLiteral("accents"), QStringLiteral("Őrült ű „idézet”"));
  Statement child = connection_->prepare(
      "INSERT INTO child (id, parent_id, other_id, payload) VALUES (?1, ?2, ?3, ?4)");
  child.bind_all(QStringLiteral("c"), QStringLiteral("empty"), std::optional<QString>(), nullptr);
  // Replaces the null just bound to the fourth parameter. Parameters are numbered from 1, result
  // columns from 0.
  child.bind_blob(4, blob);
  child.run();

  // text_at gives an empty string for both '' and NULL, so typeof is what tells the two rows
  // apart: "empty=/text" against "null=/null".
  Statement names = connection_->prepare("SELECT id, name, typeof(name) AS kind FROM parent ORDER BY id");
  const int kind = names.column(QStringLiteral("kind"));
  EXPECT_FALSE(names.find_column(QStringLiteral("missing")).has_value());
  EXPECT_THROW(names.column(QStringLiteral("missing")), DatabaseError);
  QStringList seen;
  while (names.step()) {
    seen.append(names.text_at(0) + QLatin1Char('=') + names.text_at(1) + QLatin1Char('/') +
                names.text_at(kind));
  }
  EXPECT_EQ(seen, (QStringList{QStringLiteral("accents=Őrült ű „idézet”/text"),
                               QStringLiteral("empty=/text"), QStringLiteral("null=/null")}));

  Statement payload = connection_->prepare("SELECT payload, other_id FROM child");
  ASSERT_TRUE(payload.step());
  EXPECT_EQ(payload.blob_at(0), blob);
  EXPECT_EQ(payload.optional_text_at(1), std::nullopt);
}

// Triggers are switched off on every connection; foreign-key actions must still work.
TEST_F(SqliteLayerTest, ForeignKeyActionsWorkWithTriggersOff) {
  // Row c points to p by parent_id and to q by other_id. Deleting q must only clear other_id; it
  // goes first because deleting p removes the whole row.
  testing::execute_sql(*connection_,
                       {QStringLiteral("INSERT INTO parent (id) VALUES ('p'), ('q')"),
                        QStringLiteral("INSERT INTO child (id, parent_id, other_id) VALUES ('c', 'p', 'q')"),
                        QStringLiteral("DELETE FROM parent WHERE id = 'q'")});
  Statement other = connection_->prepare("SELECT other_id FROM child");
  ASSERT_TRUE(other.step());
  EXPECT_TRUE(other.is_null(0));
  connection_->execute("DELETE FROM parent WHERE id = 'p'");
  EXPECT_EQ(count("child"), 0);
}

// A project file is outside input: whatever it holds must not run code or rewrite its schema.
TEST_F(SqliteLayerTest, HostileSchemaFeaturesStayInert) {
  EXPECT_THROW(connection_->execute("SELECT load_extension('/tmp/evil')"), DatabaseError);
  connection_->execute("PRAGMA writable_schema = ON");
  EXPECT_THROW(connection_->execute("DELETE FROM sqlite_master WHERE name = 'child'"),
               DatabaseError);
  // Creating the trigger is accepted. The last insert comes after the child row exists, so a
  // trigger that fired would delete it and the count would be 0.
  testing::execute_sql(*connection_,
                       {QStringLiteral("CREATE TRIGGER wipe AFTER INSERT ON parent BEGIN "
                                       "DELETE FROM child; END"),
                        QStringLiteral("INSERT INTO parent (id) VALUES ('p')"),
                        QStringLiteral("INSERT INTO child (id, parent_id) VALUES ('c', 'p')"),
                        QStringLiteral("INSERT INTO parent (id) VALUES ('fires-nothing')")});
  EXPECT_EQ(count("child"), 1);
  connection_->execute("CREATE VIEW planted AS SELECT * FROM parent");
  EXPECT_THROW(connection_->execute("SELECT * FROM planted"), DatabaseError);
}

}  // namespace
}  // namespace zorvek
