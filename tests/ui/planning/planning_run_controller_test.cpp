/*
 * Drives the planning run controller through whole runs without starting one: each test marks the
 * controller busy, then emits the process runtime's signals itself and watches what the controller
 * passes on. The generation number ties an answer to its run. Answers carrying another generation,
 * or progress for another mode, must have no effect, while a current completion or cancellation
 * ends the busy state.
 */
#include "ui/planning/planning_run_controller.h"

#include "local_logging/local_logging.h"
#include "tests/local_logging/log_test_support.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// A controller whose work is placement; no run is started, so the runtime's signals stand for
// a planning child's answers.
struct PlacementController {
  // Declared before the spy, which connects to it during construction; the spy is also destroyed
  // first.
  PlanningRunController controller{};
  QSignalSpy completed{&controller, &PlanningRunController::runCompleted};
};

TEST(PlanningRunController, DropsTheLateResultOfAForgottenRunAndShowsTheCurrentOne) {
  PlacementController fixture;
  PlanningRunController& controller = fixture.controller;
  controller.begin_busy_work(PlanningMode::Placement);
  // Read before forget(), so the late result carries the number its run was started under.
  const int forgotten = controller.generation();
  controller.forget();
  ASSERT_FALSE(controller.is_busy());
  emit controller.process_runtime().completed(forgotten, PlanningMode::Placement, FeasibilityResult{});
  EXPECT_EQ(fixture.completed.count(), 0) << "a forgotten run's result is never shown";

  // The same signal under the new run's number gets through and ends the busy state, so the
  // silence above was not a missing connection.
  controller.begin_busy_work(PlanningMode::Placement);
  emit controller.process_runtime().completed(controller.generation(), PlanningMode::Placement, FeasibilityResult{});
  ASSERT_EQ(fixture.completed.count(), 1);
  EXPECT_EQ(fixture.completed.front().front().value<PlanningMode>(), PlanningMode::Placement);
  EXPECT_FALSE(controller.is_busy());
}

TEST(PlanningRunController, ProgressReachesTheListenerOnlyForTheCurrentRunAndMode) {
  struct Case {
    const char* name;
    int generation_offset;
    PlanningMode mode;
    bool reported;
  };
  const Case cases[] = {{"current run", 0, PlanningMode::Placement, true},
                        {"earlier generation", -1, PlanningMode::Placement, false},
                        {"other mode", 0, PlanningMode::Optimisation, false}};
  for (const Case& row : cases) {
    // A new controller for each row keeps the signal counts and the progress of one case out of
    // the next.
    PlacementController fixture;
    PlanningRunController& controller = fixture.controller;
    QSignalSpy reported(&controller, &PlanningRunController::progressReported);
    QSignalSpy hints(&controller, &PlanningRunController::busyHintChanged);
    controller.begin_busy_work(PlanningMode::Placement);
    // Offset -1 turns the current number into that of an earlier run; the third row keeps the
    // number and changes only the mode.
    emit controller.process_runtime().progress(controller.generation() + row.generation_offset,
                                               row.mode, 3, 10,
                                               QStringLiteral("Órák elhelyezése…"));
    EXPECT_EQ(reported.count(), row.reported ? 1 : 0) << row.name;
    if (!row.reported) continue;
    EXPECT_EQ(controller.progress().done(), 3) << row.name;
    EXPECT_EQ(controller.progress().total(), 10) << row.name;
    // The phase text is not the message sent with the signal but the controller's own wording of
    // the step.
    EXPECT_EQ(controller.progress().phase_text(), "2/4 · Teljes terv készítése") << row.name;
    ASSERT_FALSE(hints.isEmpty()) << row.name;
    // Only the latest hint is read, since others may have come before it; the count 3/10 repeats
    // the done and total values sent above.
    EXPECT_TRUE(hints.back().front().toString().contains(QStringLiteral("3/10 órakártya"))) << row.name;
  }
}

// Cancelling has two stages: cancel() sets the event the work watches, and the controller stays
// busy until the runtime reports the end.
TEST(PlanningRunController, ACancelStopsTheWorkAndItsEndEndsTheBusyState) {
  PlacementController fixture;
  PlanningRunController& controller = fixture.controller;
  QSignalSpy cancelled(&controller, &PlanningRunController::runCancelled);
  // The event is handed out before the cancel and still sees it, so this copy and the controller's
  // share one flag.
  const CancellationEvent event = controller.begin_busy_work(PlanningMode::Placement);
  ASSERT_TRUE(controller.cancel()) << "the work is asked to stop; its end is still to come";
  EXPECT_TRUE(event.is_set());
  EXPECT_TRUE(controller.cancellation_requested());
  EXPECT_TRUE(controller.is_busy());

  emit controller.process_runtime().cancelled(controller.generation());
  EXPECT_EQ(cancelled.count(), 1);
  EXPECT_FALSE(controller.is_busy());
  EXPECT_FALSE(controller.progress().timer().isActive());
  EXPECT_FALSE(controller.cancel()) << "nothing is left to cancel";
}

TEST(PlanningRunController, AFailedRunLeavesOneLineWithItsReasonUnderThePagesCategory) {
  QTemporaryDir logs;
  // Logging must point at the temporary folder before the run fails, or the line would not land in
  // the file read below.
  const std::optional<QString> log = configure_local_logging(logs.path());
  ASSERT_TRUE(log.has_value());
  PlacementController fixture;
  PlanningRunController& controller = fixture.controller;
  QSignalSpy failed(&controller, &PlanningRunController::runFailed);
  controller.begin_busy_work(PlanningMode::Placement);
  const QString reason = QStringLiteral("A tervezőfolyamat váratlanul leállt.");
  emit controller.process_runtime().failed(controller.generation(), reason);
  // A failure from another generation must leave neither a signal nor a log line, so both counts
  // stay at 1.
  emit controller.process_runtime().failed(controller.generation() - 1, QStringLiteral("egy elfelejtett futás"));
  ASSERT_EQ(failed.count(), 1);
  const QStringList lines = testing::read_lines(*log);
  ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
  // Compares only the end of the line, as the text in front of the level is not fixed by this
  // test.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" WARNING zorvek_v2.ui.planning Planning run failed: ") + reason))
      << lines[0].toStdString();
}

}  // namespace
}  // namespace zorvek
