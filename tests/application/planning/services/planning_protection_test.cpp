/*
 * Pins down the small value types and lookups around a planning run: the protected card list, the
 * optimisation settings, the status texts and the sorting of deferral codes into categories. The
 * two factories normalise or refuse their input first, and a fingerprint is then taken from the
 * accepted value. Refusals are compared by their exact Hungarian message, so rewording one of
 * those texts breaks a test here.
 */
#include "application/planning/services/planning_deferral_categories.h"
#include "application/planning/services/planning_protection.h"
#include "tests/support/validation_message.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <string>

namespace zorvek {
namespace {

TEST(PlanningProtectionTest, IdsAreSortedOnceAndTheFingerprintIsTheHashOfTheirCanonicalObject) {
  // The input is both unsorted and repeated, so b, a, b must come out as a, b; callers that
  // protect the same cards in another order get the same fingerprint.
  const PlanningProtection protection = make_planning_protection({"b", "a", "b"});
  EXPECT_EQ(protection.protected_card_ids, (QStringList{"a", "b"}));
  // The hash covers exact bytes: a space after a colon or comma in this literal would already give
  // another digest.
  const QByteArray expected =
      QCryptographicHash::hash(R"({"protected_card_ids":["a","b"]})", QCryptographicHash::Sha256).toHex();
  EXPECT_EQ(protection.fingerprint(), QString::fromLatin1(expected));
  // One empty ID refuses the whole list, even beside a valid one; it is not silently dropped.
  EXPECT_EQ(validation_message([] { make_planning_protection({"a", ""}); }),
            "A védelem csak nem üres stabil kártya-ID-kat tartalmazhat.");
}

TEST(PlanningProtectionTest, SettingsFingerprintsFollowEveryField) {
  const OptimisationSettings defaults = make_optimisation_settings({});
  EXPECT_EQ(defaults.change_budget, 24);
  EXPECT_EQ(defaults.budget, SearchBudget::normal());
  EXPECT_EQ(defaults.fingerprint(), make_optimisation_settings({}).fingerprint());
  // SHA-256 gives 32 bytes, written as 64 hexadecimal digits.
  EXPECT_EQ(defaults.fingerprint().size(), 64);
  // Each of these comparisons changes one field from the defaults, so a failure points to the
  // field that no longer reaches the fingerprint.
  EXPECT_NE(defaults.fingerprint(), make_optimisation_settings({.full_regeneration = true}).fingerprint());
  EXPECT_NE(defaults.fingerprint(), make_optimisation_settings({.budget = SearchBudget::thorough()}).fingerprint());
  // Zero is a valid change budget with a fingerprint of its own; refusal starts at -1.
  EXPECT_NE(defaults.fingerprint(), make_optimisation_settings({.change_budget = 0}).fingerprint());
  EXPECT_EQ(validation_message([] { make_optimisation_settings({.change_budget = -1}); }),
            "A változtatási keret nem lehet negatív.");
}

TEST(PlanningProtectionTest, EveryStatusHasItsValueAndLabel) {
  EXPECT_EQ(optimisation_status_value(OptimisationStatus::NoMovable), "no_movable");
  EXPECT_EQ(optimisation_status_label(OptimisationStatus::NotProven), "A választott idő alatt nem készült jobb terv");
  EXPECT_EQ(regeneration_status_value(RegenerationStatus::ImprovedScope), "improved_scope");
  EXPECT_EQ(regeneration_status_label(RegenerationStatus::InvalidConfiguration),
            "A kijelölés vagy a beállítás javítása szükséges");
}

TEST(PlanningDeferralCategoriesTest, CodesFallIntoTheirCategoriesAndUnknownOnesNeedTheUser) {
  struct Case {
    QString code;
    QString category;
    bool blocker;
  };
  // The blocker flag does not follow from the category: "other" and "teacher_missing" share
  // manual_unknown, yet only the first blocks. A new code therefore needs both answers decided
  // separately.
  const Case cases[] = {
      {"", "manual_unknown", false},
      {"other", "manual_unknown", true},
      {"teacher_missing", "manual_unknown", false},
      {"pending_week", "manual_unknown", false},
      {"profile_missing", "invalid_configuration", true},
      {"class_weekly_capacity_insufficient", "invalid_configuration", true},
      {"teacher_time_window_capacity_insufficient", "invalid_configuration", true},
      {"parallel_unit_incomplete", "invalid_configuration", false},
      {"compound_scope_incomplete", "dependency", false},
      {"group_source_schedule_incomplete", "dependency", true},
      {"final_validation_conflict", "no_target", true},
      {"resource_conflict", "no_target", false},
      {"budget_exhausted", "search_limit", false},
      {"search_limit", "search_limit", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    EXPECT_EQ(classify_planning_deferral(c.code), c.category);
    EXPECT_EQ(is_direct_planning_blocker(c.code), c.blocker);
  }
}

}  // namespace
}  // namespace zorvek
