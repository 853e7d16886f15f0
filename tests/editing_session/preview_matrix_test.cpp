/*
 * Checks the status that each target cell gets for the card selected in an editing session, and
 * when that matrix is built, reused, rebuilt or dropped. A test fills the school, opens the
 * session, selects a card with set_preview_lesson() and reads the cached statuses. Small projects,
 * and sessions without preview workers, have the matrix as soon as the call returns. With workers
 * and more than 250 placements it is built on another thread and arrives through the event loop,
 * so those tests wait for the executor and check that results overtaken by a new selection or view
 * are ignored.
 */
#include "application/checks/preview_matrix.h"
#include "editing_session/move_commands.h"
#include "editing_session/preview_executor.h"
#include "tests/editing_session/session_school_test.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::cell;

// The target stays open to placing by hand after a confirmation but is closed to the automatic
// planner, hence a warning and not a block.
const QString OVERLAP_WARNING =
    "Kézzel elhelyezhető megerősítés után; az automatikus tervező ezt a célhelyet nem választja.";

// Card "a" (teacher t1, class k1) is unplaced; "b" (teacher t2, class k1) starts at (0, 1).
class PreviewMatrixTest : public testing::SessionSchoolTest {
 protected:
  // Only the school is filled here; the session is opened later, so a test can still add cards of
  // its own. Since "a" and "b" share a class, they overlap at (0, 1) although their teachers
  // differ. Cells are (row, day), so "d2" and "l1" give row 0, day 1.
  void SetUp() override {
    school.add_class("k2");
    school.add_card("a", {});
    school.add_card("b", {.teacher = "t2"});
    school.place("b", "d2", "l1");
  }
};

// The 25 neutral cells include (0, 1), where "b" of the same class stands: while the week is still
// pending, that overlap does not change the status.
TEST_F(PreviewMatrixTest, APendingCardIsNeutralWhereverItFitsWithoutAnyRule) {
  school.add_card("pending", {.week_mode = "pending", .duration = 2});
  fixture.open();
  QSignalSpy ready(&session().events(), &SessionEvents::previewMatrixReady);
  ASSERT_TRUE(session().previews().set_preview_lesson(QString("pending")));
  ASSERT_EQ(ready.count(), 1);
  // The signal carries the domain revision the matrix was built for, which must be the current
  // one.
  EXPECT_EQ(ready.at(0).at(0).toInt(), session().commands().projects().domain_revision());
  const auto neutral = session().previews().cached_cell_placement_preview(0, 0);
  ASSERT_TRUE(neutral);
  EXPECT_EQ(neutral->status, "neutral");
  EXPECT_EQ(neutral->message, "Elhelyezéskor előbb válaszd ki az A vagy B hetet.");
  const auto last_row = session().previews().cached_cell_placement_preview(6, 0);  // two lessons do not fit
  ASSERT_TRUE(last_row);
  EXPECT_EQ(last_row->status, "blocked");
  EXPECT_EQ(last_row->message, "Ez a sor nem foglalható.");
  EXPECT_FALSE(session().previews().cached_cell_placement_preview(1, 0));  // the break row is not in the matrix
  // Every lesson cell counted once: five rows where both lessons fit (the first one across
  // the break) and the last row, on five days.
  EXPECT_EQ(session().previews().placement_target_counts(), (std::map<QString, int>{{"blocked", 5}, {"neutral", 25}}));
}

TEST_F(PreviewMatrixTest, AnOverlapOnlyTargetIsAManualWarningWithItsPreviewKept) {
  fixture.open();
  session().previews().set_preview_lesson(QString("a"));
  const auto status = session().previews().cached_cell_placement_preview(0, 1);
  ASSERT_TRUE(status);
  EXPECT_EQ(status->status, "warning");
  EXPECT_EQ(status->message, OVERLAP_WARNING);
  EXPECT_EQ(session().previews().cached_cell_placement_preview(0, 0)->status, "allowed");
  // Building the matrix also keeps the full preview of the target, equal to one computed on
  // request. It is kept for the selected card only, so asking for "b" finds nothing.
  const std::optional<PlacementPreview> kept = session().previews().cached_placement_preview_for_target("a", {0, 1});
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, session().previews().placement_preview_for_target("a", {0, 1}));
  EXPECT_FALSE(session().previews().cached_placement_preview_for_target("b", {0, 1}));
}

TEST_F(PreviewMatrixTest, ReselectingARecentCardReusesItsMatrixWithoutPerTargetPreviews) {
  fixture.open();
  session().previews().set_preview_lesson(QString("a"));
  // Kept as a pointer on purpose: the same address after reselecting shows that the matrix was
  // reused, where equal contents could also come from a rebuild.
  const PreviewMatrix* first = session().previews().preview_matrix();
  session().previews().set_preview_lesson(QString("b"));
  EXPECT_EQ(session().previews().preview_matrix()->card_id, "b");
  session().previews().set_preview_lesson(QString("a"));
  EXPECT_EQ(session().previews().preview_matrix(), first);
  // A reused matrix brings back the cell statuses but not the full previews behind them.
  EXPECT_FALSE(session().previews().cached_placement_preview_for_target("a", {0, 1}));
  // A fresh preview is computed when one is asked.
  EXPECT_FALSE(session().previews().validated_placement_preview_for_target("a", {0, 1}).errors.empty());
}

TEST_F(PreviewMatrixTest, AfterAMoveTheSelectedCardsTargetsShowTheirStatusAgainAtOnce) {
  fixture.open();
  session().previews().set_preview_lesson(QString("a"));
  // Both spies are created after the selection, so they count only what the move signals.
  QSignalSpy changed(&session().events(), &SessionEvents::previewChanged);
  QSignalSpy ready(&session().events(), &SessionEvents::previewMatrixReady);
  // Pushing runs the command at once and hands its ownership to the undo stack. "b" leaves (0, 1),
  // which becomes allowed for "a", and takes (2, 3), which now overlaps.
  session().commands().undo_stack().push(
      new MoveLessonCommand(session().commands(), session().grid(), "b", cell(2, 3)));
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(ready.count(), 1);
  EXPECT_EQ(ready.at(0).at(0).toInt(), session().commands().projects().domain_revision());
  EXPECT_EQ(session().previews().preview_lesson_id(), QString("a"));
  EXPECT_EQ(session().previews().cached_cell_placement_preview(0, 1)->status, "allowed");
  EXPECT_EQ(session().previews().cached_cell_placement_preview(2, 3)->status, "warning");
}

TEST_F(PreviewMatrixTest, ClearingTheSelectionDropsTheStatuses) {
  fixture.open();
  session().previews().set_preview_lesson(QString("a"));
  QSignalSpy changed(&session().events(), &SessionEvents::previewChanged);
  session().previews().set_preview_lesson(std::nullopt);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_FALSE(session().previews().cached_cell_placement_preview(0, 0));
  EXPECT_TRUE(session().previews().placement_target_counts().empty());
  // An unknown card id counts as no selection, and going from none to none signals nothing.
  session().previews().set_preview_lesson(QString("gone"));
  EXPECT_EQ(changed.count(), 1);  // still nothing selected
}

TEST_F(PreviewMatrixTest, ASessionWithoutPreviewWorkersBuildsLargeMatricesOnItsOwnThread) {
  // With "b" this makes 252 placements, above the size at which a session with workers would hand
  // the build over. Index 7 lands on d3 and l2; after 30 cards the slots repeat, so cards pile up
  // on them.
  for (int index = 0; index < 251; ++index) {
    const QString id = QStringLiteral("many%1").arg(index);
    school.add_card(id, {.teacher = "t2", .class_id = "k2"});
    school.place(id, QStringLiteral("d%1").arg(index % 5 + 1), QStringLiteral("l%1").arg(index % 6 + 1));
  }
  fixture.open();  // without preview workers
  session().previews().set_preview_lesson(QString("a"));
  // Read without waiting or running the event loop: the matrix must be there when the selection
  // call returns.
  EXPECT_TRUE(session().previews().cached_cell_placement_preview(0, 0));
}

// A project of more than 250 placements: class k2's 251 cards fill the week of teacher t2.
class PreviewWorkerTest : public PreviewMatrixTest {
 protected:
  void SetUp() override {
    PreviewMatrixTest::SetUp();
    // These 250 cards and "b" make 251 placements, one above the limit. Each group of five fills
    // one lesson across the days: index 4 is d5 and l1, index 5 is d1 and l2, and index 30 is back
    // at d1 and l1. Neither their teacher nor their class is that of "a", so only "b" overlaps it.
    for (int index = 0; index < 250; ++index) {
      const QString id = QStringLiteral("many%1").arg(index, 3, 10, QChar(u'0'));
      school.add_card(id, {.teacher = "t2", .class_id = "k2"});
      school.place(id, QStringLiteral("d%1").arg(index % 5 + 1), QStringLiteral("l%1").arg(index / 5 % 6 + 1));
    }
    // Built by hand instead of through fixture.open() because the last argument of the session
    // turns the preview workers on. The service comes first, as the session is given a reference
    // to it.
    fixture.service = std::make_unique<ProjectService>(fixture.repository, fixture.recovery, school.project);
    fixture.session = std::make_unique<EditingSession>(*fixture.service, PendingWeekSelector{}, true);
    executor = PreviewExecutor::instance();
    // A null executor ends the test here, before a spy is attached to it.
    ASSERT_NE(executor, nullptr);
  }

  // Waits until the worker has announced the given number of tasks and they were delivered.
  void wait_for(QSignalSpy& finished, int count) {
    while (finished.count() < count) ASSERT_TRUE(finished.wait(10000));
    // The spy may count a task before the session has handled its result; this pass delivers what
    // is still queued for this thread. The count is a total since the spy was made, so a second
    // wait asks for 2, not 1.
    QCoreApplication::processEvents();
  }

  PreviewExecutor* executor = nullptr;
};

TEST_F(PreviewWorkerTest, TheMatrixIsBuiltOnThePreviewThreadAndEqualsTheCallingThreadsBuild) {
  ASSERT_EQ(session().commands().project().placements.size(), 251u);
  QSignalSpy finished(executor, &PreviewExecutor::taskFinished);
  QSignalSpy ready(&session().events(), &SessionEvents::previewMatrixReady);
  session().previews().set_preview_lesson(QString("a"));
  // Nothing is shown yet, as the worker's result can reach the session only once the event loop
  // runs.
  EXPECT_FALSE(session().previews().preview_matrix());
  EXPECT_FALSE(session().previews().cached_cell_placement_preview(0, 0));
  wait_for(finished, 1);

  const auto task = finished.at(0).at(0).value<std::shared_ptr<PreviewTask>>();
  EXPECT_EQ(task->thread_name, "zorvek-preview");
  ASSERT_EQ(ready.count(), 1);
  ASSERT_TRUE(session().previews().preview_matrix());
  // The same build on the calling thread, with the card and view the session used, has to give an
  // equal matrix; otherwise statuses would depend on where they were computed.
  const PreviewMatrixSnapshot here = build_preview_matrix_snapshot(
      session().commands().project(), session().commands().projects().domain_revision(), "a", "p", QString("year"),
      "all", session().grid().view().week_start.toString(Qt::ISODate));
  EXPECT_EQ(*session().previews().preview_matrix(), here.matrix);
  // Above 250 placements an overlap with another card reads "swap".
  EXPECT_EQ(session().previews().cached_cell_placement_preview(0, 1)->status, "swap");
  EXPECT_EQ(session().previews().cached_placement_preview_for_target("a", {0, 1}),
            session().previews().placement_preview_for_target("a", {0, 1}));
}

TEST_F(PreviewWorkerTest, AResultForAViewThatHasMovedOnIsDropped) {
  QSignalSpy finished(executor, &PreviewExecutor::taskFinished);
  session().previews().set_preview_lesson(QString("a"));
  // The week scope changes before the worker is done: the matrix is rebuilt here at once.
  ASSERT_TRUE(session().grid().set_view_week_scope("A"));
  ASSERT_TRUE(session().previews().preview_matrix());
  EXPECT_EQ(session().previews().preview_matrix()->week_scope, "A");
  // Created after the rebuild, so it would catch only an announcement of the late result. The
  // worker still finishes its task for the old scope, but the session must neither announce it nor
  // replace the matrix for "A".
  QSignalSpy ready(&session().events(), &SessionEvents::previewMatrixReady);
  wait_for(finished, 1);
  EXPECT_EQ(ready.count(), 0);
  EXPECT_EQ(session().previews().preview_matrix()->week_scope, "A");
}

TEST_F(PreviewWorkerTest, AResultForACardNoLongerSelectedIsDroppedAndTheNewOneArrives) {
  QSignalSpy finished(executor, &PreviewExecutor::taskFinished);
  QSignalSpy ready(&session().events(), &SessionEvents::previewMatrixReady);
  session().previews().set_preview_lesson(QString("a"));
  session().previews().set_preview_lesson(QString("b"));
  // Both tasks run to their end, yet only the one for "b" is announced.
  wait_for(finished, 2);
  ASSERT_EQ(ready.count(), 1);
  EXPECT_EQ(session().previews().preview_matrix()->card_id, "b");
}

TEST_F(PreviewWorkerTest, AfterAMoveTheMatrixIsRebuiltOnTheWorkerOverThePatchedSnapshot) {
  QSignalSpy finished(executor, &PreviewExecutor::taskFinished);
  session().previews().set_preview_lesson(QString("a"));
  wait_for(finished, 1);
  session().commands().undo_stack().push(
      new MoveLessonCommand(session().commands(), session().grid(), "b", cell(2, 3)));
  // The old matrix belongs to an earlier domain revision, so its statuses are withheld until the
  // worker delivers the new one.
  EXPECT_FALSE(session().previews().cached_cell_placement_preview(0, 1));
  wait_for(finished, 2);
  ASSERT_TRUE(session().previews().preview_matrix());
  EXPECT_EQ(session().previews().preview_matrix()->domain_revision, session().commands().projects().domain_revision());
  EXPECT_EQ(session().previews().cached_cell_placement_preview(0, 1)->status, "allowed");
  // The move leaves the count at 251 placements, so the overlap reads "swap" here, where the small
  // project gives "warning" for the same move.
  EXPECT_EQ(session().previews().cached_cell_placement_preview(2, 3)->status, "swap");
}

}  // namespace
}  // namespace zorvek
