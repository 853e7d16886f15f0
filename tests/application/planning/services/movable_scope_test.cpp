/*
 * Checks how a selection of lesson cards becomes the set that a planning run may move, and how
 * that set is widened with placed cards to swap with. A test fills a BatchSchool, freezes it into
 * a PlanningSnapshot and passes that to materialize_movable_scope, with a protection or the
 * accepted closure where the case needs one. The swap tests hand the result on to
 * selected_card_swap_neighbourhood together with a change budget. A snapshot keeps the school as
 * it stood when it was built, so a later change to the school needs a new snapshot. The expected
 * lists are in card id order.
 */
#include "application/planning/services/movable_scope.h"

#include "application/planning/services/planning_snapshot.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::BatchSchool;

// Class k1 of profile "p" with the linked pair "a" → "b" placed on Monday, a free card "c"
// on Tuesday and an unplaced card "u"; class k2 of profile "q" has one placed card "q1".
class MovableScopeTest : public ::testing::Test {
 protected:
  MovableScopeTest() {
    school.add_card("a", {.teacher = "t1"});
    school.add_card("b", {.teacher = "t1", .subject = "art"});
    // This relation is what joins "a" and "b" into one atomic unit; the shared day and teacher
    // alone would leave them two separate cards.
    school.relate("pair", "immediately_follows", "a", "b");
    school.place("a", "d1", "l1");
    school.place("b", "d1", "l2");
    school.add_card("c", {.teacher = "t2"});
    school.place("c", "d2", "l1");
    school.add_card("u", {.teacher = "t2"});
    school.add_card("q1", {.teacher = "t2", .class_id = "k2"});
    school.place("q1", "e1", "m1");
  }
  // The named cards decide the scope although whole_project is set as well: {"a", "c"} gives a
  // scope of just those two. The project is taken from the school at each call, so a test can
  // change the school and call again.
  PlanningSnapshot snapshot(const QStringList& cards) {
    return build_planning_snapshot(school.valid_project(),
                                   make_planning_scope({.whole_project = true, .card_ids = cards, .unplaced_only = false}),
                                   {.profile_id = "p"});
  }
  BatchSchool school;
};

TEST_F(MovableScopeTest, ALinkedUnitsPartnerJoinsTheScopeOnlyWithTheClosureAccepted) {
  const PlanningSnapshot frozen = snapshot({"a", "c"});
  // The rest of the test rests on this split. "q1" is listed too, because units are formed over
  // the whole project and not just over profile "p".
  ASSERT_EQ(planning_atomic_units(frozen.project),
            (AtomicUnits{{"a", "b"}, {"c"}, {"q1"}, {"u"}}));

  // With the closure not accepted, "b" is reported as the card that would have to join but stays
  // out of the scope, and the unit {"a", "b"} is cut down to {"a"}. closure_required tells the
  // caller that the selection splits a unit.
  const MaterializedMovableScope without = materialize_movable_scope(frozen);
  EXPECT_EQ(without.closure_added_card_ids, (QStringList{"b"}));
  EXPECT_TRUE(without.closure_required);
  EXPECT_EQ(without.scope_card_ids, (QStringList{"a", "c"}));
  EXPECT_EQ(without.movable_card_ids, (QStringList{"a", "c"}));
  EXPECT_EQ(without.atomic_units, (AtomicUnits{{"a"}, {"c"}}));
  // "u" is outside the scope as well but is not listed, since a card without a placement holds no
  // cell that the plan must respect.
  EXPECT_EQ(without.outside_fixed_card_ids, (QStringList{"b", "q1"})) << "every placed card outside, any profile";

  // The third argument accepts the closure. "b" is still reported as added, so a page can show
  // what joined, but it now counts as requested and movable and leaves the outside cards.
  const MaterializedMovableScope with = materialize_movable_scope(frozen, {}, true);
  EXPECT_EQ(with.closure_added_card_ids, (QStringList{"b"}));
  EXPECT_FALSE(with.closure_required);
  EXPECT_EQ(with.scope_card_ids, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(with.movable_card_ids, (QStringList{"a", "b", "c"}));
  EXPECT_EQ(with.requested_card_ids, with.scope_card_ids);
  EXPECT_EQ(with.atomic_units, (AtomicUnits{{"a", "b"}, {"c"}}));
  EXPECT_EQ(with.outside_fixed_card_ids, (QStringList{"q1"}));
  // The source scope stays the one the snapshot was built with, so the user's own selection can
  // still be told from the widened one.
  EXPECT_EQ(with.source_scope, frozen.scope);
}

TEST_F(MovableScopeTest, ALockOrAProtectionSpreadsOverItsUnitAndProtectionOutsideTheScopeChangesNothing) {
  // The whole pair is selected here, so no closure is involved and the lists differ by protection
  // or lock alone.
  const PlanningSnapshot frozen = snapshot({"a", "b", "c", "u"});
  const MaterializedMovableScope plain = materialize_movable_scope(frozen);
  EXPECT_EQ(plain.unplaced_card_ids, (QStringList{"u"}));

  // Protecting "b" also holds "a", because moving one half of a linked pair would break the link.
  // From the scope {"a", "b", "c", "u"} the protected {"a", "b", "u"} are taken away, which leaves
  // "c" movable.
  const MaterializedMovableScope protecting = materialize_movable_scope(frozen, make_planning_protection({"b", "u"}));
  EXPECT_EQ(protecting.protected_card_ids, (QStringList{"a", "b", "u"}));
  EXPECT_EQ(protecting.movable_card_ids, (QStringList{"c"}));
  EXPECT_TRUE(protecting.unplaced_card_ids.isEmpty()) << "a protected unplaced card is not planned";
  EXPECT_TRUE(protecting.scope_card_ids.contains("u"));
  // The two fingerprints are kept apart: protecting cards changes the protection's value but not
  // the scope's, so a stale result can be traced to the one that changed.
  EXPECT_NE(protecting.protection_fingerprint, plain.protection_fingerprint);
  EXPECT_EQ(protecting.scope_fingerprint, plain.scope_fingerprint);

  // "q1" is not in the scope, so its protection has to be dropped before the protection
  // fingerprint is computed; otherwise this whole-object comparison would fail on that field.
  const MaterializedMovableScope outside = materialize_movable_scope(frozen, make_planning_protection({"q1"}));
  EXPECT_EQ(outside, plain) << "fingerprints included";

  // The lock goes into the school and not into the frozen snapshot, hence the new snapshot below.
  // It spreads from "a" to "b" just as a protection does, with no protection passed in.
  school.project.lesson_cards.mutable_at("a").is_locked = true;
  const MaterializedMovableScope locked = materialize_movable_scope(snapshot({"a", "b", "c", "u"}));
  EXPECT_EQ(locked.protected_card_ids, (QStringList{"a", "b"}));
  EXPECT_EQ(locked.movable_card_ids, (QStringList{"c"}));
}

TEST_F(MovableScopeTest, EqualInputsGiveEqualFingerprintsAndTheClosureFlagAlwaysCounts) {
  // "c" is a unit of its own, so accepting the closure adds no card. Any difference between the
  // fingerprints below therefore comes from the flag itself.
  const PlanningSnapshot frozen = snapshot({"c"});
  const MaterializedMovableScope first = materialize_movable_scope(frozen);
  ASSERT_TRUE(first.closure_added_card_ids.isEmpty());
  EXPECT_EQ(materialize_movable_scope(frozen), first);
  // 64 hexadecimal digits, the text form of a 256-bit digest.
  EXPECT_EQ(first.scope_fingerprint.size(), 64);
  const MaterializedMovableScope accepted = materialize_movable_scope(frozen, {}, true);
  EXPECT_NE(accepted.scope_fingerprint, first.scope_fingerprint);
  EXPECT_EQ(accepted.protection_fingerprint, first.protection_fingerprint);
}

// The fingerprints tie change sets and results to the state they were computed from; a
// faster way of computing them must give the very same values, or stored results and open
// pages would all look stale after an update.
TEST_F(MovableScopeTest, TheFingerprintsKeepTheirValues) {
  const ProjectAggregate project = school.valid_project();
  // Each part of this input enters the fixed values below: the selection {"a", "u"}, the accepted
  // closure that brings in "b", and the protection of "u". Change the fixture or this call only
  // with the knowledge that the literals may then stop matching.
  const PlanningSnapshot frozen = build_planning_snapshot(
      project, make_planning_scope({.whole_project = true, .card_ids = {"a", "u"}, .unplaced_only = false}),
      {.profile_id = "p"});
  EXPECT_EQ(frozen.fingerprint, semantic_project_fingerprint(project));
  const MaterializedMovableScope scope = materialize_movable_scope(frozen, make_planning_protection({"u"}), true);
  EXPECT_EQ(scope.scope_fingerprint.toStdString(), "9dbd4ab705ecf77bd61fe0c1d1dfe5ef1d4e46826a5bbef8537c46f4ed473a7d");
  EXPECT_EQ(scope.protection_fingerprint.toStdString(),
            "fa6460eebf2e02db1cad045ad0d3e5b08985b547ff12707dfd2121af8355af39");
}

// The planning page rescopes its snapshot on every click of the scope controls; the result
// must be what a snapshot built afresh gives, down to the movable scope's fingerprints.
TEST_F(MovableScopeTest, ARescopedSnapshotEqualsOneBuiltAfresh) {
  const ProjectAggregate project = school.valid_project();
  const PlanningSnapshot first = build_planning_snapshot(
      project, make_planning_scope({.whole_project = true, .card_ids = {"c"}, .unplaced_only = false}),
      {.profile_id = "p"});
  // Computed before the rescoping, so that the last comparison with it can show that working on
  // the rescoped copy left the first snapshot's results alone.
  const MaterializedMovableScope before = materialize_movable_scope(first, {}, true);

  const PlanningScope other = make_planning_scope({.whole_project = true, .card_ids = {"a", "u"}, .unplaced_only = false});
  // The selected card differs from the first snapshot's view too, so the equality below also
  // proves that the new context is taken over and not the old one kept.
  const PlanningViewContext view{.profile_id = "p", .selected_card_ids = {"a"}};
  const PlanningSnapshot rescoped = rescope_planning_snapshot(first, other, view);
  const PlanningSnapshot fresh = build_planning_snapshot(project, other, view);
  EXPECT_EQ(rescoped, fresh);
  // This fingerprint describes the project's content, which a change of scope does not touch.
  EXPECT_EQ(rescoped.fingerprint, first.fingerprint);
  // A preflight prepared for one scope says nothing about another, so a rescoped snapshot must not
  // carry one.
  EXPECT_FALSE(rescoped.prepared_preflight.has_value());
  // Both settings of the closure flag are compared, as the selection {"a", "u"} splits the linked
  // pair: accepted, "b" joins; refused, the unit is cut.
  EXPECT_EQ(materialize_movable_scope(rescoped, make_planning_protection({"u"}), true),
            materialize_movable_scope(fresh, make_planning_protection({"u"}), true));
  EXPECT_EQ(materialize_movable_scope(rescoped, {}, false), materialize_movable_scope(fresh, {}, false));
  EXPECT_EQ(materialize_movable_scope(first, {}, true), before) << "the shared units serve every scope";

  // A snapshot put together by hand, with no memo, computes the same.
  const PlanningSnapshot bare{.project = project, .scope = fresh.scope, .context = view, .fingerprint = fresh.fingerprint};
  // The memo may only save time. If a result depended on it, this snapshot would give different
  // units or fingerprints from the one built in the usual way.
  EXPECT_EQ(materialize_movable_scope(bare, {}, true), materialize_movable_scope(fresh, {}, true));
}

// The limit is three times the budget, held between 8 and 96. A budget of 2 gives 6 and is raised
// to 8, 3 gives 9, 32 reaches 96 exactly, and 40 would give 120 and is cut to 96.
TEST(SwapPartnerLimitTest, ThreePerUnitOfTheChangeBudgetBetweenEightAndNinetySix) {
  const std::pair<int, int> cases[] = {{1, 8}, {2, 8}, {3, 9}, {24, 72}, {32, 96}, {40, 96}};
  for (const auto& [budget, limit] : cases) EXPECT_EQ(swap_partner_limit(budget), limit) << budget;
}

// One unplaced card of class k1 and a hundred placed cards of the same class.
class SwapNeighbourhoodTest : public ::testing::Test {
 protected:
  SwapNeighbourhoodTest() {
    school.add_card("new", {.teacher = "t1"});
    for (int index = 0; index < 100; ++index) {
      // The number is padded to three digits so that text order equals number order: "k002" sorts
      // before "k010", which the expected partner lists rely on.
      const QString id = QStringLiteral("k%1").arg(index, 3, 10, QChar(u'0'));
      school.add_card(id, {.teacher = "t2"});
      // Day and period repeat after 30 cards, so several cards share a cell. That does no harm
      // here, because these tests look at which partners are chosen and never judge the timetable.
      school.place(id, QStringLiteral("d%1").arg(index % 5 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
    }
  }
  // The default names "new" explicitly, which is one of the conditions for any widening; the test
  // of the refused cases passes other scopes.
  PlanningSnapshot snapshot(const PlanningScope& scope = {.card_ids = {"new"}, .unplaced_only = false}) {
    return build_planning_snapshot(school.valid_project(), make_planning_scope(scope), {.profile_id = "p"});
  }
  // Widening works on a scope that has already been materialised. The tests build the same scope
  // with the closure accepted, so the two can be compared field by field.
  MaterializedMovableScope widened(int change_budget, const PlanningSnapshot& frozen) {
    const MaterializedMovableScope scope = materialize_movable_scope(frozen, {}, true);
    return selected_card_swap_neighbourhood(frozen, scope, make_optimisation_settings({.change_budget = change_budget}));
  }
  BatchSchool school;
};

TEST_F(SwapNeighbourhoodTest, TheChangeBudgetBoundsThePartners) {
  const PlanningSnapshot frozen = snapshot();
  const std::pair<int, int> cases[] = {{1, 8}, {2, 8}, {24, 72}, {32, 96}};
  for (const auto& [budget, partners] : cases) {
    EXPECT_EQ(widened(budget, frozen).swap_partner_card_ids.size(), partners) << budget;
  }
}

TEST_F(SwapNeighbourhoodTest, WideningKeepsTheFingerprintsAndMakesThePartnersMovable) {
  const PlanningSnapshot frozen = snapshot();
  const MaterializedMovableScope scope = materialize_movable_scope(frozen, {}, true);
  const MaterializedMovableScope wide = widened(1, frozen);
  // A budget of 1 allows eight partners. All hundred cards share just the class with "new" and
  // rank equally, so the first eight ids win.
  const QStringList partners{"k000", "k001", "k002", "k003", "k004", "k005", "k006", "k007"};
  EXPECT_EQ(wide.swap_partner_card_ids, partners) << "equal ranks go by card id";
  // "new" is missing here because it has no placement to move from; it is listed among the
  // unplaced cards instead.
  EXPECT_EQ(wide.movable_card_ids, partners);
  EXPECT_EQ(wide.requested_card_ids, (QStringList{"new"}));
  EXPECT_EQ(wide.scope_card_ids, partners + QStringList{"new"});
  EXPECT_EQ(wide.unplaced_card_ids, (QStringList{"new"}));
  // Of the hundred placed cards eight became partners, and the other 92 stay fixed.
  EXPECT_EQ(wide.outside_fixed_card_ids.size(), 92);
  EXPECT_FALSE(wide.outside_fixed_card_ids.contains("k000"));
  // The partners are derived from the scope and the settings, so they must not change the
  // fingerprint by which a result is matched to the page's scope.
  EXPECT_EQ(wide.scope_fingerprint, scope.scope_fingerprint);
  EXPECT_EQ(wide.protection_fingerprint, scope.protection_fingerprint);
}

TEST_F(SwapNeighbourhoodTest, NothingIsAddedWithoutABudgetAnExplicitSelectionOrAnUnplacedCard) {
  const PlanningSnapshot frozen = snapshot();
  const MaterializedMovableScope scope = materialize_movable_scope(frozen, {}, true);
  // A budget of zero adds nothing at all; the lower bound of eight does not apply to it.
  EXPECT_EQ(widened(0, frozen), scope);
  // "new" is unplaced in this scope as well, but no card was named, so the scope is left as it is.
  const PlanningSnapshot whole = snapshot({.whole_project = true, .unplaced_only = true});
  EXPECT_EQ(widened(24, whole), materialize_movable_scope(whole, {}, true));
  // "k000" already has a cell, so there is no unplaced card to make room for.
  const PlanningSnapshot placed_only = snapshot({.card_ids = {"k000"}, .unplaced_only = false});
  EXPECT_EQ(widened(24, placed_only), materialize_movable_scope(placed_only, {}, true));
}

TEST(SwapNeighbourhoodRankTest, PartnersShareAResourceAWeekAndAProfileAndComeWholeUnitsAtATime) {
  BatchSchool school;
  school.add_class("k3");
  // The card runs in week A only, so a card of week B can share its cell and would free nothing
  // for it by moving.
  school.add_card("new", {.teacher = "t1", .week_mode = "A"});
  const auto placed = [&](const QString& id, const testing::CheckProject::CardSpec& spec, const char* day) {
    school.add_card(id, spec);
    school.place(id, day, "l1");
  };
  placed("same_teacher", {.teacher = "t1", .class_id = "k3"}, "d1");
  placed("same_class_b", {.teacher = "t2", .week_mode = "B"}, "d2");     // never in week A
  placed("same_class_every", {.teacher = "t2"}, "d3");
  // It shares teacher t1 with "new", yet it belongs to class k2 of profile "q", and a card of
  // another profile is not taken as a partner.
  placed("other_profile", {.teacher = "t1", .class_id = "k2"}, "d1");
  placed("unrelated", {.teacher = "t2", .class_id = "k3"}, "d4");
  // A linked pair whose second card is locked, and a free pair of k1 cards.
  placed("locked_first", {.teacher = "t2"}, "d5");
  // The lock sits on the second card alone but rules out "locked_first" too, since a unit joins
  // whole or not at all.
  school.add_card("locked_second", {.teacher = "t2", .subject = "art"}).is_locked = true;
  school.place("locked_second", "d5", "l2");
  school.relate("locked_pair", "immediately_follows", "locked_first", "locked_second");
  placed("pair_first", {.teacher = "t2"}, "d4");
  // This card gets no placement on purpose: it has to come in with its placed partner
  // "pair_first".
  school.add_card("pair_second", {.teacher = "t2", .subject = "art"});
  school.relate("free_pair", "immediately_follows", "pair_first", "pair_second");

  const PlanningSnapshot frozen = build_planning_snapshot(
      school.valid_project(), make_planning_scope({.card_ids = {"new"}, .unplaced_only = false}), {.profile_id = "p"});
  // A budget of 1 allows eight partners and four are found, so the rules of sharing decide the
  // outcome here and not the limit.
  const MaterializedMovableScope wide = selected_card_swap_neighbourhood(
      frozen, materialize_movable_scope(frozen, {}, true), make_optimisation_settings({.change_budget = 1}));
  EXPECT_EQ(wide.swap_partner_card_ids,
            (QStringList{"pair_first", "pair_second", "same_class_every", "same_teacher"}));
  EXPECT_EQ(wide.unplaced_card_ids, (QStringList{"new", "pair_second"})) << "a partner's unplaced member is planned";
  EXPECT_EQ(wide.atomic_units, (AtomicUnits{{"new"}, {"pair_first", "pair_second"}, {"same_class_every"},
                                            {"same_teacher"}}));
}

}  // namespace
}  // namespace zorvek
