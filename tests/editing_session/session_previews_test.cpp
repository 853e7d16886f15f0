/*
 * Drives conflict resolution, swapping, clearing and suggestions on a small opened school, then
 * feeds hand-made previews to the placement classifiers. In the resolution tests a preview is
 * computed for a card and a target cell, the options are read from it, and the same preview is
 * handed to resolve_placement_conflict(), which pushes one undo step or throws. The fixture tests
 * finish their school before fixture.open(), because the session is read only after that. The
 * classifier tests need no session, as those functions work on the preview alone.
 */
#include "application/planning/units/placement_suggestions.h"
#include "domain/errors.h"
#include "editing_session/placement_classifiers.h"
#include "editing_session/placement_snapshot_command.h"
#include "tests/editing_session/session_school_test.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Card "a" (teacher t1, class k1) starts Monday 08:00, cell (0, 0); "b" (teacher t2, class
// k1) Tuesday 08:00, cell (0, 1). Moving "a" onto (0, 1) collides with "b" in class k1.
class SessionPreviewsTest : public testing::SessionSchoolTest {
 protected:
  // Stops short of fixture.open() so that each test can still lock, add or clear cards. session()
  // dereferences fixture.session, so placement() and preview_of() may be called only after the
  // test has opened it.
  void SetUp() override {
    school.add_class("k2");
    school.add_card("a", {});
    school.add_card("b", {.teacher = "t2"});
    school.place("a", "d1", "l1");
    school.place("b", "d2", "l1");
  }

  // Looks the record up in the current project at each call, so it can be asked before and after
  // an edit. Where a card may be unplaced, the tests ask contains() instead.
  const Placement& placement(const QString& card) { return session().commands().project().placements.at(card); }
  PlacementPreview preview_of(const QString& card, GridCell target) {
    return session().previews().placement_preview_for_target(card, target);
  }
};

TEST_F(SessionPreviewsTest, ASwapExchangesTheTwoCardsKeepingBothPlacementIds) {
  // An unusual stack position is set on "a" so that the swap can be seen to hand it over: "b" must
  // end with 3, while both cards keep their own placement ids.
  school.project.placements.mutable_at("a").stack_order = 3;
  fixture.open();
  const PlacementPreview preview = preview_of("a", {0, 1});
  ASSERT_FALSE(preview.errors.empty());
  EXPECT_EQ(placement_conflict_ids("a", preview), QStringList{"b"});
  EXPECT_EQ(session().manual_placement().placement_resolution_options("a", {0, 1}, preview),
            (QStringList{"swap", "return_conflicts"}));

  ASSERT_TRUE(session().manual_placement().resolve_placement_conflict("a", {0, 1}, "swap", preview));
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(session().commands().undo_stack().text(0), "Matematika cseréje");
  EXPECT_EQ(placement("a").id, "p-a");
  EXPECT_EQ(placement("a").teaching_day_id, "d2");
  EXPECT_EQ(placement("b").id, "p-b");
  EXPECT_EQ(placement("b").teaching_day_id, "d1");
  EXPECT_EQ(placement("b").stack_order, 3);  // the moving card's former position in its stack

  session().commands().undo_stack().undo();
  EXPECT_EQ(placement("a").teaching_day_id, "d1");
  EXPECT_EQ(placement("b").teaching_day_id, "d2");
}

// "c" has no cell of its own to give to "b", so a swap is not among its options.
TEST_F(SessionPreviewsTest, AnUnplacedCardCanOnlySendTheOthersBack) {
  school.add_card("c", {});
  fixture.open();
  const PlacementPreview preview = preview_of("c", {0, 1});
  EXPECT_EQ(session().manual_placement().placement_resolution_options("c", {0, 1}, preview),
            QStringList{"return_conflicts"});
  ASSERT_TRUE(session().manual_placement().resolve_placement_conflict("c", {0, 1}, "return_conflicts", preview));
  EXPECT_FALSE(session().commands().project().placements.contains("b"));
  EXPECT_EQ(session().commands().project().placements.at("c").teaching_day_id, "d2");
  EXPECT_EQ(session().commands().undo_stack().text(0), "Matematika elhelyezése és ütköző órák visszahelyezése");
  // Placing "c" and sending "b" back form one step, so this single undo both removes "c" and puts
  // "b" on its day again.
  session().commands().undo_stack().undo();
  EXPECT_FALSE(session().commands().project().placements.contains("c"));
  EXPECT_TRUE(session().commands().project().placements.contains("b"));
}

TEST_F(SessionPreviewsTest, ALockedConflictIsNeverMovedByAResolution) {
  school.project.lesson_cards.mutable_at("b").is_locked = true;
  fixture.open();
  const PlacementPreview preview = preview_of("a", {0, 1});
  EXPECT_TRUE(session().manual_placement().placement_resolution_options("a", {0, 1}, preview).isEmpty());
  // The choice is judged again when it is applied. Both choices were missing from the options
  // above, and asking for either one anyway throws without pushing a step.
  EXPECT_THROW(session().manual_placement().resolve_placement_conflict("a", {0, 1}, "swap", preview), ValidationError);
  EXPECT_THROW(session().manual_placement().resolve_placement_conflict("a", {0, 1}, "return_conflicts", preview),
               ValidationError);
  EXPECT_EQ(placement("b").teaching_day_id, "d2");
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  // The lock counts here as well: without it "b" would be a swap partner for "a", as the test of
  // swap partners shows.
  EXPECT_TRUE(session().manual_placement().placement_swap_candidates("a", {"b"}).isEmpty());
}

TEST_F(SessionPreviewsTest, AResolutionThatLeavesAnErrorIsNeitherOfferedNorApplied) {
  // "c" of teacher t2 sits where "a" starts: "b" (t2) swapped there would collide with it.
  school.add_card("c", {.teacher = "t2", .class_id = "k2"});
  // "c" and "a" can share cell (0, 0) because they differ in teacher and class. The swap would
  // send "b" there, where teacher t2 would then have two lessons at once.
  school.place("c", "d1", "l1");
  fixture.open();
  const PlacementPreview preview = preview_of("a", {0, 1});
  // Sending "b" back stays possible: it then stands nowhere, so it cannot meet "c", and "a" has
  // cell (0, 1) to itself.
  EXPECT_EQ(session().manual_placement().placement_resolution_options("a", {0, 1}, preview),
            QStringList{"return_conflicts"});
  // EXPECT_THROW would check only the type of the exception; the catch block also compares the
  // message the user reads. FAIL() leaves the test at once if nothing is thrown.
  try {
    session().manual_placement().resolve_placement_conflict("a", {0, 1}, "swap", preview);
    FAIL() << "the swap was applied";
  } catch (const ValidationError& error) {
    EXPECT_EQ(error.message(), "A választott feloldás után is maradna blokkoló ütközés.");
  }
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  // "b" fails because of its collision with "c", and "c" starts in the same cell as "a", so
  // neither is listed.
  EXPECT_TRUE(session().manual_placement().placement_swap_candidates("a", {"b", "c"}).isEmpty());
}

TEST_F(SessionPreviewsTest, SwapPartnersAreThePlacedUnlockedCardsThatExchangeCleanly) {
  school.add_card("locked", {.teacher = "t2"});
  school.place("locked", "d3", "l1");
  school.project.lesson_cards.mutable_at("locked").is_locked = true;
  school.add_card("loose", {.teacher = "t2"});
  fixture.open();
  // Each name but "b" falls out on a ground of its own: "loose" has no placement, "locked" may not
  // move, "a" is the card itself and "gone" does not exist. "b" is given twice and listed once.
  EXPECT_EQ(session().manual_placement().placement_swap_candidates("a", {"loose", "locked", "b", "b", "a", "gone"}),
            QStringList{"b"});
  EXPECT_TRUE(session().manual_placement().placement_swap_candidates("loose", {"b"}).isEmpty());  // not placed itself
}

TEST_F(SessionPreviewsTest, ClearingCountsOnlyPlacedCardsLockedOnesIncludedInOneStep) {
  school.project.lesson_cards.mutable_at("b").is_locked = true;
  school.add_card("loose", {.teacher = "t2"});
  fixture.open();
  // Of the four names only "a" and "b" have a placement, hence 2. Unlike a conflict resolution,
  // clearing also takes the locked "b"; the unplaced card and the unknown id are passed over
  // without an error.
  EXPECT_EQ(session().manual_placement().clear_placements({"a", "b", "loose", "gone"}), 2);
  EXPECT_TRUE(session().commands().project().placements.empty());
  ASSERT_EQ(session().commands().undo_stack().count(), 1);
  EXPECT_EQ(session().commands().undo_stack().text(0), "Órarend kiürítése");
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().commands().project().placements.size(), 2u);
  EXPECT_EQ(session().manual_placement().clear_placements({"loose", "gone"}), 0);
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

TEST_F(SessionPreviewsTest, AStaleSnapshotStepIsRefusedAndEmptiesTheStack) {
  fixture.open();
  // The spy is attached after open() because it needs the session's events object, and before the
  // undo whose refusal it has to record.
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  ASSERT_EQ(session().manual_placement().clear_placements({"a"}), 1);
  // Another command step moves "b" meanwhile, so the snapshot's after side no longer holds.
  session().commands().apply_move("b", testing::cell(2, 2), std::nullopt, "p");
  // The step is refused as a whole: "a" is not put back, although "b" is the card that changed in
  // the meantime.
  session().commands().undo_stack().undo();
  EXPECT_EQ(blocked.count(), 1);
  EXPECT_FALSE(session().commands().project().placements.contains("a"));
  // The count is read only after pending events have run. Clearing a QUndoStack deletes its
  // commands, which must not happen while one of them is still inside its own undo().
  QCoreApplication::processEvents();
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
}

TEST_F(SessionPreviewsTest, OnAnEmptyProfileEveryUsableCellIsSuggestedByRowThenColumn) {
  // The two cards placed by SetUp() are removed so that no cell is taken; otherwise the order
  // would depend on them as well as on row and column.
  school.project.placements.clear();
  school.add_card("long", {.duration = 2});
  fixture.open();
  // Row 0 fills indexes 0 to 4, one for each day, so index 5 is the first cell of the next usable
  // row. That is row 2, as row 1 is the break.
  const std::vector<PlacementSuggestion> suggestions = session().manual_placement().placement_suggestions("a");
  ASSERT_EQ(suggestions.size(), 30u);  // six lesson rows on five days
  EXPECT_EQ(suggestions[0].target, (GridCell{0, 0}));
  EXPECT_EQ(suggestions[1].target, (GridCell{0, 1}));
  EXPECT_EQ(suggestions[5].target, (GridCell{2, 0}));  // the break row holds nothing
  EXPECT_EQ(suggestions[0].status, "allowed");
  // A card of two lessons does not fit from the last lesson row.
  EXPECT_EQ(session().manual_placement().placement_suggestions("long").size(), 25u);
  // An unknown card id gives an empty list rather than an exception.
  EXPECT_TRUE(session().manual_placement().placement_suggestions("gone").empty());
}

TEST_F(SessionPreviewsTest, ACellWhereACardAlreadyStartsRanksAfterEveryEmptyCell) {
  school.project.placements.clear();
  // "other" shares neither teacher nor class with "a", so its cell (0, 0) is still suggested and
  // the count stays 30. It drops from the first place, which it has on an empty profile, to the
  // last.
  school.add_card("other", {.teacher = "t2", .class_id = "k2"});
  school.place("other", "d1", "l1");
  fixture.open();
  const std::vector<PlacementSuggestion> suggestions = session().manual_placement().placement_suggestions("a");
  ASSERT_EQ(suggestions.size(), 30u);
  EXPECT_EQ(suggestions.back().target, (GridCell{0, 0}));
}

TEST_F(SessionPreviewsTest, ThePreviewOfAnUnusableCellIsEmptyUnlessItIsAssumedPlaceable) {
  school.add_card("long", {.duration = 2});
  fixture.open();
  // Row 6 is the last lesson row, so a card of two lessons has no room for its second one. The
  // result has no errors at all, which means that an empty error list alone does not prove that a
  // card may be placed.
  EXPECT_EQ(session().previews().placement_preview_for_target("long", {6, 0}), PlacementPreview{});
  EXPECT_EQ(session().previews().placement_preview_for_target("a", {1, 0}), PlacementPreview{});  // the break row
}

// Builds a finding whose description is simply its check type. The severity field is only a label
// here: whether a finding counts as an error or a warning for a preview depends on the list the
// test puts it in.
CheckIssue issue(const QString& type, const QString& severity = "error", std::optional<QString> rule = std::nullopt) {
  return CheckIssue{.check_type = type, .severity = severity, .description = type, .rule_id = std::move(rule)};
}

// Runs each classifier over the same table of error lists. room_only needs every error to be a
// room overlap, overlap_only accepts the other time overlaps too, and both are false for an empty
// list. provisional needs group_source_schedule_incomplete, beside which only
// terminal_activity_before_source is tolerated; the latter alone is not enough.
TEST(PlacementClassifiersTest, JudgeTheErrorsOfAPreview) {
  struct Case {
    std::vector<QString> errors;
    bool room_only;
    bool overlap_only;
    bool provisional;
  };
  const std::vector<Case> cases{
      {{}, false, false, false},
      {{"room_time_overlap"}, true, true, false},
      {{"room_time_overlap", "teacher_time_overlap"}, false, true, false},
      {{"class_or_group_time_overlap", "teacher_daily_max"}, false, false, false},
      {{"group_source_schedule_incomplete"}, false, false, true},
      {{"group_source_schedule_incomplete", "terminal_activity_before_source"}, false, false, true},
      {{"terminal_activity_before_source"}, false, false, false},
      {{"group_source_schedule_incomplete", "room_time_overlap"}, false, false, false},
  };
  for (const Case& test : cases) {
    PlacementPreview preview;
    for (const QString& type : test.errors) preview.errors.push_back(issue(type));
    SCOPED_TRACE(QStringList(test.errors.begin(), test.errors.end()).join(",").toStdString());
    EXPECT_EQ(room_conflict_can_be_ignored(preview), test.room_only);
    EXPECT_EQ(placement_overlap_can_be_ignored(preview), test.overlap_only);
    EXPECT_EQ(manual_provisional_dependency_only(preview), test.provisional);
    // Forcing is tied to there being an error at all, whatever its type, so only the first row of
    // the table expects false.
    EXPECT_EQ(manual_placement_can_be_forced(preview), !test.errors.empty());
    // manual_placement_preview() drops the errors only in the provisional cases. With a room
    // overlap beside the incomplete source schedule, errors remain.
    EXPECT_EQ(manual_placement_preview(preview).errors.empty(), test.errors.empty() || test.provisional);
  }
}

TEST(PlacementClassifiersTest, NameTheOverrideTravelBlockersConflictsAndApprovals) {
  // The room overlap has a message of its own; a teacher overlap gets the general one about
  // timetable collisions.
  PlacementPreview room{.errors = {issue("room_time_overlap")}};
  EXPECT_EQ(placement_overlap_override_feedback(room),
            "Teremütközés figyelmen kívül hagyva; az ellenőrzések között továbbra is megjelenik.");
  PlacementPreview teacher{.errors = {issue("teacher_time_overlap")}};
  EXPECT_EQ(placement_overlap_override_feedback(teacher),
            "Órarendi ütközés kézzel engedélyezve; az ellenőrzések között továbbra is megjelenik.");

  PlacementPreview travel{.errors = {issue("room_time_overlap"), issue("lesson_site_unresolved")},
                          .warnings = {issue("teacher_site_travel_time_insufficient", "warning"),
                                       issue("teacher_site_travel_time_missing", "warning"),
                                       issue("teacher_daily_max", "warning", "rule-1"),
                                       issue("class_daily_gaps_max", "suggestion")}};
  // Blockers are gathered from the errors first and then from the warnings, so the unresolved site
  // leads the list. The room overlap and the daily maximum have nothing to do with travel and are
  // left out.
  QStringList blockers;
  for (const CheckIssue& blocker : generator_travel_blockers(travel)) blockers << blocker.check_type;
  EXPECT_EQ(blockers, (QStringList{"lesson_site_unresolved", "teacher_site_travel_time_insufficient",
                                   "teacher_site_travel_time_missing"}));
  QStringList approvals;
  // The two lists overlap: a missing travel time blocks the generator and also asks for approval
  // here. An insufficient travel time is only a blocker, and the suggestion about gaps appears in
  // neither list.
  for (const CheckIssue& approval : approval_warnings(travel)) approvals << approval.check_type;
  EXPECT_EQ(approvals, (QStringList{"teacher_site_travel_time_missing", "teacher_daily_max"}));

  PlacementPreview overlaps{.errors = {issue("teacher_time_overlap"), issue("teacher_daily_max"),
                                       issue("room_time_overlap")}};
  // The card asked about, "x", is in every list and must never be named as its own conflict. "z"
  // comes from a daily maximum, which is not an overlap, and "c" occurs in two overlaps but is
  // reported once, giving b, c, d in order of first appearance.
  overlaps.errors[0].lesson_card_ids = {"x", "b", "c"};
  overlaps.errors[1].lesson_card_ids = {"x", "z"};
  overlaps.errors[2].lesson_card_ids = {"c", "x", "d"};
  EXPECT_EQ(placement_conflict_ids("x", overlaps), (QStringList{"b", "c", "d"}));
}

}  // namespace
}  // namespace zorvek
