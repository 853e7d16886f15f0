/*
 * Checks the rules that ExportPlan applies when it is constructed, and the texts that value_text
 * gives for the enumerations. The plan tests either read back a valid plan's normalised fields and
 * defaults, or pass fields to refusal() and compare the message, where "" means accepted.
 */
#include "exporting/export_contracts.h"

#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The message of the refusal, or "" when the plan is accepted.
std::string refusal(ExportPlanFields fields) {
  // Constructing the plan is the whole check, since validation happens in the constructor; the
  // plan itself is dropped at once.
  return validation_message([&fields] { ExportPlan plan(std::move(fields)); }).toStdString();
}

TEST(ExportContracts, EnumerationsKeepTheirStoredTexts) {
  EXPECT_EQ(value_text(TimetableScope::CURRENT_VIEW), "current_view");
  EXPECT_EQ(value_text(TimetableScope::SUBJECTS), "subjects");
  EXPECT_EQ(value_text(ExportKind::KRETA_TIMETABLE_XLSX), "kreta_timetable_xlsx");
  EXPECT_EQ(value_text(ExportKind::PRINT_PREVIEW), "print_preview");
  EXPECT_EQ(value_text(WeekSelection::BOTH), "both");
  EXPECT_EQ(value_text(WeekSelection::A), "A");
  EXPECT_EQ(value_text(OverwritePolicy::REPLACE), "replace");
  EXPECT_EQ(value_text(PreflightSeverity::INFORMATION), "information");
}

TEST(ExportPlan, StoresProfilesSortedWithoutRepeatsAndKeepsDefaults) {
  const ExportPlan plan({.kind = ExportKind::PRINT,
                         .scope = TimetableScope::CLASSES,
                         .profile_ids = {"p2", "p1", "p2", "P3"}});
  // The order goes by character code, so the capital in "P3" puts it before "p1", and the second
  // "p2" is dropped.
  EXPECT_EQ(plan.profile_ids(), QStringList({"P3", "p1", "p2"}));
  EXPECT_EQ(plan.week_selection(), WeekSelection::BOTH);
  EXPECT_EQ(plan.overwrite_policy(), OverwritePolicy::FAIL);
  EXPECT_FALSE(plan.draft());
  EXPECT_FALSE(plan.allow_critical_errors());
  EXPECT_EQ(plan.contract_version(), "1");
  EXPECT_FALSE(plan.output_path().has_value());
}

TEST(ExportPlan, RefusesInconsistentSettings) {
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT,
                     .validity_start = QDate(2026, 9, 2),
                     .validity_end = QDate(2026, 9, 1)}),
            "Az érvényesség kezdete nem lehet a vége után.");
  // Equal dates are a valid period of one day; the start is refused only when it is later than the
  // end.
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT,
                     .validity_start = QDate(2026, 9, 1),
                     .validity_end = QDate(2026, 9, 1)}),
            "");
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT, .week_selection = WeekSelection::CURRENT}),
            "Az aktuális A/B hét explicit megadása kötelező.");
  // CURRENT needs the week named as A or B, so a text such as "every" is refused like a missing
  // one.
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT,
                     .week_selection = WeekSelection::CURRENT,
                     .current_week = QStringLiteral("every")}),
            "Az aktuális A/B hét explicit megadása kötelező.");
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT,
                     .week_selection = WeekSelection::CURRENT,
                     .current_week = QStringLiteral("B")}),
            "");
  for (ExportKind kind : {ExportKind::PDF, ExportKind::HUMAN_XLSX, ExportKind::KRETA_TIMETABLE_XLSX}) {
    EXPECT_EQ(refusal({.kind = kind}), "A fájlkimenethez célútvonal szükséges.");
    // A path of spaces alone counts as missing.
    EXPECT_EQ(refusal({.kind = kind, .output_path = QStringLiteral("  ")}),
              "A fájlkimenethez célútvonal szükséges.");
    // The same .pdf path passes for the two workbook kinds, so the plan does not compare the
    // extension with the kind.
    EXPECT_EQ(refusal({.kind = kind, .output_path = QStringLiteral("/tmp/orarend.pdf")}), "");
  }
  EXPECT_EQ(refusal({.kind = ExportKind::PRINT_PREVIEW}), "");
}

}  // namespace
}  // namespace zorvek
