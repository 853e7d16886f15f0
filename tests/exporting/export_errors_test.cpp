/*
 * Checks what the export errors carry: the message and preflight of a blocked output, and the code
 * that survives when an error is caught through a base class.
 */
#include "exporting/errors.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(ExportErrors, ABlockedErrorListsTheFirstFiveBlockersAndKeepsThePreflight) {
  ExportPreflightResult preflight;
  for (int number = 1; number <= 7; ++number) {
    preflight.issues.push_back(
        make_preflight_issue(QStringLiteral("code%1").arg(number), PreflightSeverity::Blocker, QStringLiteral("Hiba %1.").arg(number)));
  }
  // The warning is the eighth issue. It stays in the kept preflight but not in the message, which
  // stops after five of the seven blockers.
  preflight.issues.push_back(make_preflight_issue("w", PreflightSeverity::Warning, "Figyelmeztetés."));
  const ExportBlockedError blocked(preflight);
  EXPECT_EQ(blocked.message(),
            "A kimenet az ellenőrzési hibák miatt nem készíthető el.\n\n• Hiba 1.\n• Hiba 2.\n• Hiba 3.\n• Hiba 4.\n• Hiba 5.");
  EXPECT_EQ(blocked.preflight().issues.size(), 8u);
  EXPECT_EQ(ExportBlockedError(ExportPreflightResult{}).message(), "A kimenet az ellenőrzési hibák miatt nem készíthető el.");
}

TEST(ExportErrors, EveryKindKeepsItsCodeWhenCaughtAsTheFamily) {
  // The parameter is auto so that throw copies the concrete type. With a parameter of type
  // ExportError the thrown object would be cut down to the base, and the test would no longer show
  // what a derived error keeps.
  const auto code_of = [](const auto& error) -> QString {
    try {
      throw error;
    } catch (const ExportError& caught) {
      return caught.code();
    }
  };
  EXPECT_EQ(code_of(ExportError(QStringLiteral("x"))), "export_failed");
  EXPECT_EQ(code_of(ExportBlockedError(ExportPreflightResult{})), "export_blocked");
  EXPECT_EQ(code_of(ExportCancelledError()), "export_cancelled");
  try {
    throw ExportCancelledError();
  } catch (const ZorvekError& error) {
    EXPECT_TRUE(error.message().isEmpty());
  }
}

}  // namespace
}  // namespace zorvek
