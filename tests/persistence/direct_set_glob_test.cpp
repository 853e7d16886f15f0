/*
 * Puts the same GLOB questions to two in-memory databases, one passed through use_direct_set_glob
 * and one left alone, so the expected answers come from SQLite itself and not from a table. A
 * second test places the operator in a CHECK constraint and watches which inserts are refused. In
 * both, the setup call directly follows opening, before anything is prepared on that connection.
 */
#include "persistence/sqlite/direct_set_glob.h"

#include "persistence/sqlite/connection.h"
#include "persistence/sqlite/database_error.h"
#include "persistence/sqlite/statement.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace zorvek {
namespace {

// "?1 GLOB ?2" on the connection: 1 or 0, or none for NULL.
std::optional<int> glob(Connection& connection, const std::optional<QString>& text, const std::optional<QString>& pattern,
                        bool blob_text = false) {
  Statement statement = connection.prepare("SELECT ?1 GLOB ?2");
  if (blob_text && text) {
    // A blob is bound with its full length, so the bytes after an embedded zero are handed over
    // too. A missing text takes the other branch and stays NULL.
    statement.bind_blob(1, text->toUtf8());
  } else {
    statement.bind(1, text);
  }
  statement.bind(2, pattern);
  // A SELECT without FROM yields exactly one row, even when the answer is NULL.
  EXPECT_TRUE(statement.step());
  return statement.optional_int_at(0);
}

Connection memory_connection() {
  return Connection::open(QStringLiteral(":memory:"), Connection::OpenMode::ReadWriteCreate);
}

// Every answer is SQLite's own: the schema's set patterns over hashes, digits, capitals, other
// scripts, empty texts, NULL and a zero byte, and patterns that the direct pass does not know.
TEST(DirectSetGlob, AnswersAsSQLitesOwnGlob) {
  Connection plain = memory_connection();
  Connection direct = memory_connection();
  use_direct_set_glob(direct);
  const QString hash = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");
  // The second text differs from the hash only in its last character, index 63 of 64, so a scan
  // that stops early would miss it.
  const std::vector<std::optional<QString>> texts{hash,
                                                  QString(hash).replace(63, 1, u'F'),
                                                  QStringLiteral("0123456789"),
                                                  QStringLiteral("01234x6789"),
                                                  QStringLiteral("ab-cd"),
                                                  QStringLiteral("12é4"),
                                                  QStringLiteral("ő"),
                                                  QStringLiteral("12 "),
                                                  QString(),
                                                  std::nullopt};
  const std::vector<std::optional<QString>> patterns{QStringLiteral("*[^0-9a-f]*"), QStringLiteral("*[^0-9]*"),
                                                     QStringLiteral("*[^0-9a-f]"),  QStringLiteral("0*"),
                                                     QStringLiteral("[0-9]*"),      QStringLiteral("*[^0-9A-F]*"),
                                                     std::nullopt};
  int direct_set_answers = 0;
  for (const std::optional<QString>& text : texts) {
    for (const std::optional<QString>& pattern : patterns) {
      SCOPED_TRACE((text.value_or(QStringLiteral("NULL")) + QStringLiteral(" GLOB ") +
                    pattern.value_or(QStringLiteral("NULL"))).toStdString());
      // Comparing optionals keeps NULL apart from 0: two empty results are equal, an empty one and
      // a 0 are not.
      EXPECT_EQ(glob(direct, text, pattern), glob(plain, text, pattern));
      // Three patterns have this shape and nine texts are present, so the count reaches 27.
      if (text && pattern && pattern->startsWith(QStringLiteral("*[^0-9")) && pattern->endsWith(u'*')) ++direct_set_answers;
    }
  }
  EXPECT_GT(direct_set_answers, 0);
  // A text that holds a zero byte ends there for GLOB.
  const QString zero = QStringLiteral("12") + QChar(0) + QStringLiteral("x");
  EXPECT_EQ(glob(direct, zero, QStringLiteral("*[^0-9]*"), true), glob(plain, zero, QStringLiteral("*[^0-9]*"), true));
  // Pins the value as well: only "12" is examined, which has no non-digit, while reading on to the
  // x would give 1.
  EXPECT_EQ(glob(direct, zero, QStringLiteral("*[^0-9]*"), true), 0);
}

// The checks of a table still refuse what they refused.
TEST(DirectSetGlob, KeepsTheSchemasChecksRefusing) {
  Connection direct = memory_connection();
  use_direct_set_glob(direct);
  // A match makes NOT GLOB 0, which fails the CHECK.
  direct.execute("CREATE TABLE hashes (value TEXT NOT NULL CHECK (length(value) = 4 AND value NOT GLOB '*[^0-9a-f]*'))");
  Statement insert = direct.prepare("INSERT INTO hashes (value) VALUES (?1)");
  EXPECT_NO_THROW(insert.execute(QStringLiteral("0a9f")));
  // All three values have length 4, so the set alone decides: g lies just past f, and capitals
  // fall outside a-f.
  EXPECT_THROW(insert.execute(QStringLiteral("0a9g")), DatabaseError);
  EXPECT_THROW(insert.execute(QStringLiteral("0A9F")), DatabaseError);
}

}  // namespace
}  // namespace zorvek
