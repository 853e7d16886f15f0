// The planning page's pool tasks: each ends with exactly one final signal, a cancellation
// always wins over a result, and failures carry their texts.
#include "application/planning/workspace/batch_records.h"
#include "domain/errors.h"
#include "editing_session/planning_pool_workers.h"
#include "tests/editing_session/session_fixture.h"
#include "tools/demo_builder/generator/demo_projects.h"

#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace zorvek {
namespace {

// A stand-in for the placement service; what it does is set per test.
std::atomic<int> service_calls{0};
// The test thread sets these plain values before the pool starts and changes them again after
// run_on_pool() has returned, so they do not change while a worker reads them.
FeasibilityStatus stand_in_status = FeasibilityStatus::Feasible;
bool stand_in_sets_event = false;
bool stand_in_raises = false;      // a failure of the project's own family
bool stand_in_raises_fault = false;  // a programmer fault
bool stand_in_raises_cancellation = false;

// Reports progress twice before it can throw, so failing runs have sent progress as well. The
// checks run from top to bottom: if several flags were set, the first one would decide the
// outcome.
FeasibilityResult stand_in_placement(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options) {
  ++service_calls;
  options.progress(1, 3, QStringLiteral("első lépés"));
  options.progress(3, 3, QStringLiteral("vége"));
  if (stand_in_raises) throw ValidationError(QStringLiteral("a tervező elakadt"));
  if (stand_in_raises_fault) throw std::runtime_error("index out of range");
  if (stand_in_raises_cancellation) throw BatchPlanningCancelled();
  // The event is set at the last moment, after the work is done but before the result is returned.
  // The worker therefore receives a valid result together with a cancellation.
  if (stand_in_sets_event) options.cancel_event.set();
  return FeasibilityResult{.status = stand_in_status, .snapshot_fingerprint = snapshot.fingerprint};
}

// What the stand-ins of the other two services were handed.
std::optional<PlanningModeRunOptions> handed_options;

// Keeps a copy of the options so that the test can check, after the run, what the worker made of
// the request. The single progress call shows which mode the worker attaches to it.
OptimizationResult stand_in_optimisation(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  handed_options = options;
  options.progress(1, 1, QStringLiteral("javítás"));
  return {.status = OptimisationStatus::Improved, .snapshot_fingerprint = snapshot.fingerprint};
}

RegenerationResult stand_in_regeneration(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options) {
  handed_options = options;
  return {.status = RegenerationStatus::Complete, .snapshot_fingerprint = snapshot.fingerprint};
}

// Runs the task on a one-thread pool, as the page does, and waits for its final signal.
template <typename Worker>
void run_on_pool(Worker& worker, const std::vector<QSignalSpy*>& finals) {
  // The pool is local and the worker belongs to the caller, so the task has to end before either
  // goes away. The wait is capped at one minute, so a stuck worker fails the test instead of
  // hanging it.
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  pool.start(&worker);
  ASSERT_TRUE(pool.waitForDone(60000));
  // Gives signals that arrive through this thread's event loop time to be delivered. There are at
  // most 50 turns of up to 20 ms each, about one second, and the loop ends early once a final
  // signal is counted.
  for (int turn = 0; turn < 50; ++turn) {
    int total = 0;
    for (QSignalSpy* spy : finals) total += spy->count();
    if (total > 0) break;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // One more pass after the first final signal lets a surplus one arrive too. Without it, a worker
  // that sends two could still pass the check for exactly one.
  QCoreApplication::processEvents();
}

class PlanningWorkerTest : public ::testing::Test {
 protected:
  // The service functions live in a table shared by the whole program, and the worker calls
  // whatever it finds there. All switches are reset here because they are globals and would
  // otherwise carry over from the test before.
  PlanningWorkerTest() {
    entries.placement = &stand_in_placement;
    entries.optimisation = &stand_in_optimisation;
    entries.regeneration = &stand_in_regeneration;
    handed_options.reset();
    service_calls = 0;
    stand_in_status = FeasibilityStatus::Feasible;
    stand_in_sets_event = false;
    stand_in_raises = false;
    stand_in_raises_fault = false;
    stand_in_raises_cancellation = false;
  }
  // Puts the real services back, so that tests running later in the same program do not call the
  // replacements.
  ~PlanningWorkerTest() override { entries = original; }

  // Has to be created before the worker runs, since a spy records just what is emitted after it is
  // attached. finals() leaves progress out, so the sum must be exactly 1 for a correct run.
  struct Spies {
    explicit Spies(PlanningWorkerSignals& holder)
        : progress(&holder, &PlanningWorkerSignals::progress),
          completed(&holder, &PlanningWorkerSignals::completed),
          failed(&holder, &PlanningWorkerSignals::failed),
          cancelled(&holder, &PlanningWorkerSignals::cancelled) {}
    int finals() const { return completed.count() + failed.count() + cancelled.count(); }
    QSignalSpy progress, completed, failed, cancelled;
  };

  // The generation 7 is an arbitrary mark that comes back in the signals and tells the receiver
  // which run they belong to. The cancel event in the request shares its state with the fixture's
  // own, so setting that one reaches the worker.
  PlanningRunRequest request() const {
    return {.generation = 7,
            .mode = PlanningMode::Placement,
            .snapshot = {.fingerprint = "fp"},
            .cancel_event = event,
            .settings = {.budget = SearchBudget::quick()}};
  }

  PlanningServiceEntries& entries = planning_service_entries();
  // A copy, not a reference like the line above. Members are initialised before the constructor
  // body runs, so it still holds the real services when the table is overwritten.
  const PlanningServiceEntries original = planning_service_entries();
  CancellationEvent event;
};

TEST_F(PlanningWorkerTest, AFinishedPlacementIsCompletedAfterItsProgressWithGenerationAndMode) {
  PlanningWorker worker(request());
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  EXPECT_EQ(spies.finals(), 1);
  ASSERT_EQ(spies.completed.count(), 1);
  EXPECT_EQ(spies.completed.at(0).at(0).toInt(), 7);
  EXPECT_EQ(spies.completed.at(0).at(1).value<PlanningMode>(), PlanningMode::Placement);
  const auto result = spies.completed.at(0).at(2).value<PlanningRunResult>();
  EXPECT_EQ(std::get<FeasibilityResult>(result).snapshot_fingerprint, "fp");
  ASSERT_EQ(spies.progress.count(), 2) << "every progress call is passed on";
  // The arguments are the generation, the mode, the steps done, the total and the text, here from
  // the second progress call with 3 of 3.
  EXPECT_EQ(spies.progress.at(1),
            (QList<QVariant>{7, QVariant::fromValue(PlanningMode::Placement), 3, 3, QStringLiteral("vége")}));
}

TEST_F(PlanningWorkerTest, EndsCancelledWithoutRunningWhenTheEventWasSetBeforeTheStart) {
  event.set();
  PlanningWorker worker(request());
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  // The cancelled signal alone would not prove that nothing ran; the call counter shows that the
  // service was not even entered.
  EXPECT_EQ(service_calls, 0);
  EXPECT_EQ(spies.finals(), 1);
  ASSERT_EQ(spies.cancelled.count(), 1);
  EXPECT_EQ(spies.cancelled.at(0).at(0).toInt(), 7);
}

TEST_F(PlanningWorkerTest, ACancellationDuringTheRunOrACancelledVerdictWinsOverTheResult) {
  stand_in_sets_event = true;
  {
    PlanningWorker worker(request());
    Spies spies(*worker.reporter);
    run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
    EXPECT_EQ(spies.finals(), 1);
    EXPECT_EQ(spies.cancelled.count(), 1) << "a result that arrives after the cancellation is dropped";
  }
  stand_in_sets_event = false;
  stand_in_status = FeasibilityStatus::Cancelled;
  // The first part has left the fixture's event set, and a worker given that one would stop before
  // its service. A fresh event is needed to test the verdict by itself.
  CancellationEvent fresh;
  PlanningRunRequest cancelled_verdict = request();
  cancelled_verdict.cancel_event = fresh;
  PlanningWorker worker(cancelled_verdict);
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  // The event was not set by anyone, so the cancelled signal can only come from the status in the
  // result.
  EXPECT_FALSE(fresh.is_set());
  EXPECT_EQ(spies.finals(), 1);
  EXPECT_EQ(spies.cancelled.count(), 1) << "the service's own cancelled verdict";

  // Back to a good status, so that the thrown cancellation is the one remaining cause. The request
  // with the unset event is used again.
  stand_in_status = FeasibilityStatus::Feasible;
  stand_in_raises_cancellation = true;
  PlanningWorker raising(cancelled_verdict);
  Spies raised(*raising.reporter);
  run_on_pool(raising, {&raised.completed, &raised.failed, &raised.cancelled});
  EXPECT_EQ(raised.finals(), 1);
  EXPECT_EQ(raised.cancelled.count(), 1) << "the engine's cancellation error is a cancellation, not a failure";
}

TEST_F(PlanningWorkerTest, AServiceErrorFailsWithThePrefixedText) {
  // A failure of the family says its own sentence; a programmer fault never shows its English.
  const struct {
    // Points at the global switch of the case, which lets one loop drive both kinds of failure.
    bool* flag;
    QString text;
  } cases[] = {
      {&stand_in_raises, QStringLiteral("A vizsgálat nem fejezhető be: a tervező elakadt")},
      {&stand_in_raises_fault, QStringLiteral("A vizsgálat nem fejezhető be: Váratlan programhiba történt. A "
                                              "részleteket a diagnosztikai napló tartalmazza.")},
  };
  for (const auto& failure : cases) {
    // Clears both switches first. The service tests stand_in_raises before the other, so if it
    // were left on, the second pass would report the first text again.
    stand_in_raises = stand_in_raises_fault = false;
    *failure.flag = true;
    PlanningWorker worker(request());
    Spies spies(*worker.reporter);
    run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
    EXPECT_EQ(spies.finals(), 1);
    ASSERT_EQ(spies.failed.count(), 1);
    // The signal carries the generation and the full sentence. The project's own error keeps its
    // message after the prefix, while "index out of range" is replaced by a general text that
    // points to the diagnostic log.
    EXPECT_EQ(spies.failed.at(0), (QList<QVariant>{7, failure.text}));
  }
}

TEST_F(PlanningWorkerTest, OptimisationAndRegenerationGetTheirProtectionAndSettings) {
  PlanningRunRequest optimisation = request();
  optimisation.mode = PlanningMode::Optimisation;
  {
    PlanningWorker worker(optimisation);
    Spies spies(*worker.reporter);
    run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
    ASSERT_EQ(spies.completed.count(), 1);
    EXPECT_EQ(std::get<OptimizationResult>(spies.completed.at(0).at(2).value<PlanningRunResult>()).status,
              OptimisationStatus::Improved);
    // Checked before it is read below, because an empty optional would mean that the service was
    // not called.
    ASSERT_TRUE(handed_options);
    EXPECT_EQ(handed_options->protection, PlanningProtection{}) << "no protection given: an empty one";
    EXPECT_EQ(handed_options->settings, OptimisationSettings{.budget = SearchBudget::quick()})
        << "the settings as given, with the run's one budget";
    EXPECT_EQ(spies.progress.at(0).at(1).value<PlanningMode>(), PlanningMode::Optimisation);
  }
  PlanningRunRequest regeneration = request();
  regeneration.mode = PlanningMode::Regeneration;
  // The ids are given in reverse on purpose: the protection holds them sorted, and the check below
  // expects "a" before "b".
  regeneration.protection = make_planning_protection({"b", "a"});
  // Differs from the default request in both budget and regeneration flag, so settings that were
  // dropped or replaced on the way would be noticed.
  regeneration.settings = OptimisationSettings{.budget = SearchBudget::thorough(), .full_regeneration = true};
  PlanningWorker worker(regeneration);
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  EXPECT_EQ(spies.finals(), 1);
  ASSERT_EQ(spies.completed.count(), 1);
  EXPECT_EQ(spies.completed.at(0).at(1).value<PlanningMode>(), PlanningMode::Regeneration);
  EXPECT_EQ(std::get<RegenerationResult>(spies.completed.at(0).at(2).value<PlanningRunResult>()).status,
            RegenerationStatus::Complete);
  EXPECT_EQ(handed_options->protection.protected_card_ids, (QStringList{"a", "b"}));
  EXPECT_EQ(handed_options->settings, regeneration.settings);
}

// Unlike the planning tests, these run the real preparation on a small school with two cards of
// different teachers. The school is completed before request() copies its project.
class DomainPreparationTest : public ::testing::Test {
 protected:
  DomainPreparationTest() {
    school.school.add_card("a", {});
    school.school.add_card("b", {.teacher = "t2"});
    school.complete();
  }

  // The card ids and the candidate limit appear twice: in the key, which names the result, and in
  // the request, which drives the work. Both must agree, or a result would be filed under a key
  // that does not describe it.
  DomainPreparationRequest request(QStringList lesson_ids) const {
    return {.generation = 3,
            .key = {.snapshot_fingerprint = "fp", .mode = PlanningMode::Placement, .lesson_ids = lesson_ids, .candidate_limit = 20},
            .project = school.school.project,
            .context = {.profile_id = "p"},
            .lesson_ids = lesson_ids,
            .candidate_limit = 20,
            .cancel_event = event};
  }

  // Preparation has no progress signal to watch here, just the three possible endings.
  struct Spies {
    explicit Spies(DomainPreparationSignals& holder)
        : completed(&holder, &DomainPreparationSignals::completed),
          failed(&holder, &DomainPreparationSignals::failed),
          cancelled(&holder, &DomainPreparationSignals::cancelled) {}
    int finals() const { return completed.count() + failed.count() + cancelled.count(); }
    QSignalSpy completed, failed, cancelled;
  };

  testing::SessionSchool school;
  CancellationEvent event;
};

TEST_F(DomainPreparationTest, PreparesTheDomainsOfTheCardsAndHandsTheKeyBackUnchanged) {
  DomainPreparationWorker worker(request({"a", "b"}));
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  EXPECT_EQ(spies.finals(), 1);
  // If the run failed, its error text is printed here, since the count alone would not tell why.
  // The ASSERT also stops the test before it reads a signal that did not arrive.
  ASSERT_EQ(spies.completed.count(), 1) << (spies.failed.isEmpty() ? "" : spies.failed.at(0).at(1).toString().toStdString());
  EXPECT_EQ(spies.completed.at(0).at(0).toInt(), 3);
  // The fingerprint "fp" is not computed from this project, so an equal key shows that the worker
  // passes it on and does not rebuild it.
  EXPECT_EQ(spies.completed.at(0).at(1).value<DomainPreparationKey>(), request({"a", "b"}).key);
  // The domains travel as a shared pointer to const data, so the receiver can keep them without
  // copying. The pointer is tested before its content is read.
  const auto domains = spies.completed.at(0).at(2).value<std::shared_ptr<const PreparedGlobalPlacementDomains>>();
  ASSERT_TRUE(domains);
  EXPECT_EQ(domains->lesson_ids, (QStringList{"a", "b"}));
  EXPECT_FALSE(domains->atoms.empty());
}

TEST_F(DomainPreparationTest, EndsCancelledWithoutDomainsWhenTheEventWasSetBeforeTheStart) {
  event.set();
  DomainPreparationWorker worker(request({"a", "b"}));
  Spies spies(*worker.reporter);
  run_on_pool(worker, {&spies.completed, &spies.failed, &spies.cancelled});
  EXPECT_EQ(spies.finals(), 1);
  EXPECT_EQ(spies.cancelled.count(), 1);
}

TEST(DomainPreparationCancel, ACancellationMidwayDropsThePartialDomains) {
  const ProjectAggregate project = demo::build_catalogue_demo(QStringLiteral("basic_primary"));
  // Every card of the school: preparing them all takes far longer than the pause below.
  QStringList lesson_ids;
  for (const auto& [id, card] : project.lesson_cards) lesson_ids << id;
  // Puts the ids in a fixed order that does not depend on how the project stores its cards.
  lesson_ids.sort();
  CancellationEvent event;
  DomainPreparationWorker worker({.generation = 5,
                                  .project = project,
                                  .context = {.profile_id = project.selected_schedule_profile_id},
                                  .lesson_ids = lesson_ids,
                                  .candidate_limit = 80,
                                  .cancel_event = event});
  // The spies are attached before the start, because the worker may send its signal at any time
  // after that.
  QSignalSpy completed(worker.reporter.get(), &DomainPreparationSignals::completed);
  QSignalSpy cancelled(worker.reporter.get(), &DomainPreparationSignals::cancelled);
  QThreadPool pool;
  pool.setMaxThreadCount(1);
  pool.start(&worker);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Set from this thread while the worker is busy on the pool's thread. The worker's copy of the
  // event shares the state, so it can notice the change between its steps.
  event.set();
  ASSERT_TRUE(pool.waitForDone(60000));
  // Part of the domains may be ready by now, but a partial set must not be reported as complete.
  // If the preparation ever became quicker than the pause, this check would fail.
  EXPECT_EQ(completed.count(), 0);
  EXPECT_EQ(cancelled.count(), 1);
}

}  // namespace
}  // namespace zorvek
