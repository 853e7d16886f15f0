/*
 * Runs build_batch_placement_plan on small school projects and checks the items, the skipped cards
 * with their Hungarian texts, and the progress reports. The planner tests fill a BatchSchool, open
 * its valid project through OpenProject and plan a list of cards; the result is only a proposal,
 * and the open project keeps its placements. The later tests take such a plan, or a
 * PlanningChangeSet built by hand, alter one part and ask whether it may still be applied.
 */
#include "application/planning/services/batch_placement_planner.h"

#include "application/checks/placement_feasibility_index.h"
#include "application/checks/rule_read_service.h"
#include "application/planning/engine/no_target_explanations.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/timetable/timetable_layout.h"
#include "domain/errors.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <tuple>

namespace zorvek {
namespace {

using testing::BatchSchool;

// The open project of a test with the check service and the rules the planner reads.
struct OpenProject {
  explicit OpenProject(const ProjectAggregate& project)
      : owner(project, 1), rules(std::make_shared<RuleReadService>(owner)), checks(owner, rules),
        active(rules->rules(false)) {}

  // Views the project as profile p in one fixed week, so a plan made from it is current for p and
  // is refused when q is viewed.
  BatchPlanningSource source(const QStringList& scope_cards = {}) {
    return {.project = owner.project(),
            .checks = checks,
            .active_rules = active,
            .viewed_profile_id = "p",
            .view_week_start = QDate(2025, 9, 1),
            .scope_card_ids = scope_cards};
  }
  // Takes the request by value and overwrites its lesson_ids, so a test passes only the callbacks
  // it needs.
  BatchPlacementPlan plan(const QStringList& ids, BatchPlanningRequest request = {}) {
    request.lesson_ids = ids;
    return build_batch_placement_plan(source(), request);
  }

  // Declared in order of dependence, because members are initialised in declaration order: rules
  // is built from owner, checks from both, and active is read from rules.
  DetachedProjectOwner owner;
  std::shared_ptr<RuleReadService> rules;
  CheckService checks;
  QList<TimetableRule> active;
};

QStringList item_ids(const BatchPlacementPlan& plan) {
  QStringList ids;
  for (const BatchPlacementItem& item : plan.items) ids.push_back(item.lesson_id);
  return ids;
}

QStringList skip_codes(const BatchPlacementPlan& plan) {
  QStringList codes;
  for (const BatchPlacementSkip& skip : plan.skipped) codes.push_back(skip.lesson_id + u':' + skip.reason_code);
  return codes;
}

// FAIL ends the test if the call returns normally, and an exception of another type also fails it.
// An unknown scope name is a std::logic_error, while a card the project lacks is a ValidationError
// with a Hungarian text.
TEST(BatchPlanningRequestTest, UnknownScopesAndCardsFailBeforeAnyWork) {
  BatchSchool school;
  school.add_card("a", {});
  OpenProject open(school.valid_project());
  try {
    build_batch_placement_plan(open.source(), {.scope = "x"});
    FAIL() << "an unknown scope must fail";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "Unknown batch planning scope: x");
  }
  try {
    open.plan({"a", "nope"});
    FAIL() << "an unknown card must fail";
  } catch (const ValidationError& error) {
    EXPECT_EQ(QString::fromUtf8(error.what()), "A hatókör ismeretlen órakártyát tartalmaz.");
  }
}

TEST(BatchPlanningProgressTest, AnEmptySelectionReportsItsPreparationAndTheEnd) {
  BatchSchool school;
  school.add_card("placed", {});
  school.place("placed", "d1", "l1");
  // This card has no placement, so being locked is enough to be left out. add_card returns a
  // reference, which lets the flag be set here.
  school.add_card("locked", {}).is_locked = true;
  OpenProject open(school.valid_project());
  std::vector<std::tuple<int, int, QString>> reports;
  const BatchPlacementPlan plan =
      open.plan({"placed", "locked"}, {.progress = [&](int done, int total, const QString& stage) {
                  reports.emplace_back(done, total, stage);
                }});
  EXPECT_TRUE(plan.items.empty());
  EXPECT_TRUE(plan.skipped.empty());
  EXPECT_TRUE(plan.expected_cards.empty()) << "placed and locked cards are left out entirely";
  // With nothing left to plan the callback still runs, with 0 of 0, so a callback must not divide
  // by the total.
  EXPECT_EQ(reports, (std::vector<std::tuple<int, int, QString>>{{0, 0, "Az órakártyák előkészítése"},
                                                                  {0, 0, "A terv elkészült"}}));
}

TEST(BatchPlanningProgressTest, ReportsAreThinnedToAHundredthOfTheCards) {
  BatchSchool school;
  QStringList ids;
  for (int k = 0; k < 250; ++k) {
    // Pads the number to three digits, 7 giving c007, so that the text order of the ids is also
    // their numeric order.
    const QString id = QStringLiteral("c%1").arg(k, 3, 10, QChar(u'0'));
    // An undecided week gets the card skipped, so the progress count does not depend on free
    // slots.
    school.add_card(id, {.week_mode = "pending"});
    ids.push_back(id);
  }
  OpenProject open(school.valid_project());
  std::vector<int> counts;
  const BatchPlacementPlan plan =
      open.plan(ids, {.progress = [&](int done, int total, const QString&) {
                  EXPECT_EQ(total, 250);
                  counts.push_back(done);
                }});
  std::vector<int> expected;
  // A hundredth of 250 is 2 in whole numbers, so reports come at cards 1, 3, 5 and so on up to
  // 249, which makes 125. With the two below, 127 calls are expected.
  for (int count = 1; count < 250; count += 2) expected.push_back(count);
  expected.push_back(250);  // the last card completes the selection
  expected.push_back(250);  // "A terv elkészült" always reaches the callback
  EXPECT_EQ(counts, expected);
  ASSERT_EQ(plan.skipped.size(), 250u);
  EXPECT_EQ(plan.skipped[0].reason_code, "pending_week");
  EXPECT_EQ(plan.skipped[0].title, "Az A/B hét még nincs eldöntve");
}

TEST(BatchPlacementPlannerTest, CardsArePlacedMostConstrainedFirstWithoutTouchingTheOpenProject) {
  BatchSchool school;
  school.add_card("double", {.teacher = "t1", .duration = 2});
  school.add_card("single", {.teacher = "t2"});
  school.add_card("evening", {.teacher = "t2", .class_id = "k2"});
  school.add_card("far", {.teacher = "t1", .class_id = "k2", .duration = 7});
  OpenProject open(school.valid_project());
  // Taken before planning, so that a change made to the open project would show in the comparison
  // below.
  const QString fingerprint = semantic_project_fingerprint(open.owner.project());
  const BatchPlacementPlan plan = open.plan({"single", "double", "evening", "far"});

  EXPECT_EQ(semantic_project_fingerprint(open.owner.project()), fingerprint);
  EXPECT_TRUE(open.owner.project().placements.empty());
  // Profiles in name order ("Esti" before "Nappali"), the longer card first within one.
  EXPECT_EQ(item_ids(plan), (QStringList{"evening", "double", "single"}));
  EXPECT_EQ(skip_codes(plan), QStringList{"far:duration_no_fit"});
  EXPECT_EQ(plan.after_placements.size(), 3u);
  EXPECT_TRUE(plan.before_placements.empty());
  EXPECT_EQ(plan.snapshot_fingerprint, fingerprint);
  // Counts the skipped card too: the plan remembers all four requested cards, not just the three
  // it placed.
  EXPECT_EQ(plan.expected_cards.size(), 4u);
  for (const BatchPlacementItem& item : plan.items) EXPECT_TRUE(item.connection_id.isEmpty());
  EXPECT_EQ(plan.items[0].profile_id, "q");
  EXPECT_TRUE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", plan).has_value());
  EXPECT_FALSE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "q", plan).has_value())
      << "a plan made while another profile was viewed";
}

TEST(BatchPlacementPlannerTest, ALinkedUnitIsPlacedTogetherUnderItsLabel) {
  BatchSchool school;
  school.add_group("g", "Angol A");
  school.add_group("h", "Angol B");
  school.add_card("g1", {.teacher = "t1", .group = "g"});
  school.add_card("h1", {.teacher = "t2", .group = "h"});
  // Ties the groups, so g1 and h1 form one unit with a common start. Their teachers differ, since
  // one teacher could not take both at once.
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  OpenProject open(school.valid_project());
  const BatchPlacementPlan plan = open.plan({"g1", "h1"});
  ASSERT_EQ(plan.items.size(), 2u) << skip_codes(plan).join(u' ').toStdString();
  EXPECT_EQ(plan.items[0].connection_label, "Párhuzamos egység · Szabály par");
  EXPECT_EQ(plan.items[0].connection_id, plan.items[1].connection_id);
  EXPECT_EQ(plan.items[0].target, plan.items[1].target);

  // Asking for g1 without h1 leaves the unit incomplete, and the card is skipped rather than
  // placed without its partner.
  const BatchPlacementPlan partial = open.plan({"g1"});
  EXPECT_EQ(skip_codes(partial), QStringList{"g1:compound_scope_incomplete"});
  EXPECT_EQ(partial.skipped[0].title, "A kapcsolt egység előkészítése hibás");
}

TEST(BatchPlacementPlannerTest, ACrossProfileUnitWithoutACommonTimeIsSkippedForEachMemberInItsProfile) {
  BatchSchool school;
  school.add_group("g", "Angol A");
  school.add_group("x", "Esti angol", {"k2"});
  school.add_card("g1", {.teacher = "t1", .group = "g"});
  school.add_card("x1", {.teacher = "t2", .class_id = "k2", .group = "x"});
  school.add_card("solo", {.teacher = "t2"});
  school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "x"}});
  // The profiles share only the first lesson of each day, and there t1 is always busy.
  for (int day = 1; day <= 5; ++day) {
    // Five cards hold t1 in period m1 on e1 to e5. The unit needs t1 for g1 at a time x1 can
    // share, so all five common starts are lost, although g1 alone would still find room in p.
    const QString id = QStringLiteral("busy%1").arg(day);
    school.add_card(id, {.teacher = "t1", .class_id = "k2"});
    school.place(id, QStringLiteral("e%1").arg(day), "m1");
  }
  OpenProject open(school.valid_project());
  const BatchPlacementPlan plan = open.plan({"x1", "solo", "g1"});

  EXPECT_EQ(item_ids(plan), QStringList{"solo"}) << "the members are not planned again in their own profile";
  ASSERT_EQ(skip_codes(plan), (QStringList{"g1:linked_unit_blocked", "x1:linked_unit_blocked"}));
  EXPECT_EQ(plan.skipped[0].profile_id, "p");
  EXPECT_EQ(plan.skipped[1].profile_id, "q");
  for (const BatchPlacementSkip& skip : plan.skipped) {
    EXPECT_EQ(skip.reason, "A kapcsolt egység nem helyezhető el biztonságosan: Párhuzamos egység · Szabály par.");
    EXPECT_EQ(skip.title, "A kapcsolt egység nem fér el együtt");
    EXPECT_EQ(skip.guidance, "A kötelező kapcsolat minden kártyájának egyszerre kell szabályos helyet találni.");
    EXPECT_EQ(skip.detail, "Párhuzamos egység · Szabály par");
    EXPECT_EQ(skip.related_rule_ids, QStringList{"par"});
    EXPECT_EQ(skip.related_lesson_ids, (QStringList{"g1", "x1"}));
  }
  // Without this check the loop below would pass on an empty list and prove nothing.
  EXPECT_FALSE(plan.after_placements.empty());
  for (const Placement& placement : plan.after_placements) {
    EXPECT_NE(placement.lesson_card_id, "g1");
    EXPECT_NE(placement.lesson_card_id, "x1");
  }
}

TEST(BatchPlacementPlannerTest, ACardWithEveryTargetTakenByOneTeacherIsExplained) {
  BatchSchool school;
  // t1 teaches k2 in every lesson of "p" time except none: fill the grid of "p" for t1.
  int count = 0;
  for (int day = 1; day <= 5; ++day) {
    for (int lesson = 1; lesson <= 6; ++lesson) {
      // The count rises before the id is built, so the ids run from busy1 to busy30: 5 days of 6
      // lessons, the 30 targets that the detail text reports as checked. The card late shares both
      // teacher and class with them.
      const QString id = QStringLiteral("busy%1").arg(++count);
      school.add_card(id, {.teacher = "t1", .class_id = "k1"});
      school.place(id, QStringLiteral("d%1").arg(day), QStringLiteral("l%1").arg(lesson));
    }
  }
  school.add_card("late", {.teacher = "t1", .class_id = "k1"});
  OpenProject open(school.valid_project());
  const BatchPlacementPlan plan = open.plan({"late"});
  ASSERT_EQ(plan.skipped.size(), 1u);
  const BatchPlacementSkip& skip = plan.skipped[0];
  EXPECT_EQ(skip.reason_code, "resource_conflict");
  // The title is a general one for a card without a place; the words for the most frequent
  // obstacle stand in the detail.
  EXPECT_EQ(skip.title, "Ebben a futásban nem talált helyet");
  EXPECT_TRUE(skip.detail.startsWith("30 cél ellenőrizve; a leggyakoribb akadály")) << skip.detail.toStdString();
  EXPECT_TRUE(skip.detail.contains("Minden használható időpont ütközik"));
  // The related lessons are the cards in the way, so the list has entries but leaves out the card
  // being explained.
  EXPECT_FALSE(skip.related_lesson_ids.isEmpty());
  EXPECT_FALSE(skip.related_lesson_ids.contains("late"));
}

// The callback asks to stop from its first call. The planner then throws instead of returning a
// partial plan, so a caller that passes cancelled has to expect BatchPlanningCancelled.
TEST(BatchPlacementPlannerTest, CancellationLeavesTheCall) {
  BatchSchool school;
  school.add_card("a", {});
  OpenProject open(school.valid_project());
  EXPECT_THROW(open.plan({"a"}, {.cancelled = [] { return true; }}), BatchPlanningCancelled);
}

TEST(NoTargetTitlesTest, OneCodeReadsTheSameEverywhere) {
  EXPECT_EQ(no_target_title(u"group_after_source_no_target"), "Nincs hely a forrásórák után");
  EXPECT_EQ(no_target_title(u"resource_conflict"), "Minden használható időpont ütközik");
  EXPECT_EQ(no_target_title(u"unknown_code"), "");
}

// Holds two cards without a place and one, fixed, that already has its own. A test may still
// change school before it opens a project from it.
class BatchPlanApplyTest : public ::testing::Test {
 protected:
  BatchPlanApplyTest() {
    school.add_card("a", {.teacher = "t1"});
    school.add_card("b", {.teacher = "t2"});
    school.add_card("fixed", {.teacher = "t2", .subject = "art"});
    school.place("fixed", "d5", "l6");
  }

  BatchSchool school;
};

TEST_F(BatchPlanApplyTest, APlanThatMovesAnotherCardOrIsStaleIsRefused) {
  OpenProject open(school.valid_project());
  const BatchPlacementPlan plan = open.plan({"a", "b"});
  ASSERT_EQ(plan.items.size(), 2u);
  // The untouched plan has to pass first. Each copy below alters one thing, so a refusal can be
  // put down to that alteration.
  ASSERT_TRUE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", plan).has_value());

  // fixed moves from l6 to l5 in after_placements alone. No item mentions it, so checking the
  // items would not reveal the move.
  BatchPlacementPlan moving = plan;
  for (Placement& placement : moving.after_placements) {
    if (placement.lesson_card_id == "fixed") placement.bell_period_id = "l5";
  }
  EXPECT_FALSE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", moving).has_value())
      << "a card that is not an item keeps its place";

  // The placements of a and b stay while their items are gone, so two cards would gain a place
  // that no item accounts for.
  BatchPlacementPlan without_items = plan;
  without_items.items.clear();
  EXPECT_FALSE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", without_items).has_value());

  BatchPlacementPlan wrong_target = plan;
  // Modulo 5 keeps the column within 0 to 4, so 4 becomes 0. The item then disagrees with its
  // card's entry in after_placements, which still has the old place.
  wrong_target.items[0].target.column = (wrong_target.items[0].target.column + 1) % 5;
  EXPECT_FALSE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", wrong_target).has_value());

  BatchPlacementPlan invalid = plan;
  invalid.after_placements.back().bell_period_id = "gone";
  EXPECT_FALSE(batch_plan_ready_to_apply(open.checks, open.owner.project(), "p", invalid).has_value())
      << "placements that do not validate are refused without an exception";

  // Only the notes change and no card moves, yet that is enough to make the plan out of date. A
  // second OpenProject is needed because the first was opened before the edit.
  school.project.lesson_cards.mutable_at("a").notes = "changed";
  OpenProject edited(school.valid_project());
  EXPECT_FALSE(batch_plan_is_current(edited.owner.project(), "p", plan)) << "an edited expected card";
}

TEST_F(BatchPlanApplyTest, AChangeSetMustKeepFixedCardsAndNotLowerTheQuality) {
  school.place("a", "d1", "l1");
  OpenProject open(school.valid_project());
  const ProjectAggregate& project = open.owner.project();
  const std::vector<Placement> before = ordered_placements(project);
  // Only the placements after the change vary. The texts s, p and t match the fingerprints below,
  // so a refusal has to come from what a check alters.
  const auto change_set = [&](const std::vector<Placement>& after) {
    return PlanningChangeSet{.mode = PlanningMode::Optimisation,
                             .source_snapshot_fingerprint = semantic_project_fingerprint(project),
                             .scope_fingerprint = "s",
                             .protection_fingerprint = "p",
                             .settings_fingerprint = "t",
                             .before_placements = before,
                             .after_placements = after};
  };
  const ChangeSetFingerprints fingerprints{.scope = "s", .protection = "p", .settings = "t"};
  EXPECT_TRUE(planning_change_set_acceptable(open.checks, project, change_set(before), fingerprints))
      << "an equal quality key is accepted";
  // One differing fingerprint out of three is enough to refuse placements that were accepted just
  // above.
  EXPECT_FALSE(planning_change_set_acceptable(open.checks, project, change_set(before),
                                              {.scope = "other", .protection = "p", .settings = "t"}));

  std::vector<Placement> dropped = before;
  dropped.erase(dropped.begin());
  EXPECT_FALSE(planning_change_set_acceptable(open.checks, project, change_set(dropped), fingerprints));

  PlanningChangeSet protecting = change_set(before);
  std::vector<Placement> moved = before;
  // Counts on ordered_placements listing a, on d1, ahead of fixed, on d5, since a is the card
  // protected below.
  moved[0].teaching_day_id = "d2";
  protecting.after_placements = moved;
  protecting.protected_card_ids = {"a"};
  EXPECT_FALSE(planning_change_set_acceptable(open.checks, project, protecting, fingerprints));
  EXPECT_EQ(planning_change_set_title(protecting, ""), "Az órarend javított tervének alkalmazása");
  // The mode picks the title only when the caller gives none; a given title wins, as the last
  // check shows.
  protecting.mode = PlanningMode::Regeneration;
  EXPECT_EQ(planning_change_set_title(protecting, ""), "Részleges órarend újratervezése");
  EXPECT_EQ(planning_change_set_title(protecting, "Saját"), "Saját");
}

}  // namespace
}  // namespace zorvek
