/*
 * Compares canonical forms and their hashes with stored literals, for a snapshot with its scope
 * and context and for the budget, protection and settings records. Small records are compared as
 * readable JSON, where a failure shows the changed field, and larger ones as a hash, which only
 * tells that something moved. The inputs are fixed, dates included, so a mismatch comes from a
 * change in the fixture, the building of the records or their serialisation.
 */
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "fingerprints/project_canonical_data.h"
#include "fingerprints/stable_fingerprint.h"
#include "tests/support/aggregate_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Plans, change sets and stored results carry these hashes: the canonical bytes of a fixed
// snapshot and of the run's records must not move when the code that writes them does.
TEST(PlanningSnapshotCanonicalForm, AFixedSnapshotKeepsItsBytes) {
  // The selected cards are given out of order on purpose: the context keeps c2 before c1 in its
  // JSON, unlike the protected IDs, which are sorted.
  const PlanningViewContext context{.profile_id = "pr1",
                                    .week_scope = "all",
                                    .week_start = QDate(2026, 9, 7),
                                    .filters = {.class_id = "k1", .teacher_id = "t1"},
                                    .selected_card_ids = {"c2", "c1"},
                                    .view_kind = "teacher",
                                    .assign_rooms = true};
  const PlanningSnapshot snapshot =
      build_planning_snapshot(testing::reproducible_rich_project(), make_planning_scope({.whole_project = true}), context);

  EXPECT_EQ(snapshot.fingerprint.toStdString(), "b09ce2c2c8f89f1cd51f038e84ae485524292faf7a0346e641f23e7ac6d47a9a");
  EXPECT_EQ(stable_fingerprint(canonical_data(snapshot.scope)).toStdString(),
            "a0f2d270bd5cba89340bd5b139172819738405b550ce43a2198e060cbe3ad514");
  // Keys are in alphabetical order, unset filters are written as empty strings rather than left
  // out, and the date is wrapped in an "$iso" object, which keeps it distinct from plain text.
  EXPECT_EQ(canonical_data(snapshot.context).json().toStdString(),
            R"({"assign_rooms":true,"filters":{"class_id":"k1","group_id":"","room_id":"","subject_id":"","teacher_id":"t1"},)"
            R"("profile_id":"pr1","selected_card_ids":["c2","c1"],"view_kind":"teacher","week_scope":"all",)"
            R"("week_start":{"$iso":"2026-09-07"}})");
  EXPECT_EQ(stable_fingerprint(canonical_data(make_planning_scope({.class_ids = {"k2", "k1"}, .card_ids = {"c1"}})))
                .toStdString(),
            "4d61d54159da97e507fbb1ed0b8035fdc29c1861ffcaf3908d9852b51e87fb7f");
  // The whole canonical form too, change times included, which the semantic fingerprint drops.
  EXPECT_EQ(stable_fingerprint(CanonicalData(snapshot.project)).toStdString(),
            "12fa67eeb6a5d4670cc4f4a743b17ae7a4fce633138adf44d8223fe4eb0081c4");
}

TEST(PlanningSnapshotCanonicalForm, TheRunRecordsKeepTheirBytes) {
  SearchBudget budget = SearchBudget::normal();
  // 0.1 has no exact binary form, so it shows that the limit is written as a hexadecimal float,
  // which keeps every bit; the missing hard limit must appear as null and not vanish.
  budget.soft_time_limit_s = 0.1;
  budget.hard_time_limit_s = std::nullopt;
  EXPECT_EQ(canonical_data(budget).json().toStdString(),
            R"({"hard_time_limit_s":null,"max_cards":10000,"name":"Normál vizsgálat",)"
            R"("soft_time_limit_s":{"$float_hex":"0x1.999999999999ap-4"},"state_limit":200000,"strategy":"normal"})");
  EXPECT_EQ(make_planning_protection({"c2", "c1"}).fingerprint().toStdString(),
            "a1e826ebcae9344afeecb88f01815769b305738f518f7684fe21facfa736103f");
  // Reuses the altered budget from above, so changing its limits moves this hash as well as the
  // JSON.
  EXPECT_EQ(make_optimisation_settings({.budget = budget, .change_budget = 7, .accept_scope_closure = true})
                .fingerprint()
                .toStdString(),
            "e8276935fa1db65874af8c0f9ef2e589026f18fa61409e332b9d87514b429dd7");
}

}  // namespace
}  // namespace zorvek
