/*
 * Moves lesson cards onto grid cells or back to the shelf and checks where they end up, which
 * questions were asked, which signals fired and which feedback and undo step remain. A test first
 * shapes the school, then opens the session, because the session is built over the school as it
 * stands at that moment. Scripted decisions are installed as the callbacks of manual placement,
 * and each one logs its question, so a test can check both the answer's effect and that nothing
 * else was asked. The callbacks point back to their decisions object, which must therefore outlive
 * the moves.
 */
#include "domain/errors.h"
#include "tests/editing_session/session_school_test.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

// These texts are compared word for word with the session's feedback, so a change of wording there
// has to be repeated here.
const QString LOCKED = "A zárolt órakártya csak feloldás után mozgatható.";
const QString ROOM_OVERRIDE = "Teremütközés figyelmen kívül hagyva; az ellenőrzések között továbbra is megjelenik.";
const QString OVERLAP_OVERRIDE = "Órarendi ütközés kézzel engedélyezve; az ellenőrzések között továbbra is megjelenik.";

// Fake decision callbacks: each answers as told and records that it was asked.
struct Decisions {
  std::optional<QString> week{};  // none: no pending-week callback installed
  std::optional<QString> resolution{};
  // Unset and false are different cases: unset installs no callback, while false installs one that
  // is asked and declines. A refused room overlap logs "room", one without callbacks logs nothing,
  // yet both end as blocked.
  std::optional<bool> overlap_override{};
  std::optional<bool> room_override{};
  std::optional<bool> warning_acceptance{};
  // Filled in the order of the calls, so comparing it checks the sequence of the questions as well
  // as their number.
  QStringList asked{};

  // Sets only the callbacks that have an answer and leaves the others as they are, so a second
  // install on an open session adds to the first. Each lambda captures this object and
  // dereferences its optional when called; the value must not be cleared afterwards.
  void install(EditingSession& session) {
    if (week) {
      session.manual_placement().pending_week_selector = [this](const LessonDisplay&) {
        asked << "week";
        return *week;
      };
    }
    if (resolution) {
      session.manual_placement().placement_conflict_resolution_selector = [this](const QString&, GridCell,
                                                                                 const PlacementPreview&) {
        asked << "resolution";
        return *resolution;
      };
    }
    if (overlap_override) {
      session.manual_placement().placement_overlap_override_selector = [this](const QString&, const PlacementPreview&) {
        asked << "overlap";
        return *overlap_override;
      };
    }
    if (room_override) {
      session.manual_placement().room_conflict_override_selector = [this](const QString&, const PlacementPreview&) {
        asked << "room";
        return *room_override;
      };
    }
    if (warning_acceptance) {
      session.manual_placement().placement_warning_acceptance_selector = [this](const QString&,
                                                                                const PlacementPreview&) {
        asked << "warnings";
        return *warning_acceptance;
      };
    }
  }
};

// Card "a" (teacher t1, class k1, room r1) is unplaced; "b" (teacher t2, class k1) starts at
// (0, 1); "room" (teacher t2, class k2, room r1) starts at (0, 2): dropping "a" on (0, 2) is
// a room overlap only, on (0, 1) a class overlap that a swap or return could resolve.
class SessionMoveTest : public testing::SessionDropTest {
 protected:
  void SetUp() override {
    school.add_class("k2");
    school.add_card("a", {.room = "r1"});
    school.add_card("b", {.teacher = "t2"});
    school.place("b", "d2", "l1");
    school.add_card("room", {.teacher = "t2", .class_id = "k2", .room = "r1"});
    school.place("room", "d3", "l1");
  }

  // Changes to the school belong before this call. The decisions come by reference because the
  // installed callbacks write to the caller's object, where the test reads the log.
  EditingSession& open(Decisions& decisions) {
    EditingSession& opened = fixture.open();
    decisions.install(opened);
    watch(opened);
    return opened;
  }
};

TEST_F(SessionMoveTest, ALockedCardIsRefusedWithoutAskingAnything) {
  school.project.lesson_cards.mutable_at("b").is_locked = true;
  Decisions decisions{.resolution = "swap", .overlap_override = true, .room_override = true};
  open(decisions);
  // The second target is empty, which means the shelf: a locked card may not be taken off the grid
  // either. Dropping "b" on (0, 2) would also meet teacher "t2" in the card "room", so an empty
  // log shows that the lock is decided before any conflict.
  for (const GridTarget& target : {cell(0, 2), GridTarget{}}) {
    EXPECT_FALSE(session().manual_placement().move_lesson("b", target));
    EXPECT_EQ(session().manual_placement().last_placement_feedback, LOCKED);
  }
  EXPECT_EQ(blocked->count(), 2);
  EXPECT_TRUE(decisions.asked.isEmpty());
  EXPECT_EQ(placement("b")->teaching_day_id, "d2");
}

TEST_F(SessionMoveTest, AMoveEmitsThePlacementSignalsAndNoRebuild) {
  Decisions decisions;
  open(decisions);
  QStringList names;
  // Connected only to prove its absence; the expected list below has no "changed" in it.
  QObject::connect(&session().events(), &SessionEvents::changed, [&names] { names << "changed"; });
  QObject::connect(&session().events(), &SessionEvents::domainEdited, [&names] { names << "domainEdited"; });
  QObject::connect(&session().events(), &SessionEvents::projectStateChanged,
                   [&names] { names << "projectStateChanged"; });
  QObject::connect(&session().events(), &SessionEvents::placementChanged, [&names] { names << "placementChanged"; });
  ASSERT_TRUE(session().manual_placement().move_lesson("a", cell(0, 0)));
  EXPECT_EQ(names, (QStringList{"placementChanged", "domainEdited", "projectStateChanged"}));
  EXPECT_EQ(session().commands().undo_stack().text(0), "Matematika áthelyezése");
  EXPECT_TRUE(session().manual_placement().last_placement_feedback.isEmpty());
  // Its own cell again: nothing to do, nothing said.
  EXPECT_FALSE(session().manual_placement().move_lesson("a", cell(0, 0)));
  EXPECT_TRUE(session().manual_placement().last_placement_feedback.isEmpty());
  // An id without a card gives a plain refusal, not an exception.
  EXPECT_FALSE(session().manual_placement().move_lesson("gone", cell(0, 0)));
}

TEST_F(SessionMoveTest, TheDecisionsDecideAnOverlapInTheirOrder) {
  struct Case {
    const char* name;
    GridCell target;
    Decisions decisions;
    MoveOverrides overrides;
    // Also separates the two resolution paths: with the same target (0, 1), a placed "a" leads to
    // the resolution question, an unplaced one goes straight to the overlap question.
    bool placed_before;  // "a" starts at (0, 0), so that a swap is possible
    bool placed;
    QStringList asked;
    QString feedback;  // "blocked:" or "cancelled:" before the message of a refusal
  };
  const std::vector<Case> cases{
      {"room overlap, the overlap callback answers", {0, 2}, {.overlap_override = true, .room_override = false}, {},
       false, true, {"overlap"}, ROOM_OVERRIDE},
      {"room overlap, only the room callback", {0, 2}, {.room_override = true}, {}, false, true, {"room"},
       ROOM_OVERRIDE},
      {"room overlap refused", {0, 2}, {.room_override = false}, {}, false, false, {"room"}, "blocked"},
      {"room overlap without callbacks", {0, 2}, {}, {}, false, false, {}, "blocked"},
      {"room overlap, explicit room override", {0, 2}, {}, {.ignore_room_conflict = true}, false, true, {},
       ROOM_OVERRIDE},
      {"class overlap, resolution asked first", {0, 1},
       {.resolution = "ignore_placement_overlap", .overlap_override = false}, {}, true, true, {"resolution"},
       OVERLAP_OVERRIDE},
      {"class overlap, resolution declined", {0, 1}, {.resolution = "cancel", .overlap_override = true}, {}, true,
       false, {"resolution"}, "cancelled"},
      {"class overlap of an unplaced card: no swap, so no resolution question", {0, 1},
       {.resolution = "swap", .overlap_override = true}, {}, false, true, {"overlap"}, OVERLAP_OVERRIDE},
      {"class overlap, explicit override skips the resolution", {0, 1}, {.resolution = "cancel"},
       {.ignore_placement_overlap = true}, true, true, {}, OVERLAP_OVERRIDE},
      {"class overlap forced", {0, 1}, {}, {.force_manual = true}, false, true, {}, OVERLAP_OVERRIDE},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SessionSchool local;
    // Each case opens its own session over a copy of the school, so a card placed by one case
    // cannot influence the next.
    local.school = school;
    if (test.placed_before) local.school.place("a", "d1", "l1");
    // The table is const while the callbacks append to the log, so each case works on its own
    // copy.
    Decisions decisions = test.decisions;
    EditingSession& moving = local.open();
    decisions.install(moving);
    QSignalSpy refused(&moving.events(), &SessionEvents::placementBlocked);
    QSignalSpy remarked(&moving.events(), &SessionEvents::placementAdvisory);
    EXPECT_EQ(moving.manual_placement().move_lesson("a", test.target, test.overrides), test.placed);
    EXPECT_EQ(decisions.asked, test.asked);
    const Placement* moved = moving.commands().project().placements.find("a");
    // Columns count from 0 and days from 1: target column 1 is "d2". A refused card that was
    // placed before stays on "d1" and an unplaced one has no placement, so both give false.
    EXPECT_EQ(moved && moved->teaching_day_id == QStringLiteral("d%1").arg(test.target.column + 1), test.placed);
    EXPECT_EQ(moving.commands().project().placements.at("b").teaching_day_id, "d2");  // no resolution moved it
    // Three outcomes are told apart. An accepted overlap gives the exact text and one advisory,
    // "blocked" gives one signal and some reason, and a declined resolution gives no blocked
    // signal but sets the cancelled flag.
    if (test.placed) {
      EXPECT_EQ(moving.manual_placement().last_placement_feedback, test.feedback);
      EXPECT_EQ(remarked.count(), 1);
    } else if (test.feedback == u"blocked") {
      EXPECT_EQ(refused.count(), 1);
      EXPECT_FALSE(moving.manual_placement().last_placement_cancelled);
      EXPECT_FALSE(moving.manual_placement().last_placement_feedback.isEmpty());
    } else {
      EXPECT_EQ(refused.count(), 0);
      EXPECT_TRUE(moving.manual_placement().last_placement_cancelled);
      // Nothing was moved, so a fresh preview of the same target must still give the message that
      // the cancelled move left behind.
      EXPECT_EQ(moving.manual_placement().last_placement_feedback,
                moving.previews().placement_preview_for_target("a", test.target).message());
    }
  }
}

TEST_F(SessionMoveTest, AChosenSwapIsTheResolutionsOneUndoStep) {
  // The swap needs a cell to give in exchange, so "a" must already be placed: it goes from "d1" to
  // "d2" and "b" takes "d1".
  school.place("a", "d1", "l1");
  Decisions decisions{.resolution = "swap"};
  open(decisions);
  ASSERT_TRUE(session().manual_placement().move_lesson("a", cell(0, 1)));
  EXPECT_EQ(decisions.asked, QStringList{"resolution"});
  EXPECT_EQ(placement("a")->teaching_day_id, "d2");
  EXPECT_EQ(placement("b")->teaching_day_id, "d1");
  EXPECT_EQ(session().commands().undo_stack().text(0), "Matematika cseréje");
}

TEST_F(SessionMoveTest, AnUnusableCellIsRefused) {
  school.add_card("long", {.duration = 2});
  Decisions decisions;
  open(decisions);
  // Row 6 is the last lesson, "l6". The card would start there, but its second lesson has no row
  // left.
  EXPECT_FALSE(session().manual_placement().move_lesson("long", cell(6, 0)));
  EXPECT_EQ(session().manual_placement().last_placement_feedback,
            "A célcella vagy a kártya teljes idősávja nem használható ebben az órarendi profilban.");
  EXPECT_FALSE(session().manual_placement().move_lesson("a", cell(1, 0)));  // the break row
  EXPECT_EQ(blocked->count(), 2);
}

TEST_F(SessionMoveTest, APendingCardNeedsItsWeekAndIsUndoneInOneStep) {
  school.add_card("pending", {.teacher = "t2", .class_id = "k2", .week_mode = "pending"});
  Decisions without;
  open(without);
  // With no one to choose the week, the move counts as cancelled rather than blocked, and leaves
  // no message.
  EXPECT_FALSE(session().manual_placement().move_lesson("pending", cell(2, 0)));
  EXPECT_TRUE(session().manual_placement().last_placement_cancelled);
  EXPECT_TRUE(session().manual_placement().last_placement_feedback.isEmpty());

  Decisions chooser{.week = "B"};
  chooser.install(session());
  ASSERT_TRUE(session().manual_placement().move_lesson("pending", cell(2, 0)));
  EXPECT_EQ(session().commands().project().lesson_cards.at("pending").week_mode, "B");
  EXPECT_EQ(session().commands().undo_stack().text(0), "Matematika hetének kiválasztása és elhelyezése");
  // A single undo has to take back both the chosen week and the placement; otherwise the card
  // would stay in week B on the shelf.
  session().commands().undo_stack().undo();
  EXPECT_EQ(session().commands().project().lesson_cards.at("pending").week_mode, "pending");
  EXPECT_FALSE(placement("pending"));
}

TEST_F(SessionMoveTest, ARuleWarningNeedsApprovalAndForceManualPassesARuleError) {
  // At most one lesson a day for class k1: "b" already teaches it on Tuesday.
  school.add_rule("max-rec", "class_daily_max", {.classes = {"k1"}}, "recommended", QJsonObject{{"max_lessons_per_day", 1}});
  Decisions none;
  open(none);
  // Row 2 of column 1 is the second lesson on Tuesday. It is free, but "b" in the first lesson
  // already uses up the limit of 1, so "a" would be the second that day. A recommended rule only
  // warns, and without a callback to accept the warning the move is cancelled.
  EXPECT_FALSE(session().manual_placement().move_lesson("a", cell(2, 1)));
  EXPECT_TRUE(session().manual_placement().last_placement_cancelled);
  Decisions accept{.warning_acceptance = true};
  accept.install(session());
  ASSERT_TRUE(session().manual_placement().move_lesson("a", cell(2, 1)));
  EXPECT_EQ(accept.asked, QStringList{"warnings"});
  EXPECT_FALSE(session().manual_placement().last_placement_feedback.isEmpty());
  EXPECT_EQ(advisory->count(), 1);

  // The same limit as a mandatory rule is an error that only force_manual passes, as a plain move.
  SessionSchool mandatory;
  // The level is raised in a separate copy before its session opens, leaving the session above
  // with the recommended rule.
  mandatory.school = school;
  mandatory.school.project.timetable_rules.mutable_at("max-rec").requirement_level = "mandatory";
  EditingSession& strict = mandatory.open();
  strict.manual_placement().placement_overlap_override_selector = [](const QString&, const PlacementPreview&) {
    return false;
  };
  EXPECT_FALSE(strict.manual_placement().move_lesson("a", cell(2, 1)));
  // Passes although the overlap callback still declines. The feedback is the overlap text even
  // though the two cards share no cell, since the forced move broke a rule.
  ASSERT_TRUE(strict.manual_placement().move_lesson("a", cell(2, 1), {.force_manual = true}));
  EXPECT_EQ(strict.commands().undo_stack().text(0), "Matematika áthelyezése");
  EXPECT_EQ(strict.manual_placement().last_placement_feedback, OVERLAP_OVERRIDE);
}

TEST_F(SessionMoveTest, ReturningACardOfAnotherTeachingPeriodIsUndoneWithItsPlacement) {
  testing::put(school.project.teaching_periods, TeachingPeriod{.id = "spring", .name = "Tavasz", .schedule_profile_id = "p",
                                                      .short_name = "TV", .start_date = "2026-06-20",
                                                      .end_date = "2026-08-31"});
  // The year now ends the day before "spring" begins, so the two periods of the profile do not
  // share a date.
  school.project.teaching_periods.mutable_at("year").end_date = "2026-06-19";
  LessonCard& card = school.project.lesson_cards.mutable_at("a");
  card.period_scope_kind = "any_period";
  school.place("a", "d1", "l1");
  // Puts the placement in a period other than the one on view, which is the point of the test.
  school.project.placements.mutable_at("a").teaching_period_id = "spring";
  Decisions decisions;
  open(decisions);
  // Guards that premise: if the view opened on "spring", the return would no longer cross periods.
  ASSERT_EQ(session().grid().view().teaching_period_id, "year");
  // A copy of the value, because the move removes the placement that the lookup points to.
  const Placement before = *placement("a");
  ASSERT_TRUE(session().manual_placement().move_lesson("a", std::nullopt));
  EXPECT_FALSE(placement("a"));
  session().commands().undo_stack().undo();
  ASSERT_TRUE(placement("a"));
  // Whole placements are compared, so undo must restore the period "spring" too, not put the card
  // into the viewed "year".
  EXPECT_EQ(*placement("a"), before);
}

}  // namespace
}  // namespace zorvek
