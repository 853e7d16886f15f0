/*
 * Runs failing callables through rethrow_passed_or_wrap and checks what finally reaches the
 * caller. outcome_of throws inside nested try blocks and flattens the arriving error into an
 * Outcome of strings, so one table can compare kind, message and cause. The last test goes without
 * that helper, because it must see which typed handler catches the error.
 */
#include "domain/error_wrapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace zorvek {
namespace {

const QString WRAPPED = QStringLiteral("A projekt mentése nem sikerült; a korábbi állapot megmaradt.");

// What reached the caller of an operation that lets schema errors and its own kind through.
struct Outcome {
  std::string kind;
  QString message;
  std::string cause;  // what() of the kept cause, if any
};

Outcome outcome_of(const std::function<void()>& failing) {
  try {
    try {
      failing();
    } catch (...) {
      // The first template argument is the kind to wrap into, the rest are the kinds let through.
      // PersistenceError appears in both roles, so one that already carries its own message
      // arrives with it instead of being buried under WRAPPED.
      rethrow_passed_or_wrap<PersistenceError, UnsupportedSchemaError, PersistenceError>(WRAPPED);
    }
  } catch (const ZorvekError& error) {
    // typeid on a reference to a polymorphic object gives the dynamic type, so the handler for the
    // base class still records the exact kind.
    Outcome outcome{.kind = typeid(error).name(), .message = error.message(), .cause = {}};
    if (error.cause()) {
      try {
        std::rethrow_exception(error.cause());
      } catch (const std::exception& cause) {
        outcome.cause = cause.what();
      }
    }
    return outcome;
  }
  // Reached only if failing() returns normally; the empty kind then matches no case.
  return {};
}

TEST(ErrorWrapping, PassesTheNamedKindsAndWrapsEverythingElseWithItsCause) {
  struct Case {
    const char* name;
    std::function<void()> failing;
    std::string kind;
    QString message;
    std::string cause;
  };
  const std::string persistence = typeid(PersistenceError).name();
  const Case cases[] = {
      {"a passed kind", [] { throw UnsupportedSchemaError(28); }, typeid(UnsupportedSchemaError).name(),
       UnsupportedSchemaError(28).message(), ""},
      {"the wrapper's own kind", [] { throw PersistenceError(QStringLiteral("Másik projekt.")); }, persistence,
       QStringLiteral("Másik projekt."), ""},
      {"another error of the family",
       [] { throw InvalidProjectFileError(QStringLiteral("A projektfájl nem található.")); }, persistence, WRAPPED,
       "A projektfájl nem található."},
      {"a sibling of a passed kind", [] { throw MigrationRequiredError(26); }, persistence, WRAPPED,
       MigrationRequiredError(26).message().toStdString()},
      {"a foreign failure", [] { throw std::runtime_error("disk I/O error"); }, persistence, WRAPPED,
       "disk I/O error"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = outcome_of(c.failing);
    EXPECT_EQ(outcome.kind, c.kind) << c.name;
    EXPECT_EQ(outcome.message, c.message) << c.name;
    EXPECT_EQ(outcome.cause, c.cause) << c.name;
  }
}

// ReferentialIntegrityError is caught here as itself although only its base ValidationError is
// named as passing. A copy made as the base would be sliced, miss the first handler and end in
// ADD_FAILURE.
TEST(ErrorWrapping, ADerivedErrorPassesAsItsBaseKindWithoutLosingItself) {
  try {
    try {
      throw ReferentialIntegrityError(QStringLiteral("A tanár még használatban van."));
    } catch (...) {
      rethrow_passed_or_wrap<InvalidProjectFileError, ValidationError>(QStringLiteral("Sérült."));
    }
  } catch (const ReferentialIntegrityError& error) {
    EXPECT_EQ(error.message(), QStringLiteral("A tanár még használatban van."));
    return;
  } catch (...) {
  }
  ADD_FAILURE() << "the referential error did not pass unchanged";
}

}  // namespace
}  // namespace zorvek
