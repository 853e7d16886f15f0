/*
 * Feeds hand-written skips and evidence to the planning advisor and compares the whole result,
 * down to the Hungarian text. Skipped cards pass through evidence_from_plan, which merges those
 * with one cause, and rank_advisor_suggestions then turns the evidence into ordered advice. The
 * last test leaves that path and checks how feasibility_breakdown sorts unplaced cards into its
 * counts. The tests share no state, as each builds its own plan, evidence or snapshot.
 */
#include "application/planning/services/feasibility_breakdown.h"
#include "application/planning/services/planning_advisor.h"

#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// c2 and c1 share a reason code and a title, and their reasons differ only by a trailing space, so
// three skips give two pieces of evidence. The teacher_missing skip has another code and stands
// alone.
TEST(PlanningAdvisorTest, SkipsWithOneKeyBecomeOneEvidenceWithTheirDetailsJoined) {
  const BatchPlacementPlan plan{.skipped = {
      {.lesson_id = "c2", .reason = "Nincs hely. ", .reason_code = "no_valid_target", .title = "Nincs időpont",
       .detail = "Hétfő"},
      {.lesson_id = "c1", .reason = "Nincs hely.", .reason_code = "no_valid_target", .title = "Nincs időpont",
       .detail = "Kedd", .related_rule_ids = {}},
      {.lesson_id = "c3", .reason = "Hiányzik.", .reason_code = "teacher_missing", .title = "Nincs tanár",
       .related_rule_ids = {"r9"}},
  }};
  const std::vector<BottleneckEvidence> evidence = evidence_from_plan(plan);
  ASSERT_EQ(evidence.size(), 2u);
  EXPECT_EQ(evidence[0].category, "no_valid_target");
  // The ids come back sorted although c2 was skipped first, while the details below keep the order
  // of the skips: Hétfő from c2, then Kedd from c1.
  EXPECT_EQ(evidence[0].affected_card_ids, (QStringList{"c1", "c2"}));
  EXPECT_EQ(evidence[0].exclusion_count, 2);
  EXPECT_EQ(evidence[0].explanation_hu, "Nincs hely. ");  // the first skip's reason as stored
  EXPECT_EQ(evidence[0].detail_hu, "Hétfő · Kedd");
  EXPECT_EQ(evidence[0].severity, "error");
  EXPECT_EQ(evidence[0].target_kind, "cards");
  EXPECT_EQ(evidence[1].severity, "warning");
  // c3 names rule r9, so its evidence points at that rule. The merged skips name no rule and point
  // at their cards instead.
  EXPECT_EQ(evidence[1].target_kind, "rule");
  EXPECT_EQ(evidence[1].target_id, "r9");

  const std::vector<AdvisorSuggestion> advice = rank_advisor_suggestions(evidence);
  ASSERT_EQ(advice.size(), 2u);
  EXPECT_EQ(advice[1].confidence, "közepes");
  // The text has three headed parts. This skip has no detail, so its reason is followed directly
  // by the next heading, with no empty detail line.
  EXPECT_EQ(advice[1].explanation_hu,
            "Mi történt?\nNincs tanár\n\nMi akadályozta?\nHiányzik.\n\nMit érdemes tenni?\nAdd meg a hiányzó "
            "elhelyezési módot.");
  // Here the joined details take a line of their own under the reason, whose stored trailing space
  // survives before the line break.
  EXPECT_EQ(advice[0].explanation_hu,
            "Mi történt?\nNincs időpont\n\nMi akadályozta?\nNincs hely. \nHétfő · Kedd\n\nMit érdemes tenni?\n"
            "Vizsgáld felül a kötelező idő- és erőforrás-korlátokat.");
  EXPECT_EQ(advice[0].expected_impact_hu, "Több lehetséges időpont válhat elérhetővé.");
}

// Twenty-three cards stopped by the same cause, each finding naming its own trip, are one
// piece of advice that counts them and lists them all.
TEST(PlanningAdvisorTest, ACauseRepeatedForManyCardsIsOneEvidenceWithItsCountAndCards) {
  BatchPlacementPlan plan;
  QStringList cards;
  for (int index = 0; index < 23; ++index) {
    // The number is padded to two digits so that text order equals creation order, t00 to t22.
    // Unpadded, t10 would sort before t2 and the sorted ids would no longer match this list.
    const QString card = QStringLiteral("t%1").arg(index, 2, 10, QChar(u'0'));
    cards << card;
    // The hour runs from 8 to 13 and starts again, so the reasons differ between cards while code
    // and title stay equal. Each detail is distinct, from 30 to 52, so none can drop out as a
    // repeat.
    plan.skipped.push_back({.lesson_id = card,
                            .reason = QStringLiteral("Nincs elég utazási idő. Kovács P. %1:00-kor").arg(8 + index % 6),
                            .reason_code = "insufficient_site_travel_time",
                            .title = "Nincs elég utazási idő",
                            .guidance = "Adj több időt az utazásra.",
                            .detail = QStringLiteral("%1 cél ellenőrizve").arg(30 + index)});
  }
  const std::vector<BottleneckEvidence> evidence = evidence_from_plan(plan);
  ASSERT_EQ(evidence.size(), 1u);
  EXPECT_EQ(evidence[0].affected_card_ids, cards);
  EXPECT_EQ(evidence[0].exclusion_count, 23);
  EXPECT_EQ(evidence[0].explanation_hu, "Nincs elég utazási idő. Kovács P. 8:00-kor");
  // Three details are written out and the rest are counted: 23 - 3 = 20.
  EXPECT_EQ(evidence[0].detail_hu, "30 cél ellenőrizve · 31 cél ellenőrizve · 32 cél ellenőrizve · … és további 20 hasonló");
  EXPECT_EQ(rank_advisor_suggestions(evidence).size(), 1u);
}

TEST(PlanningAdvisorTest, AnErrorForOneCardRanksBeforeAWarningForTen) {
  QStringList ten;
  for (int index = 0; index < 10; ++index) ten.push_back(QStringLiteral("w%1").arg(index));
  // The warning stands first and covers ten cards against one, so neither input order nor card
  // count can put the error on top; only severity can. The first entry leaves its severity at the
  // default.
  const std::vector<BottleneckEvidence> evidence{
      {.category = "search_limit", .title_hu = "B", .explanation_hu = "x", .affected_card_ids = ten,
       .exclusion_count = 10},
      {.category = "mandatory_rule", .title_hu = "A", .explanation_hu = "y", .affected_card_ids = {"e"},
       .exclusion_count = 1, .severity = "error"},
  };
  const std::vector<AdvisorSuggestion> advice = rank_advisor_suggestions(evidence);
  ASSERT_EQ(advice.size(), 2u);
  EXPECT_EQ(advice[0].title_hu, "A");
  EXPECT_EQ(advice[0].confidence, "magas");
  EXPECT_EQ(advice[1].title_hu, "B");
}

TEST(PlanningAdvisorTest, TheBreakdownCountsEachUnplacedCardOnceByItsLastReason) {
  testing::CheckProject school;
  for (const char* id : {"a", "b", "c", "d", "e", "f"}) school.add_card(id, {});
  // f is in the scope but locked, which leaves 5 eligible cards out of 6.
  school.project.lesson_cards.mutable_at("f").is_locked = true;
  const PlanningSnapshot snapshot{.project = school.project,
                                  .scope = {.unplaced_card_ids = {"a", "b", "c", "d", "e", "f"}}};
  const FeasibilityBreakdown breakdown = feasibility_breakdown(
      snapshot, {{.lesson_id = "a"}},
      {{.lesson_id = "b", .reason_code = "no_valid_target"},
       {.lesson_id = "b", .reason_code = "pending_week"},
       {.lesson_id = "c", .reason_code = "compound_scope_incomplete"},
       {.lesson_id = "d", .reason_code = "search_limit"}});
  // One of the 5 eligible cards is planned, so 4 remain, and the three causes add up to the same
  // 4: 1 + 1 + 2. b has two skips but adds one, and e, with neither a placement nor a skip, is
  // still counted.
  EXPECT_EQ(breakdown, (FeasibilityBreakdown{.eligible_total = 5, .planned_now = 1, .remaining_after_apply = 4,
                                             .manual_decision_required = 1, .dependency_waiting = 1,
                                             .search_unresolved = 2, .locked_excluded = 1}));
}

}  // namespace
}  // namespace zorvek
