/*
 * Pins the message texts, version numbers, inheritance and kept causes of the ZORVEK error types,
 * which calling code depends on when it chooses a handler.
 */
#include "domain/errors.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

TEST(ErrorsTest, UnsupportedSchemaNamesTheVersionAndKeepsIt) {
  const UnsupportedSchemaError error(28);
  EXPECT_EQ(error.version(), 28);
  EXPECT_EQ(error.message(), QStringLiteral("Nem támogatott ZORVEK projektverzió: 28."));
  // STREQ compares bytes, so what() must carry the same UTF-8 text as message(), accents included.
  EXPECT_STREQ(error.what(), "Nem támogatott ZORVEK projektverzió: 28.");
}

TEST(ErrorsTest, MigrationRequiredDefaultsToVersionOneAndOmitsTheVersion) {
  const MigrationRequiredError without_version;
  const MigrationRequiredError with_version(12);
  EXPECT_EQ(without_version.version(), 1);
  EXPECT_EQ(with_version.version(), 12);
  // Versions 1 and 12 give the same text, so the number can be read only through version().
  EXPECT_EQ(without_version.message(), with_version.message());
  EXPECT_FALSE(with_version.message().contains(QStringLiteral("12")));
}

TEST(ErrorsTest, HierarchyIsCaughtByTheRightHandlers) {
  bool caught_as_validation = false;
  try {
    throw ReferentialIntegrityError(QStringLiteral("Hivatkozási hiba."));
  } catch (const ValidationError&) {
    caught_as_validation = true;
  }
  EXPECT_TRUE(caught_as_validation);

  bool caught_as_file_error = false;
  try {
    // The inner handler gets the first chance: a PersistenceError that derived from
    // ValidationError would stop there and fail. Otherwise it travels on to the outer handler for
    // ProjectFileError.
    try {
      throw PersistenceError(QStringLiteral("Mentési hiba."));
    } catch (const ValidationError&) {
      FAIL() << "PersistenceError must not be a ValidationError";
    }
  } catch (const ProjectFileError& error) {
    caught_as_file_error = true;
    EXPECT_EQ(error.message(), QStringLiteral("Mentési hiba."));
  }
  EXPECT_TRUE(caught_as_file_error);
}

TEST(ErrorsTest, KeepsTheWrappedCause) {
  const auto cause = std::make_exception_ptr(std::runtime_error("disk I/O error"));
  const PersistenceError error(QStringLiteral("A projekt mentése nem sikerült."), cause);
  // Must be an ASSERT, since rethrowing a null exception_ptr is undefined behaviour.
  ASSERT_TRUE(error.cause());
  try {
    std::rethrow_exception(error.cause());
  } catch (const std::runtime_error& inner) {
    EXPECT_STREQ(inner.what(), "disk I/O error");
  }
}

}  // namespace
}  // namespace zorvek
