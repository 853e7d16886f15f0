#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "persistence/project_reader.h"
#include "persistence/schema_gate.h"
#include "persistence/sqlite/database_error.h"
#include "tests/persistence/project_file_support.h"
#include "tests/persistence/sample_project.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

enum class Outcome { read, refused };

// Opens, gates and reads a file the way loading a project does. Every failure must be one
// that loading reports as a damaged or foreign file: a project file error, a database error,
// a damaged stored value or a record that refuses its fields; anything else fails the test.
Outcome open_and_read(const QString& path) {
  try {
    schema_version(path);
    Connection connection = connect(path, true);
    validate_open_file(connection);
    read_all(connection);
    testing::integrity_problems(path);
    return Outcome::read;
  } catch (const ZorvekError&) {
    return Outcome::refused;
  } catch (const DatabaseError&) {
    return Outcome::refused;
  } catch (const std::invalid_argument&) {
    return Outcome::refused;
  }
}

void write_bytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class DamagedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString path = folder_.file(QStringLiteral("valid.zorvek"));
    testing::write_project_file(path, sample::sample_project());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    valid_ = file.readAll();
    ASSERT_GT(valid_.size(), 8192);
  }

  testing::ScratchFolder folder_;
  QByteArray valid_;
};

TEST_F(DamagedFileTest, TruncatedCopiesAreRefusedWithoutCrashing) {
  const QString path = folder_.file(QStringLiteral("truncated.zorvek"));
  int refused = 0;
  for (const qsizetype length : {qsizetype{0}, qsizetype{1}, qsizetype{15}, qsizetype{16},
                                 qsizetype{99}, qsizetype{100}, qsizetype{512}, qsizetype{4095},
                                 qsizetype{4096}, qsizetype{4097}, valid_.size() / 3,
                                 valid_.size() / 2, valid_.size() - 4096, valid_.size() - 1}) {
    write_bytes(path, valid_.left(length));
    if (open_and_read(path) == Outcome::refused) {
      ++refused;
    }
  }
  EXPECT_GE(refused, 12);
}

TEST_F(DamagedFileTest, BitFlippedCopiesNeverEscapeTheProjectFileErrors) {
  const QString path = folder_.file(QStringLiteral("flipped.zorvek"));
  QRandomGenerator random(20251215);
  int refused = 0;
  for (int round = 0; round < 120; ++round) {
    QByteArray bytes = valid_;
    // Mostly the header and the first pages, where the schema lives; some anywhere.
    const qsizetype limit = round % 3 == 0 ? bytes.size() : std::min<qsizetype>(bytes.size(), 8192);
    for (int flip = 0; flip < 1 + round % 4; ++flip) {
      const auto position = static_cast<qsizetype>(random.bounded(static_cast<quint32>(limit)));
      bytes[position] = static_cast<char>(bytes[position] ^ (1 << random.bounded(8)));
    }
    write_bytes(path, bytes);
    if (open_and_read(path) == Outcome::refused) {
      ++refused;
    }
  }
  EXPECT_GT(refused, 0);
}

TEST_F(DamagedFileTest, ForeignFilesAreRefused) {
  const QString path = folder_.file(QStringLiteral("foreign.zorvek"));
  for (const QByteArray& bytes : {QByteArray("SQLite format 3"), QByteArray(100, '\0'),
                                  QByteArray("PK\x03\x04 not a database").repeated(300),
                                  QByteArray("SQLite format 3\0", 16) + QByteArray(5000, '\xff')}) {
    write_bytes(path, bytes);
    EXPECT_EQ(open_and_read(path), Outcome::refused);
  }
}

}  // namespace
}  // namespace zorvek
