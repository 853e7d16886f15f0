/*
 * Checks the texts of the export enumerations and the rules that the ExportPlan constructor
 * enforces. Settings go in as an ExportPlanFields aggregate, which the constructor normalises or
 * refuses; refusal() turns either result into a string, so accepted and refused settings are
 * compared in the same way.
 */
#include "domain/export_contracts.h"

#include "tests/support/validation_message.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// The message of the refusal, or "" when the plan is accepted.
std::string refusal(ExportPlanFields fields) {
  // The callable moves from the by-value parameter it captures by reference, so it is good for a
  // single run.
  return validation_message([&fields] { ExportPlan plan(std::move(fields)); }).toStdString();
}

// The comparison is case-sensitive: the week is an upper-case "A", while the other texts here are
// lower case with underscores.
TEST(ExportContracts, EnumerationsKeepTheirStoredTexts) {
  EXPECT_EQ(value_text(TimetableScope::CurrentView), "current_view");
  EXPECT_EQ(value_text(TimetableScope::Subjects), "subjects");
  EXPECT_EQ(value_text(ExportKind::KretaTimetableXlsx), "kreta_timetable_xlsx");
  EXPECT_EQ(value_text(ExportKind::PrintPreview), "print_preview");
  EXPECT_EQ(value_text(WeekSelection::Both), "both");
  EXPECT_EQ(value_text(WeekSelection::A), "A");
  EXPECT_EQ(value_text(OverwritePolicy::Replace), "replace");
  EXPECT_EQ(value_text(PreflightSeverity::Information), "information");
}

TEST(ExportPlan, StoresProfilesSortedWithoutRepeatsAndKeepsDefaults) {
  const ExportPlan plan({.kind = ExportKind::Print,
                         .scope = TimetableScope::Classes,
                         .profile_ids = {"p2", "p1", "p2", "P3"}});
  // Four ids go in and three come out, the second "p2" being dropped. The order is case-sensitive,
  // which puts "P3" before "p1".
  EXPECT_EQ(plan.profile_ids(), QStringList({"P3", "p1", "p2"}));
  EXPECT_EQ(plan.week_selection(), WeekSelection::Both);
  EXPECT_EQ(plan.overwrite_policy(), OverwritePolicy::Fail);
  EXPECT_FALSE(plan.draft());
  EXPECT_FALSE(plan.allow_critical_errors());
  EXPECT_EQ(plan.contract_version(), "1");
  EXPECT_FALSE(plan.output_path().has_value());
}

TEST(ExportPlan, RefusesInconsistentSettings) {
  EXPECT_EQ(refusal({.kind = ExportKind::Print,
                     .validity_start = QDate(2026, 9, 2),
                     .validity_end = QDate(2026, 9, 1)}),
            "Az érvényesség kezdete nem lehet a vége után.");
  // Equal dates are a valid one-day period; only a start later than the end is refused.
  EXPECT_EQ(refusal({.kind = ExportKind::Print,
                     .validity_start = QDate(2026, 9, 1),
                     .validity_end = QDate(2026, 9, 1)}),
            "");
  // WeekSelection::Current needs to be told which week is current. A missing value and "every" are
  // refused with the same message, while "B" is accepted.
  EXPECT_EQ(refusal({.kind = ExportKind::Print, .week_selection = WeekSelection::Current}),
            "Az aktuális A/B hét explicit megadása kötelező.");
  EXPECT_EQ(refusal({.kind = ExportKind::Print,
                     .week_selection = WeekSelection::Current,
                     .current_week = QStringLiteral("every")}),
            "Az aktuális A/B hét explicit megadása kötelező.");
  EXPECT_EQ(refusal({.kind = ExportKind::Print,
                     .week_selection = WeekSelection::Current,
                     .current_week = QStringLiteral("B")}),
            "");
  // These kinds write a file, so they need a path, and one of blanks only counts as missing.
  // PrintPreview, checked after the loop, is accepted without any.
  for (ExportKind kind : {ExportKind::Pdf, ExportKind::HumanXlsx, ExportKind::KretaTimetableXlsx}) {
    EXPECT_EQ(refusal({.kind = kind}), "A fájlkimenethez célútvonal szükséges.");
    EXPECT_EQ(refusal({.kind = kind, .output_path = QStringLiteral("  ")}),
              "A fájlkimenethez célútvonal szükséges.");
    EXPECT_EQ(refusal({.kind = kind, .output_path = QStringLiteral("/tmp/orarend.pdf")}), "");
  }
  EXPECT_EQ(refusal({.kind = ExportKind::PrintPreview}), "");
}

}  // namespace
}  // namespace zorvek
