/*
 * Checks the values an import reports problems with: diagnostics and their codes, the order they
 * are shown in, the limits, and the error for an invalid plan. Bad codes, empty detail keys and
 * non-positive limits raise std::logic_error. Details and codes are sorted on the way in, so equal
 * problems read the same whatever order they were found in.
 */
#include "importing/import_diagnostics.h"
#include "importing/import_errors.h"
#include "importing/import_limits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using Severity = DiagnosticSeverity;
using Scope = DiagnosticScope;

TEST(ImportDiagnostic, AcceptsOnlyLowerCaseTokensAsCodes) {
  // Each code breaks one rule: a capital, a leading digit, a leading underscore, no text, a
  // hyphen. Digits and underscores are fine after the first letter, as abc_9_x shows.
  for (const char* code : {"Value_required", "9lives", "_hidden", "", "value-required"}) {
    EXPECT_THROW(diagnostic(QString::fromLatin1(code), Severity::Error, Scope::Field, QStringLiteral("k")),
                 std::logic_error)
        << code;
  }
  EXPECT_EQ(diagnostic(QStringLiteral("abc_9_x"), Severity::Error, Scope::Field, QStringLiteral("k")).code,
            QStringLiteral("abc_9_x"));
  // The code is valid here, so the empty detail key alone causes the refusal.
  EXPECT_THROW(diagnostic(DiagnosticCode::ValueRequired, Severity::Error, Scope::Field, QStringLiteral("k"),
                          {.details = {{QString(), qint64{1}}}}),
               std::logic_error);
}

TEST(ImportDiagnostic, CodesAreTheirLowerCaseNames) {
  EXPECT_EQ(code_text(DiagnosticCode::UnsupportedExtension), QStringLiteral("unsupported_extension"));
  // Each capital starts a new word, so XmlDtdUnsupported becomes three words joined by
  // underscores.
  EXPECT_EQ(code_text(DiagnosticCode::XmlDtdUnsupported), QStringLiteral("xml_dtd_unsupported"));
  EXPECT_EQ(code_text(DiagnosticCode::GroupTypeNormalized), QStringLiteral("group_type_normalized"));
}

TEST(ImportDiagnostic, StoresDetailsSortedByKey) {
  const ImportDiagnostic item = diagnostic(DiagnosticCode::RowLimitExceeded, Severity::Error, Scope::Sheet, QStringLiteral("k"),
                                           {.details = {{QStringLiteral("sheet"), QStringLiteral("A")},
                                                        {QStringLiteral("actual"), qint64{3}}}});
  ASSERT_EQ(item.details.size(), 2u);
  EXPECT_EQ(item.details[0].first, QStringLiteral("actual"));
}

TEST(ImportDiagnostic, SortsBySeverityThenScopeTextThenRow) {
  // Each item gets its own code, so the sorted codes alone show where every item went.
  const auto make = [](Severity severity, Scope scope, const char* row, const char* code) {
    return diagnostic(QString::fromLatin1(code), severity, scope, QStringLiteral("k"),
                      {.source_row_id = QString::fromLatin1(row)});
  };
  const std::vector<ImportDiagnostic> sorted = sorted_diagnostics({
      make(Severity::Information, Scope::Artifact, "a", "info"),
      make(Severity::Warning, Scope::Artifact, "a", "warn"),
      make(Severity::Error, Scope::Header, "a", "header_error"),
      make(Severity::Error, Scope::Field, "z", "field_error"),
      make(Severity::Error, Scope::Field, "b", "field_error_b"),
  });
  QStringList codes;
  for (const auto& item : sorted) codes.append(item.code);
  // Severity decides first, then the scope as text, where "field" precedes "header", and only then
  // the row. That is why header_error comes after field_error although its row "a" is before "z".
  EXPECT_EQ(codes, (QStringList{"field_error_b", "field_error", "header_error", "warn", "info"}));
}

TEST(ImportLimits, DefaultsAndPositiveFields) {
  // 100 times 1024 times 1024 bytes.
  EXPECT_EQ(DEFAULT_IMPORT_LIMITS.max_artifact_bytes, 104'857'600);
  EXPECT_EQ(DEFAULT_IMPORT_LIMITS.max_cell_count, 5'000'000);
  // Starts from the defaults, so the one field set to zero is the only one that can be refused.
  ImportLimits limits;
  limits.max_preview_samples = 0;
  try {
    checked_limits(limits);
    FAIL() << "accepted a zero bound";
  } catch (const std::logic_error& error) {
    // The message names the field at fault, which a plain EXPECT_THROW could not check.
    EXPECT_STREQ(error.what(), "max_preview_samples must be positive");
  }
}

TEST(ImportErrors, PlanInvalidKeepsItsCodesSortedWithRepeats) {
  const PlanInvalidError error({QStringLiteral("value_required"), QStringLiteral("column_missing"), QStringLiteral("value_required")});
  // Repeats are kept: value_required went in twice and comes out twice, so the list still shows
  // how many diagnostics stood behind it.
  EXPECT_EQ(error.diagnostic_codes(),
            (QStringList{QStringLiteral("column_missing"), QStringLiteral("value_required"), QStringLiteral("value_required")}));
  EXPECT_EQ(error.message(), QStringLiteral("plan_invalid: import.plan.invalid"));
}

}  // namespace
}  // namespace zorvek
