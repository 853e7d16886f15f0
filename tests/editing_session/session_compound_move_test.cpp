/*
 * Moves one card of a linked unit and checks whether the whole unit, only the named card or
 * nothing moves. The session tests fill the school with cards, rules and placements first, then
 * call open(), and judge move_lesson() by the stored placements, the undo stack, the last feedback
 * text and the blocked and advisory spies. A selector callback or force_manual can turn some
 * refusals into a forced move of the named card alone. The last test needs no session and feeds
 * hand-made issues straight to the function that words the refusal.
 */
#include "editing_session/compound_blocking_message.h"
#include "tests/editing_session/session_school_test.h"

#include "tests/support/lesson_relation_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;

// Groups "g" and "h" of class k1 must run in parallel: card "ga" (teacher t1, group g) and
// card "hb" (teacher t2, group h) form one linked unit. Both start unplaced.
class CompoundMoveTest : public testing::SessionDropTest {
 protected:
  // Only the school is filled here. The session is not opened yet, so a test can still add cards,
  // rules and placements or change the pair.
  void SetUp() override {
    school.add_group("g", "G csoport");
    school.add_group("h", "H csoport");
    school.add_card("ga", {.group = "g"});
    school.add_card("hb", {.teacher = "t2", .group = "h"});
    school.add_rule("par", "parallel_groups_same_time", {.groups = {"g", "h"}});
  }

  // The config comes from the shared helper, and a project holding it can still be written. The
  // refused-write test below builds a thinner config by hand for the opposite result.
  void follows(const QString& id, const QString& first, const QString& second) {
    school.add_rule(id, "lesson_relation", {}, "mandatory", testing::immediately_follows_config(first, second));
  }

  // Call this only when the school is ready, and before reading blocked or advisory: watch() gets
  // the session that was just opened.
  EditingSession& open() {
    EditingSession& opened = fixture.open();
    watch(opened);
    return opened;
  }
};

TEST_F(CompoundMoveTest, DroppingOneCardOfAParallelPairPlacesBothInOneUndoStep) {
  open();
  // Guards the set-up: if the two cards were not linked, the drop would be a plain move of "ga"
  // and the checks below would prove nothing about units.
  ASSERT_TRUE(session().previews().lesson_has_compound_component("ga"));
  // cell() takes the grid row first and the zero-based day second. (2, 1) is d2 at l2, so rows do
  // not simply count lessons from zero.
  ASSERT_TRUE(session().manual_placement().move_lesson("ga", cell(2, 1)))
      << session().manual_placement().last_placement_feedback.toStdString();
  ASSERT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(session().commands().undo_stack().text(0), "2 összekapcsolt óra közös mozgatása");
  ASSERT_TRUE(placement("ga") && placement("hb"));
  EXPECT_EQ(placement("ga")->teaching_day_id, "d2");
  EXPECT_EQ(placement("ga")->bell_period_id, "l2");
  EXPECT_EQ(placement("hb")->teaching_day_id, "d2");
  EXPECT_EQ(placement("hb")->bell_period_id, "l2");
  EXPECT_EQ(blocked->count(), 0);

  session().commands().undo_stack().undo();
  EXPECT_FALSE(placement("ga"));
  EXPECT_FALSE(placement("hb"));
}

TEST_F(CompoundMoveTest, ReturningOneMemberReturnsTheWholeUnit) {
  school.place("ga", "d1", "l1");
  school.place("hb", "d1", "l1");
  open();
  // An empty target means back to the shelf. Only "hb" is named, yet "ga" has to leave the grid in
  // the same undo entry.
  ASSERT_TRUE(session().manual_placement().move_lesson("hb", std::nullopt));
  EXPECT_EQ(session().commands().undo_stack().text(0), "2 összekapcsolt óra visszavétele");
  EXPECT_TRUE(session().commands().project().placements.empty());
  // Nothing of the unit is placed any more: nothing to push.
  EXPECT_FALSE(session().manual_placement().move_lesson("ga", std::nullopt));
  // False with an empty text means there was nothing to do, while false with a text is a refusal.
  // The empty text also shows that no older message is left standing.
  EXPECT_TRUE(session().manual_placement().last_placement_feedback.isEmpty());
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

TEST_F(CompoundMoveTest, ALockedPartnerStopsTheUnitWithoutAQuestion) {
  school.project.lesson_cards.mutable_at("hb").is_locked = true;
  open();
  int asked = 0;
  // The callback would agree to an override, so if it were asked the move could go through. A
  // count of zero shows that the lock is decided before any question.
  session().manual_placement().placement_overlap_override_selector = [&asked](const QString&, const PlacementPreview&) {
    ++asked;
    return true;
  };
  EXPECT_FALSE(session().manual_placement().move_lesson("ga", cell(2, 1)));
  EXPECT_EQ(session().manual_placement().last_placement_feedback,
            "Az összekapcsolt órák között zárolt kártya van. A közös mozgatás előtt oldd fel.");
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(blocked->count(), 1);
  EXPECT_TRUE(session().commands().project().placements.empty());
}

TEST_F(CompoundMoveTest, ABrokenUnitMovesOnlyTheDroppedCardAndOnlyByOverride) {
  // Parallel members must share start and end: one of two lessons never fits one of one, so
  // the unit itself is broken.
  school.project.lesson_cards.mutable_at("hb").duration_units = 2;
  // The weekly weight is raised together with the duration, two units a week making 4 half units,
  // so that the card itself stays consistent and only the parallel relation is broken.
  school.project.lesson_cards.mutable_at("hb").weekly_weight_half_units = 4;
  open();
  EXPECT_FALSE(session().manual_placement().move_lesson("ga", cell(2, 1)));
  EXPECT_EQ(blocked->count(), 1);
  // Kept for comparison: the return to the shelf must give the same text, and the forced move must
  // append it to its own message.
  const QString reason = session().manual_placement().last_placement_feedback;
  EXPECT_TRUE(reason.endsWith(" Az „Elhelyezés ennek ellenére” csak ezt a kártyát mozgatja; a kapcsolat hibás marad, "
                              "amíg a Kapcsolatok oldalon nem javítod vagy kapcsolod ki."))
      << reason.toStdString();
  // Nor can a broken unit go back to the shelf through its members.
  EXPECT_FALSE(session().manual_placement().move_lesson("ga", std::nullopt));
  EXPECT_EQ(session().manual_placement().last_placement_feedback, reason);

  // No selector is installed here, so force_manual alone stands for the person's consent. The
  // entry carries the single-card text, "hb" stays unplaced, and the outcome is an advisory that
  // repeats the unit's problem.
  ASSERT_TRUE(session().manual_placement().move_lesson("ga", cell(2, 1), {.force_manual = true}));
  EXPECT_EQ(session().commands().undo_stack().text(0), "Óra kézi elhelyezése figyelmeztetéssel");
  EXPECT_EQ(session().manual_placement().last_placement_feedback,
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
  session().manual_placement().placement_overlap_override_selector = [&shown](const QString&,
                                                                              const PlacementPreview& preview) {
    // The preview arrives by reference, so it is copied to be read after the call. An empty
    // optional afterwards would mean that nobody was asked.
    shown = preview;
    return true;
  };
  ASSERT_TRUE(session().manual_placement().move_lesson("ga", cell(2, 1)));
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->errors.size(), 1u);
  const CheckIssue& issue = shown->errors.front();
  EXPECT_EQ(issue.check_type, "linked_lesson_manual_override");
  // The fingerprint ends with the dropped card, here ":ga", while the card list below names both
  // members and the rule list names the relation that links them.
  EXPECT_TRUE(issue.fingerprint.startsWith("manual-compound-override:"));
  EXPECT_TRUE(issue.fingerprint.endsWith(":ga"));
  EXPECT_EQ(issue.lesson_card_ids, (QStringList{"ga", "hb"}));
  EXPECT_EQ(issue.related_rule_ids, QStringList{"par"});
}

TEST_F(CompoundMoveTest, APendingMemberStopsTheUnitWithoutAQuestion) {
  // An immediate follow stays a sound unit while "b" still waits for its week (a parallel pair
  // of unlike weeks would be a broken unit instead); laying it out would have to choose that
  // week, and that choice is the person's.
  school.add_card("a", {});
  school.add_card("b", {.teacher = "t2", .week_mode = "pending"});
  follows("follows", "a", "b");
  school.place("a", "d1", "l2");
  open();
  int asked = 0;
  // One counter serves both callbacks, so zero means that neither the week nor an override was
  // asked for. Both would give a usable answer, so a wrongly asked question could also let the
  // move through.
  session().manual_placement().pending_week_selector = [&asked](const LessonDisplay&) {
    ++asked;
    return QStringLiteral("A");
  };
  session().manual_placement().placement_overlap_override_selector = [&asked](const QString&, const PlacementPreview&) {
    ++asked;
    return true;
  };
  ASSERT_TRUE(session().previews().lesson_has_compound_component("a"));
  const QString pending =
      "Az összekapcsolt órák egyikénél még nincs kiválasztva az A vagy B hét. Előbb állítsd be a hetet.";
  // Neither a drop of either member nor a return to the shelf, and no override gets past it.
  struct Case {
    const char* card;
    GridTarget target;
    bool force_manual;
  };
  // The four cases are a drop of the placed member, a drop of the pending member, a forced drop
  // and a return to the shelf. Forcing makes no difference here, unlike in a broken unit.
  for (const Case& item : {Case{"a", cell(3, 1), false}, Case{"b", cell(3, 0), false}, Case{"a", cell(3, 1), true},
                           Case{"a", std::nullopt, false}}) {
    SCOPED_TRACE(::testing::Message() << item.card << (item.target ? " to a cell" : " to the shelf")
                                      << (item.force_manual ? ", forced" : ""));
    // Cleared for each case so that the expected count stays 1 instead of growing from 1 to 4.
    blocked->clear();
    EXPECT_FALSE(session().manual_placement().move_lesson(item.card, item.target, {.force_manual = item.force_manual}));
    EXPECT_EQ(session().manual_placement().last_placement_feedback, pending);
    EXPECT_EQ(blocked->count(), 1);
  }
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  ASSERT_EQ(session().commands().project().placements.size(), 1u);
  EXPECT_EQ(placement("a")->bell_period_id, "l2");
}

TEST_F(CompoundMoveTest, WithoutAnyLayoutAroundTheCellOnlyTheDroppedCardIsForcedThere) {
  // "b" must start right after "a" ends; after the day's last lesson nothing follows, so no
  // layout of the pair has "a" there, although "a" alone fits.
  school.add_card("a", {});
  school.add_card("b", {.teacher = "t2"});
  follows("follows", "a", "b");
  school.place("a", "d1", "l2");
  school.place("b", "d1", "l3");
  open();
  ASSERT_TRUE(session().previews().lesson_has_compound_component("a"));
  // This is only the tail of the refusal, hence the leading space: the general message about the
  // linked cards comes before it.
  const QString no_joint_layout =
      " Nincs fizikailag végrehajtható közös elrendezés. Az „Elhelyezés ennek ellenére” csak ezt a kártyát "
      "mozgatja; a kapcsolat hibája megmarad.";

  // (6, 2) is d3 at l6, the last lesson of that day, so "b" would have no place after "a". No
  // selector is set yet, so the drop is simply refused.
  EXPECT_FALSE(session().manual_placement().move_lesson("a", cell(6, 2)));
  EXPECT_EQ(blocked->count(), 1);
  const QString reason = session().manual_placement().last_placement_feedback;
  EXPECT_TRUE(reason.startsWith("Az összekapcsolt órák számára")) << reason.toStdString();
  EXPECT_TRUE(reason.endsWith(no_joint_layout)) << reason.toStdString();
  EXPECT_EQ(placement("a")->teaching_day_id, "d1");
  EXPECT_EQ(placement("a")->bell_period_id, "l2");

  std::optional<PlacementPreview> shown;
  session().manual_placement().placement_overlap_override_selector = [&shown](const QString&,
                                                                              const PlacementPreview& preview) {
    shown = preview;
    return true;
  };
  ASSERT_TRUE(session().manual_placement().move_lesson("a", cell(6, 2)))
      << session().manual_placement().last_placement_feedback.toStdString();
  ASSERT_TRUE(shown);
  ASSERT_EQ(shown->errors.size(), 1u);
  // The question shows the person the same words as the plain refusal of the same drop did.
  EXPECT_EQ(shown->errors.front().description, reason);
  ASSERT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(session().commands().undo_stack().text(0), "Óra kézi elhelyezése figyelmeztetéssel");
  EXPECT_EQ(session().manual_placement().last_placement_feedback,
            "Kézi elhelyezés engedélyezve; az eltérés az Ellenőrzések között megmarad. " + reason);
  EXPECT_EQ(advisory->count(), 1);
  // The dropped card moves as itself; its partner stays where it was.
  ASSERT_TRUE(placement("a") && placement("b"));
  // The placement keeps its id "p-a", so the record was changed in place and not replaced by a new
  // one.
  EXPECT_EQ(placement("a")->id, "p-a");
  EXPECT_EQ(placement("a")->teaching_day_id, "d3");
  EXPECT_EQ(placement("a")->bell_period_id, "l6");
  EXPECT_EQ(placement("b")->teaching_day_id, "d1");
  EXPECT_EQ(placement("b")->bell_period_id, "l3");

  session().commands().undo_stack().undo();
  EXPECT_EQ(placement("a")->teaching_day_id, "d1");
  EXPECT_EQ(placement("a")->bell_period_id, "l2");
}

TEST_F(CompoundMoveTest, AForcedPlacementWhoseWriteIsRefusedIsNotReportedAsDone) {
  // A relation missing the fields the rule editor writes: the pair is linked, but a write that
  // validates the whole project refuses it, so the forced placement cannot be stored.
  school.add_card("a", {});
  school.add_card("b", {.teacher = "t2"});
  school.add_rule("follows", "lesson_relation", {}, "mandatory",
                  QJsonObject{{"relation", "immediately_follows"},
                              {"first_card_ids", QJsonArray{"a"}},
                              {"second_card_ids", QJsonArray{"b"}}});
  school.place("a", "d1", "l2");
  school.place("b", "d1", "l3");
  open();
  ASSERT_TRUE(session().previews().lesson_has_compound_component("a"));
  session().manual_placement().placement_overlap_override_selector = [](const QString&, const PlacementPreview&) {
    return true;
  };

  // The person has agreed, but the answer must follow the write and not the consent. Success may
  // be reported only once the placement is stored, so "a" stays at d1, l2.
  EXPECT_FALSE(session().manual_placement().move_lesson("a", cell(6, 2)));
  EXPECT_GE(blocked->count(), 1);
  EXPECT_EQ(advisory->count(), 0) << "no success message after a refused write";
  EXPECT_FALSE(session().manual_placement().last_placement_feedback.startsWith("Kézi elhelyezés engedélyezve"));
  EXPECT_EQ(placement("a")->teaching_day_id, "d1");
  EXPECT_EQ(placement("a")->bell_period_id, "l2");
}

TEST(CompoundBlockingMessageTest, NamesTheActivitiesAndSourcesOrTheIssues) {
  testing::CheckProject school;
  school.add_group("napkozi", "Napközi");
  school.add_card("n", {.group = "napkozi"});
  // "gone" is not a card of the school. It is passed over, and the text names only the group of
  // "n" and its source class K1.
  const CheckIssue waiting{.check_type = "group_source_schedule_incomplete", .description = "x",
                           .lesson_card_ids = {"n", "gone"}};
  EXPECT_EQ(compound_manual_blocking_message(school.project, {waiting}),
            "A „Napközi” csak a forrásosztályok rendes tanórái után helyezhető el, de a forrásosztályok (K1) "
            "órarendje még nincs elkészítve. Előbb készítsd el a tanórák elhelyezését, vagy kézi döntéssel helyezd el "
            "most együtt az összekapcsolt órákat.");
  // With no known card left, the message falls back to a general wording without a group name or a
  // list of classes.
  const CheckIssue nameless{.check_type = "group_source_schedule_incomplete", .lesson_card_ids = {"gone"}};
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {nameless})
                  .startsWith("A csoportos foglalkozás csak a forrásosztályok rendes tanórái után helyezhető el, de a "
                              "forrásosztályok órarendje"));
  const CheckIssue empty_day{.check_type = "group_source_day_empty"};
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {empty_day}).startsWith("A napközihez"));
  const CheckIssue first{.check_type = "teacher_time_overlap", .description = "Első."};
  const CheckIssue second{.check_type = "room_time_overlap", .description = "Második."};
  // Other issues are joined by their descriptions in order of first appearance, and a repeated one
  // is written once: first, second, first gives two sentences.
  EXPECT_EQ(compound_manual_blocking_message(school.project, {first, second, first}), "Első. Második.");
  // An empty list still gives a full sentence, with the same opening that the test of a missing
  // joint layout expects.
  EXPECT_TRUE(compound_manual_blocking_message(school.project, {}).startsWith("Az összekapcsolt órák számára"));
}

}  // namespace
}  // namespace zorvek
