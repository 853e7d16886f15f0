#include "ui/shell/import_failures.h"

#include "domain/errors.h"
#include "importing/import_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zorvek {
namespace {

// The import flows explain the failures they expect; a programmer fault is not one of them and
// goes on to the program's fault handling.
TEST(ImportFailures, OnlyUserAndFileFailuresAreExpected) {
  struct Case {
    const char* name;
    std::exception_ptr failure;
    bool expected;
  };
  const Case cases[] = {
      {"import error", std::make_exception_ptr(ImportCoreError(QStringLiteral("E"), QStringLiteral("k"))), true},
      {"refused value", std::make_exception_ptr(ValidationError(QStringLiteral("Hibás érték."))), true},
      {"project file", std::make_exception_ptr(PersistenceError(QStringLiteral("Nem menthető."))), true},
      {"file system",
       std::make_exception_ptr(std::filesystem::filesystem_error("x", std::make_error_code(std::errc::io_error))),
       true},
      {"at() out of range", std::make_exception_ptr(std::out_of_range("map::at")), false},
      {"invalid argument", std::make_exception_ptr(std::invalid_argument("stoi")), false},
      {"logic error", std::make_exception_ptr(std::logic_error("broken invariant")), false},
      {"nothing", nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_expected_import_failure(c.failure), c.expected) << c.name;
}

}  // namespace
}  // namespace zorvek
