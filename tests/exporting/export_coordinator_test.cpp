/*
 * Runs ExportCoordinator against a project that can change under it. LiveProject hands the
 * coordinator a callback that counts its calls and notes its thread, so the tests can tell when
 * and where a fresh snapshot is read. The usual path is snapshot(), a plan built by plan_for from
 * that snapshot, then execute(), which notices when the project has moved on since. Refused and
 * cancelled outputs are judged by the error type that arrives and by the temporary folder, which
 * must hold no output file.
 */
#include "exporting/export_coordinator.h"

#include "exporting/errors.h"
#include "tests/exporting/snapshot_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zorvek {
namespace {

using namespace zorvek::testing;

// The live project of the tests: a snapshot that an "edit" replaces.
struct LiveProject {
  LiveProject() {
    add(current, card("c1"), "d1", "l1");
    add(current, card("c2", {.class_id = "k2"}), "d2", "l2");
    refresh();
  }
  // The fingerprint is stored in the snapshot, not computed on reading, so a change to current has
  // to be followed by refresh() before a plan or a comparison can see it.
  void refresh() { current.fingerprint = snapshot_fingerprint(current); }
  void edit() {
    add(current, card("new", {.class_id = "k3"}), "d3", "l3");
    refresh();
  }
  // The callback captures this, so the LiveProject must outlive the coordinator and must not be
  // moved. It returns current as it stands at the time of the call, which is how a later edit()
  // reaches execute().
  ExportCoordinator coordinator() {
    return ExportCoordinator([this] {
      ++provided;
      provider_thread = QThread::currentThread();
      return current;
    });
  }
  ExportSnapshot current = small_school();
  int provided = 0;
  QThread* provider_thread = nullptr;
};

// Revision and fingerprint are copied from the given snapshot, which ties the plan to that state
// of the project. The override argument ends up as allow_critical_errors.
ExportPlan plan_for(const ExportSnapshot& snapshot, ExportKind kind, const QString& path, bool override = false) {
  return plan_of({.kind = kind,
                  .scope = TimetableScope::Classes,
                  .validity_start = QDate(2025, 9, 1),
                  .validity_end = QDate(2026, 6, 19),
                  .output_path = path,
                  .overwrite_policy = OverwritePolicy::Replace,
                  .expected_project_revision = snapshot.project_revision,
                  .snapshot_fingerprint = snapshot.fingerprint,
                  .allow_critical_errors = override});
}

TEST(ExportCoordinator, AnOutputCancelledBeforeItStartsTakesNoSnapshotAndWritesNothing) {
  LiveProject live;
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  // Copied from the field, because coordinator.snapshot() would call the provider and spoil the
  // expected count of 0.
  const ExportSnapshot taken = live.current;
  EXPECT_THROW(coordinator.execute(taken, plan_for(taken, ExportKind::Pdf, folder.filePath("o.pdf")), [] { return true; }),
               ExportCancelledError);
  EXPECT_EQ(live.provided, 0);
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(ExportCoordinator, AnEditAfterThePreflightBlocksTheOutputEvenWithAnOverride) {
  LiveProject live;
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  const ExportSnapshot taken = coordinator.snapshot();
  const ExportPlan plan = plan_for(taken, ExportKind::Pdf, folder.filePath("o.pdf"), true);
  // The plan passes here with the override set, so the refusal further down comes from the edit
  // and not from the plan itself.
  EXPECT_TRUE(coordinator.preflight(taken, plan).allows());
  live.edit();
  try {
    coordinator.execute(taken, plan);
    FAIL() << "not blocked";
  } catch (const ExportBlockedError& blocked) {
    EXPECT_TRUE(blocked.message().contains("A projekt az előnézet óta megváltozott; ellenőrizd újra a kimenetet."))
        << blocked.message().toStdString();
  }
  EXPECT_FALSE(QFile::exists(folder.filePath("o.pdf")));
}

TEST(ExportCoordinator, OverridableBlockersPassOnlyWithTheOverride) {
  LiveProject live;
  // A card without a placement is the blocker of this test. It goes straight into cards, since the
  // fixture's add() would place it too.
  live.current.cards.push_back(card("unplaced", {.class_id = "k3"}));
  live.refresh();
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  const ExportSnapshot taken = coordinator.snapshot();
  const QString path = folder.filePath("kreta.xlsx");
  EXPECT_THROW(coordinator.execute(taken, plan_for(taken, ExportKind::KretaTimetableXlsx, path)), ExportBlockedError);
  EXPECT_FALSE(QFile::exists(path));
  const ExportResult result = coordinator.execute(taken, plan_for(taken, ExportKind::KretaTimetableXlsx, path, true));
  EXPECT_TRUE(result.success);
  EXPECT_EQ(result.sheets, 8);
  EXPECT_FALSE(result.preflight_summary.isEmpty());
}

TEST(ExportCoordinator, APdfIsWrittenWithoutAPreflightSummaryAndAPrintPlanHasNoWriter) {
  LiveProject live;
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  const ExportSnapshot taken = coordinator.snapshot();
  const ExportResult pdf = coordinator.execute(taken, plan_for(taken, ExportKind::Pdf, folder.filePath("o.pdf")));
  // Three pages for three classes: the live project places lessons for two of them, and the third
  // is expected to get its page as well.
  EXPECT_EQ(pdf.pages, 3);
  EXPECT_TRUE(pdf.preflight_summary.isEmpty());
  try {
    coordinator.execute(taken, plan_for(taken, ExportKind::Print, {}));
    FAIL() << "printed";
  } catch (const ExportPlanError& refusal) {
    EXPECT_EQ(refusal.message(), QStringLiteral("Ehhez a kimenettípushoz nincs fájlíró adapter."));
    EXPECT_EQ(refusal.code(), QStringLiteral("invalid_argument"));
  }
}

TEST(ExportCoordinator, ACancelWhilePagesAreDrawnIsAnExportCancellationAndLeavesNoFile) {
  LiveProject live;
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  const ExportSnapshot taken = coordinator.snapshot();
  int asked = 0;
  try {
    // The first three questions are answered with false and the fourth with true, so the
    // cancellation arrives after the output has started, unlike in the test that cancels at once.
    coordinator.execute(taken, plan_for(taken, ExportKind::Pdf, folder.filePath("o.pdf")), [&asked] { return ++asked > 3; });
    FAIL() << "not cancelled";
  } catch (const PrintRenderCancelled&) {
    FAIL() << "the renderer's own cancellation came through";
  } catch (const ExportCancelledError& cancelled) {
    EXPECT_EQ(cancelled.code(), "export_cancelled");
  }
  // Hidden files are listed too, because a temporary file with a leading dot would otherwise go
  // unnoticed.
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The output runs on a worker; the fresh snapshot is still taken on the project's thread.
TEST(ExportCoordinator, TheSnapshotOfAWorkerIsTakenOnTheProjectsThread) {
  LiveProject live;
  const ExportCoordinator coordinator = live.coordinator();
  QTemporaryDir folder;
  const ExportSnapshot taken = coordinator.snapshot();
  const ExportPlan plan = plan_for(taken, ExportKind::HumanXlsx, folder.filePath("o.xlsx"));
  std::optional<ExportResult> result;
  QThread* worker = QThread::create([&] { result = coordinator.execute(taken, plan); });
  // This thread has to keep handling events while the worker runs, because the worker's request
  // for a snapshot is served here. Blocking in wait() straight away would leave that request
  // unanswered.
  QEventLoop loop;
  QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
  worker->start();
  loop.exec();
  // finished is emitted shortly before the thread has really ended, and a QThread must not be
  // deleted while it runs. After wait() the result can also be read without a lock.
  worker->wait();
  delete worker;
  ASSERT_TRUE(result.has_value());
  EXPECT_TRUE(result->success);
  // One call comes from snapshot() above and one from execute() on the worker.
  EXPECT_EQ(live.provided, 2);
  EXPECT_EQ(live.provider_thread, QThread::currentThread());
}

}  // namespace
}  // namespace zorvek
