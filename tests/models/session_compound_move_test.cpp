/*
 * Moves one card of a linked pair through a session and checks that the pair moves, returns or is
 * refused as one unit, and what a manual override changes. Each test first finishes the school
 * data, then calls open(), which attaches the signal spies, and only then moves cards. Results are
 * read from the placements, the undo stack, the last feedback text and the spies. The last test
 * needs no session: it checks the blocking message built straight from a list of issues.
 */
#include "models/compound_blocking_message.h"
#include "tests/models/session_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

// Groups "g" and "h" of class k1 must run in parallel: card "ga" (teacher t1, group g) and
// card "hb" (teacher t2, group h) form one linked unit. Both start unplaced.
class CompoundMoveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    school.add_group("g", "G csoport");
    school.add_group("h", "H csoport");
    school.add_card("ga", {.group = "g"});
    school.add_card("hb", {.teacher = "t2", .group = "h"});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  }

  // Must come before session(), placement() or either spy is used, as these depend on the opened
  // session. The spies start at zero here, so they count only what the moves emit.
  PrototypeSession& open() {
    PrototypeSession& opened = fixture.open();
    blocked = std::make_unique<QSignalSpy>(&opened, &PrototypeSession::placementBlocked);
    advisory = std::make_unique<QSignalSpy>(&opened, &PrototypeSession::placementAdvisory);
    return opened;
  }
  PrototypeSession& session() { return *fixture.session; }
  // Gives null for a card that is not placed, which the tests use as the check for "unplaced".
  const Placement* placement(const QString& card) { return session().project().placements.find(card); }

  SessionSchool fixture;
  // Refers into fixture, so it has to be declared after it.
  testing::CheckProject& school = fixture.school;
  std::unique_ptr<QSignalSpy> blocked;
  std::unique_ptr<QSignalSpy> advisory;
};

TEST_F(CompoundMoveTest, DroppingOneCardOfAParallelPairPlacesBothInOneUndoStep) {
  open();
  ASSERT_TRUE(session().lesson_has_compound_component("ga"));
  // cell(2, 1) is the cell of day d2 and bell period l2, as the placements below show.
  ASSERT_TRUE(session().move_lesson("ga", cell(2, 1))) << session().last_placement_feedback.toStdString();
  ASSERT_EQ(session().undo_stack().count(), 1);
  EXPECT_EQ(session().undo_stack().text(0), "2 összekapcsolt óra közös mozgatása");
  ASSERT_TRUE(placement("ga") && placement("hb"));
  EXPECT_EQ(placement("ga")->teaching_day_id, "d2");
  EXPECT_EQ(placement("ga")->bell_period_id, "l2");
  EXPECT_EQ(placement("hb")->teaching_day_id, "d2");
  EXPECT_EQ(placement("hb")->bell_period_id, "l2");
  EXPECT_EQ(blocked->count(), 0);

  // A single undo has to clear both cards, since the common move is one entry on the stack.
  session().undo_stack().undo();
  EXPECT_FALSE(placement("ga"));
  EXPECT_FALSE(placement("hb"));
}

TEST_F(CompoundMoveTest, ReturningOneMemberReturnsTheWholeUnit) {
  // Placed in the school data before the session opens, so these placements add no undo step and
  // the return below is entry 0.
  school.place("ga", "d1", "l1");
  school.place("hb", "d1", "l1");
  open();
  ASSERT_TRUE(session().move_lesson("hb", std::nullopt));
  EXPECT_EQ(session().undo_stack().text(0), "2 összekapcsolt óra visszavétele");
  EXPECT_TRUE(session().project().placements.empty());
  // Nothing of the unit is placed any more: nothing to push.
  EXPECT_FALSE(session().move_lesson("ga", std::nullopt));
  // A move with nothing to do is refused silently, and the count stays at the 1 of the first
  // return.
  EXPECT_TRUE(session().last_placement_feedback.isEmpty());
  EXPECT_EQ(session().undo_stack().count(), 1);
}

TEST_F(CompoundMoveTest, ALockedPartnerStopsTheUnitWithoutAQuestion) {
  // The lock is on the partner, not on the card that is dropped.
  school.project.lesson_cards.mutable_at("hb").is_locked = true;
  open();
  int asked = 0;
  // Would agree to any override, so a count of 0 shows that a lock is refused before the question
  // is asked.
  session().placement_overlap_override_selector = [&asked](const QString&, const PlacementPreview&) {
    ++asked;
    return true;
  };
  EXPECT_FALSE(session().move_lesson("ga", cell(2, 1)));
  EXPECT_EQ(session().last_placement_feedback,
            "Az összekapcsolt órák között zárolt kártya van. A közös mozgatás előtt oldd fel.");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(blocked->count(), 1);
  EXPECT_TRUE(session().project().placements.empty());
}

TEST_F(CompoundMoveTest, ABrokenUnitMovesOnlyTheDroppedCardAndOnlyByOverride) {
  // Parallel members must share start and end: one of two lessons never fits one of one, so
  // the unit itself is broken.
  school.project.lesson_cards.mutable_at("hb").duration_units = 2;
  // Two lessons are four half units, which keeps the weekly weight in step with the doubled
  // duration.
  school.project.lesson_cards.mutable_at("hb").weekly_weight_half_units = 4;
  open();
  // No override callback is set and force_manual is off, so nothing can permit the move.
  EXPECT_FALSE(session().move_lesson("ga", cell(2, 1)));
  EXPECT_EQ(blocked->count(), 1);
  // Kept because the same text must come back for the refused return and again, after a prefix,
  // for the forced move.
  const QString reason = session().last_placement_feedback;
  EXPECT_TRUE(reason.endsWith(" Az „Elhelyezés ennek ellenére” csak ezt a kártyát mozgatja; a kapcsolat hibás marad, "
                              "amíg a Kapcsolatok oldalon nem javítod vagy kapcsolod ki."))
      << reason.toStdString();
  // Nor can a broken unit go back to the shelf through its members.
  EXPECT_FALSE(session().move_lesson("ga", std::nullopt));
  EXPECT_EQ(session().last_placement_feedback, reason);

  // force_manual places "ga" without asking. The partner stays unplaced, so the unit remains
  // broken and the session reports this through placementAdvisory.
  ASSERT_TRUE(session().move_lesson("ga", cell(2, 1), {.force_manual = true}));
  EXPECT_EQ(session().undo_stack().text(0), "Óra kézi elhelyezése figyelmeztetéssel");
  EXPECT_EQ(session().last_placement_feedback,
            "Kézi elhelyezés engedélyezve; az eltérés az Ellenőrzések között megmarad. " + reason);
  EXPECT_EQ(advisory->count(), 1);
  ASSERT_TRUE(placement("ga"));
  EXPECT_FALSE(placement("hb"));
}

TEST_F(CompoundMoveTest, TheOverrideCallbackSeesTheUnitsProblemAsOneError) {
  school.project.lesson_cards.mutable_at("hb").duration_units = 2;
  school.project.lesson_cards.mutable_at("hb").weekly_weight_half_units = 4;
  open();
  std::optional<PlacementPreview> shown;
  session().placement_overlap_override_selector = [&shown](const QString&, const PlacementPreview& preview) {
    // Copied because the preview is only lent to the callback, while the checks run after the
    // move.
    shown = preview;
    return true;
  };
  // The callback's yes lets the move through without force_manual.
  ASSERT_TRUE(session().move_lesson("ga", cell(2, 1)));
  ASSERT_TRUE(shown);
  // Must stop the test on an empty list, as front() would then be undefined.
  ASSERT_EQ(shown->errors.size(), 1u);
  const CheckIssue& issue = shown->errors.front();
  EXPECT_EQ(issue.check_type, "linked_lesson_manual_override");
  EXPECT_TRUE(issue.fingerprint.startsWith("manual-compound-override:"));
  // The fingerprint ends with the dropped card, while the issue's card list names the whole unit.
  EXPECT_TRUE(issue.fingerprint.endsWith(":ga"));
  EXPECT_EQ(issue.lesson_card_ids, (QStringList{"ga", "hb"}));
  EXPECT_EQ(issue.related_rule_ids, QStringList{"par"});
}

TEST(CompoundBlockingMessageTest, NamesTheActivitiesAndSourcesOrTheIssues) {
  testing::CheckProject school;
  school.add_group("napkozi", "Napközi");
  school.add_card("n", {.group = "napkozi"});
  // "gone" is no card of the school: it is passed over, and the activity's name comes from "n"
  // alone.
  const CheckIssue waiting{.check_type = "group_source_schedule_incomplete", .description = "x",
                           .lesson_card_ids = {"n", "gone"}};
  EXPECT_EQ(compound_manual_blocking_message(school.project, {waiting}),
            "A(z) „Napközi” csak a forrásosztályok rendes tanórái után helyezhető el, de a forrásosztályok (K1) "
            "órarendje még nincs elkészítve. Előbb készítsd el a tanórák elhelyezését, vagy kézi döntéssel helyezd el "
            "most együtt az összekapcsolt órákat.");
  // With no known card there is neither an activity nor a class to name, so the general wording is
  // expected.
  const CheckIssue nameless{.check_type = "group_source_schedule_incomplete", .lesson_card_ids = {"gone"}};
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {nameless})
                  .startsWith("A csoportos foglalkozás csak a forrásosztályok rendes tanórái után helyezhető el, de a "
                              "forrásosztályok órarendje"));
  const CheckIssue empty_day{.check_type = "group_source_day_empty"};
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {empty_day}).startsWith("A napközihez"));
  const CheckIssue first{.check_type = "teacher_time_overlap", .description = "Első."};
  const CheckIssue second{.check_type = "room_time_overlap", .description = "Második."};
  // The first issue is given twice, but its description appears once, in the order of first
  // appearance.
  EXPECT_EQ(compound_manual_blocking_message(school.project, {first, second, first}), "Első. Második.");
  // An empty list still gives a message, not blank text.
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {}).startsWith("Az összekapcsolt órák számára"));
}

}  // namespace
}  // namespace zorvek
