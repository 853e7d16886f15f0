/*
 * Checks that an editing session's grid, signals, checks and undo history stay in step with its
 * project. Moves go in as commands on the undo stack; the project changes, its listeners hear of
 * it, and the session patches its grid and emits signals in a fixed order. Changes from outside a
 * command, refused steps and failing listeners take other paths, which end in an emptied history
 * or a rebuild. The last tests replace the whole project and look at what happens to the view and
 * the history.
 */
#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "domain/errors.h"
#include "editing_session/move_commands.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/aggregate_fixture.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace zorvek {
namespace {

using testing::cell;
using testing::SessionSchool;

// The names of the session's signals in the order in which they came.
class SignalLog {
 public:
  // The lambdas capture this and have no receiver object, so the log has to stay where it is and
  // be alive whenever the session emits. Tests make it after opening the session and thereby skip
  // the signals of the opening.
  explicit SignalLog(EditingSession& session) {
    QObject::connect(&session.events(), &SessionEvents::changed, [this] { names.push_back("changed"); });
    QObject::connect(&session.events(), &SessionEvents::domainEdited, [this] { names.push_back("domainEdited"); });
    QObject::connect(&session.events(), &SessionEvents::projectStateChanged,
                     [this] { names.push_back("projectStateChanged"); });
    QObject::connect(&session.events(), &SessionEvents::placementChanged,
                     [this](const QString& id, const std::optional<Placement>&, const std::optional<Placement>&,
                            const GridTarget& from, const GridTarget& to, int) {
                       names.push_back("placementChanged");
                       // The two placements and the last number of the signal are left out; the
                       // tests look at the card and where it moved in the grid.
                       moves.push_back({id, from, to});
                     });
  }

  // An end without a value means that the card had no cell in the viewed grid: it was on the
  // shelf, or its period belongs to another profile.
  struct Move {
    QString card;
    GridTarget from;
    GridTarget to;
  };
  std::vector<QString> names;
  std::vector<Move> moves;
};

class SessionChangesTest : public ::testing::Test {
 protected:
  // Leaves c on the shelf and other on d2, l3. The session is not opened here, so that a test can
  // still add cards or placements before it calls open().
  void SetUp() override {
    fixture.add_second_profile();
    school.add_card("c", {});
    school.add_card("other", {.teacher = "t2"});
    school.place("other", "d2", "l3");
  }

  void push_move(const QString& card, GridTarget target) {
    // The stack takes ownership of the command and runs it during push, so the move has been made
    // or refused by the time this returns.
    session().commands().undo_stack().push(new MoveLessonCommand(session().commands(), session().grid(), card, target));
  }
  EditingSession& session() { return *fixture.session; }
  // Points into the live project, so look it up again after each change; null means that the card
  // is not placed.
  const Placement* placement(const QString& card) { return session().commands().project().placements.find(card); }

  SessionSchool fixture;
  // Refers to a member of fixture, which therefore has to be declared first.
  testing::CheckProject& school = fixture.school;
};

TEST_F(SessionChangesTest, AMovePatchesTheGridAndSignalsOneCardWithoutARebuild) {
  fixture.open();
  SignalLog log(session());
  push_move("c", cell(0, 0));

  EXPECT_EQ(log.names, (std::vector<QString>{"placementChanged", "domainEdited", "projectStateChanged"}));
  ASSERT_EQ(log.moves.size(), 1u);
  // The card came from the shelf, so there is no source cell.
  EXPECT_EQ(log.moves[0].from, std::nullopt);
  EXPECT_EQ(log.moves[0].to, cell(0, 0));
  EXPECT_EQ(session().grid().projection().grid_starts.at({0, 0}), QStringList{"c"});
  EXPECT_FALSE(session().grid().unplaced().contains("c"));
  // The patched projection is the one a rebuild gives.
  const GridProjection patched = session().grid().projection();
  // A full rebuild is the reference here: a patch that forgets a cell or a shelf entry would
  // differ from it in one of the two comparisons.
  session().rebuild();
  EXPECT_EQ(patched.grid, session().grid().projection().grid);
  EXPECT_EQ(patched.unplaced, session().grid().projection().unplaced);
}

TEST_F(SessionChangesTest, UndoRestoresTheSourceInTheProfileOfTheMoveAfterTheViewSwitched) {
  school.place("c", "d1", "l1");
  fixture.open();
  const QString placement_id = placement("c")->id;
  // Rows and columns count from 0, so column 4 is d5. The break takes row 1, which makes row 2 the
  // second lesson, l2.
  push_move("c", cell(2, 4));
  ASSERT_EQ(placement("c")->teaching_day_id, "d5");
  // The command has to remember the profile it was made in: resolving the old cell in the profile
  // now viewed would put the card on the wrong day or period.
  ASSERT_TRUE(session().grid().set_view_profile("q"));

  SignalLog log(session());
  session().commands().undo_stack().undo();
  EXPECT_EQ(placement("c")->teaching_day_id, "d1");
  EXPECT_EQ(placement("c")->bell_period_id, "l1");
  // Undo restores the same placement record, not a new one for the same cell, so references by id
  // stay good.
  EXPECT_EQ(placement("c")->id, placement_id);
  // Viewed from profile "q", both ends of the move lie outside the grid.
  ASSERT_EQ(log.moves.size(), 1u);
  EXPECT_EQ(log.moves[0].from, std::nullopt);
  EXPECT_EQ(log.moves[0].to, std::nullopt);

  session().commands().undo_stack().redo();
  EXPECT_EQ(placement("c")->teaching_day_id, "d5");
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
}

TEST_F(SessionChangesTest, UndoingAMoveFromTheShelfTakesThePlacementAwayAgain) {
  fixture.open();
  push_move("c", cell(0, 0));
  session().commands().undo_stack().undo();
  // The move created the placement, so undoing it removes the record instead of moving it
  // somewhere.
  EXPECT_EQ(placement("c"), nullptr);
  EXPECT_TRUE(session().grid().unplaced().contains("c"));
  EXPECT_FALSE(session().grid().projection().grid.contains({0, 0}));
}

TEST_F(SessionChangesTest, OnlyChangesMadeOutsideACommandEmptyTheUndoStack) {
  fixture.open();
  push_move("c", cell(0, 0));
  // Undo and redo change the project too, but they come from a command, so the history must
  // survive them.
  session().commands().undo_stack().undo();
  session().commands().undo_stack().redo();
  EXPECT_EQ(session().commands().undo_stack().count(), 1);

  // This move goes straight to the service. The recorded steps no longer describe the project
  // after it, so the stack is emptied, while the grid still follows the change.
  ASSERT_TRUE(session().commands().timetable_service().move_lesson("other", GridCell{.row = 0, .column = 1}));
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  EXPECT_EQ(session().grid().location_of("other"), cell(0, 1));
}

TEST_F(SessionChangesTest, APendingWeekPlacementKeepsItsPlacementIdAcrossUndoAndRedo) {
  school.add_card("pending", {.week_mode = "pending"});
  fixture.open();
  // This step changes two records at once: it sets the card's week to B and places it on row 2,
  // column 1, which is d2 and l2.
  auto* command = new ResolvePendingPlacementCommand(session().commands(), session().grid(), "pending",
                                                     GridCell{.row = 2, .column = 1}, "B");
  session().commands().undo_stack().push(command);
  // Kept as a copy, since undo removes the placement it is read from.
  const QString placement_id = placement("pending")->id;
  EXPECT_EQ(session().grid().lessons().find("pending")->week_mode, "B");
  ASSERT_TRUE(session().grid().set_view_profile("q"));

  session().commands().undo_stack().undo();
  EXPECT_EQ(placement("pending"), nullptr);
  // The week goes back along with the placement; otherwise the card would be on the shelf with its
  // week already decided.
  EXPECT_EQ(session().commands().project().lesson_cards.find("pending")->week_mode, "pending");

  session().commands().undo_stack().redo();
  ASSERT_NE(placement("pending"), nullptr);
  // Redo reuses the id from the first run, and it works while another profile is being viewed.
  EXPECT_EQ(placement("pending")->id, placement_id);
  EXPECT_EQ(placement("pending")->teaching_day_id, "d2");
  EXPECT_EQ(placement("pending")->bell_period_id, "l2");
}

TEST_F(SessionChangesTest, ARefusedStepIsReportedAndEmptiesTheStackOnceItHasReturned) {
  fixture.open();
  push_move("c", cell(0, 0));
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  push_move("other", cell(1, 0));  // row 1 is the break

  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(blocked.at(0).at(0).toString(), "A kiválasztott sor szünet vagy nem érvényes tanítási óra.");
  EXPECT_EQ(placement("other")->teaching_day_id, "d2");
  // The stack cannot be emptied while it is still inside push, so that is left to the event loop.
  // After this call the earlier move of c is gone from the history as well.
  QCoreApplication::processEvents();
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
}

// The feasibility index is made when a preview first asks for it: made after moves, it holds
// their facts at their revision, and once made it follows each later move in place.
TEST_F(SessionChangesTest, TheFeasibilityIndexMadeAfterMovesHoldsThemAndFollowsLaterMoves) {
  fixture.open();
  push_move("other", cell(0, 0));
  // The index is current when its revision matches the project, it has one fact for each
  // placement, and the card's fact equals the live record.
  const auto expect_current = [&](const PlacementFeasibilityIndex& index, const QString& card) {
    EXPECT_EQ(index.revision(), session().commands().projects().domain_revision());
    EXPECT_EQ(index.fact_count(), session().commands().project().placements.size());
    const PlacementFact* fact = index.fact_of(card);
    ASSERT_NE(fact, nullptr);
    EXPECT_EQ(fact->placement, *placement(card));
  };

  PlacementFeasibilityIndex* index = session().previews().feasibility_index();
  ASSERT_NE(index, nullptr);
  expect_current(*index, "other");

  push_move("c", cell(0, 1));
  ASSERT_NE(placement("c"), nullptr);
  // The same pointer shows that the index was updated in place; a new one would have to be built
  // from the whole project after each move.
  EXPECT_EQ(session().previews().feasibility_index(), index);
  expect_current(*index, "c");
  expect_current(*index, "other");
}

// A view that fails after the session has already patched itself with the move: the project
// is put back, and the session, told again under a new revision, shows the card, holds its
// check baseline and names the revision of the restored project.
TEST_F(SessionChangesTest, AMoveThatALaterListenerRefusesLeavesTheSessionAtTheRestoredProject) {
  fixture.open();
  const GridTarget home = session().grid().location_of("other");
  ASSERT_TRUE(home);
  // Taken before the move as the base for the two revisions expected below.
  const int revision = session().commands().projects().domain_revision();
  QStringList told;
  const ListenerHandle recorder = session().commands().projects().listeners().on_placement_change(
      [&](const PlacementBatchDiff& batch) { told << QStringLiteral("placement@%1").arg(batch.revision); });
  const ListenerHandle domain = session().commands().projects().listeners().on_domain_change(
      [&] { told << QStringLiteral("domain@%1").arg(session().commands().projects().domain_revision()); });
  // The failing listener throws once: exchange returns true the first time and leaves false
  // behind, so later calls pass and the last move of the test can succeed.
  bool fail = true;
  const ListenerHandle failing =
      session().commands().projects().listeners().on_placement_change([&](const PlacementBatchDiff&) {
        if (!std::exchange(fail, false)) return;
        throw std::runtime_error("view failed");
      });
  SignalLog log(session());
  QSignalSpy blocked(&session().events(), &SessionEvents::placementBlocked);
  push_move("other", cell(0, 0));

  ASSERT_EQ(blocked.count(), 1);
  EXPECT_EQ(placement("other")->teaching_day_id, "d2");
  // The move takes one revision and putting the project back takes another. With a single number,
  // anything that had noted the failed state would believe itself current.
  EXPECT_EQ(session().commands().projects().domain_revision(), revision + 2);
  // The restoration is reported as a domain change and not as a second placement batch, so
  // listeners read the project afresh instead of patching from a state that was withdrawn.
  EXPECT_EQ(told, (QStringList{QStringLiteral("placement@%1").arg(revision + 1),
                               QStringLiteral("domain@%1").arg(revision + 2)}));
  // The session patched the move, then rebuilt from the restored project and said so.
  EXPECT_EQ(log.names, (std::vector<QString>{"placementChanged", "changed", "domainEdited", "projectStateChanged"}));
  EXPECT_EQ(session().grid().location_of("other"), home);
  EXPECT_FALSE(session().grid().projection().grid_starts.contains({0, 0}));
  // The check baseline was patched with the failed move too, so it is read separately from the
  // grid: its fact for the card must be back on d2.
  const auto fact =
      std::find_if(session().previews().placement_facts().begin(), session().previews().placement_facts().end(),
                   [](const PlacementFact& f) { return f.placement.lesson_card_id == u"other"; });
  ASSERT_NE(fact, session().previews().placement_facts().end());
  EXPECT_EQ(fact->placement.teaching_day_id, "d2");

  // The next move is patched again as usual, from the restored state.
  log.names.clear();
  push_move("other", cell(0, 0));
  EXPECT_EQ(log.names, (std::vector<QString>{"placementChanged", "domainEdited", "projectStateChanged"}));
  EXPECT_EQ(session().grid().location_of("other"), cell(0, 0));
}

class SessionReplacementTest : public ::testing::Test {
 protected:
  // Builds a state that differs from a fresh session in each thing the tests look at: one step in
  // the history, profile q and week scope A.
  void SetUp() override {
    fixture.add_second_profile();
    fixture.school.add_card("c", {});
    fixture.open();
    session().commands().undo_stack().push(
        new MoveLessonCommand(session().commands(), session().grid(), "c", cell(0, 0)));
    ASSERT_TRUE(session().grid().set_view_profile("q"));
    ASSERT_TRUE(session().grid().set_view_week_scope("A"));
  }

  EditingSession& session() { return *fixture.session; }
  PreparedProjectOpen rich_open() {
    // The target is a path in the fixture's own folder, and the project is wrapped as a validated
    // candidate, which is the form that open_prepared takes.
    return PreparedProjectOpen{.target = fixture.folder.filePath("rich.zorvek"),
                               .project = ValidatedCandidate(testing::rich_project())};
  }

  SessionSchool fixture;
};

TEST_F(SessionReplacementTest, AFailedOpenPutsTheViewAndTheCheckStateBackAndKeepsTheHistory) {
  const SessionView before = session().grid().view();
  const ProjectCheckState check_state = session().commands().check_service().check_state();
  // The callback passed to open_prepared fails the open. The exception must reach the caller, and
  // the view, check state and history must be those from before.
  EXPECT_THROW(fixture.service->open_prepared(rich_open(), [] { throw ValidationError("nem sikerült"); }),
               ValidationError);
  EXPECT_EQ(session().grid().view(), before);
  EXPECT_EQ(session().commands().check_service().check_state(), check_state);
  EXPECT_EQ(session().commands().undo_stack().count(), 1);
  // The lesson count shows that the grid was built from the old project again and not left with
  // cards of the rich one.
  EXPECT_EQ(session().grid().lessons().size(), fixture.school.project.lesson_cards.size());
}

TEST_F(SessionReplacementTest, ASuccessfulOpenStartsTheNewProjectsDefaultViewWithAnEmptyHistory) {
  SignalLog log(session());
  fixture.service->open_prepared(rich_open());
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  EXPECT_EQ(session().grid().view(), default_session_view(session().commands().project()));
  // The check state comes from the opened project itself, while the issue list starts empty
  // instead of showing findings of the previous project.
  EXPECT_EQ(session().commands().check_service().check_state(), session().commands().project().check_state);
  EXPECT_TRUE(session().commands().check_service().last_issues().empty());
  // Opening is not an edit: listeners are told to redraw by changed, and a domainEdited here would
  // report the new project as modified by the user.
  EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "domainEdited"), 0);
  EXPECT_GE(std::count(log.names.begin(), log.names.end(), "changed"), 1);
}

TEST_F(SessionReplacementTest, RecoveringEmitsChangedButNoDomainEdit) {
  // Recovery reads what was last written to the recovery store, so the project to come back to is
  // put there first.
  fixture.recovery->write(testing::rich_project());
  SignalLog log(session());
  fixture.service->recover();
  EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "domainEdited"), 0);
  // Recovery gives one changed signal exactly, where the open above is allowed more than one.
  EXPECT_EQ(std::count(log.names.begin(), log.names.end(), "changed"), 1);
  EXPECT_EQ(session().commands().undo_stack().count(), 0);
  EXPECT_EQ(session().grid().view(), default_session_view(session().commands().project()));
}

}  // namespace
}  // namespace zorvek
