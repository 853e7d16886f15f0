#include "application/project/autosave_service.h"

#include "domain/errors.h"
#include "persistence/project_file_connection.h"
#include "tests/application/project/project_service_test_support.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <exception>
#include <vector>

namespace zorvek {
namespace {

// The autosave's delay is a Qt timer, which needs the program's application object; no window.
void ensure_core_application() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "project_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// The fixture's project service with its autosave, counting what the autosave reported.
struct AutosaveFixture : AutosaveReports {
  AutosaveFixture() {
    ensure_core_application();
    autosave.report_to(this);
  }
  void autosave_written() override { ++written; }
  void autosave_failed(std::exception_ptr failure) override { failures.push_back(failure); }
  // The delay has passed.
  void elapse() { ASSERT_TRUE(QMetaObject::invokeMethod(autosave.timer(), "timeout")); }
  // The thread's events run until the write has ended and its result was taken back here.
  void let_the_write_end() {
    const QDeadlineTimer deadline(10000);
    while (autosave.writing() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(autosave.writing());
  }

  testing::ServiceFixture fixture;
  int written = 0;
  std::vector<std::exception_ptr> failures;
  AutosaveService& autosave = fixture.service.autosave_service();
};

TEST(AutosaveService, RunsOnlyForUnsavedChangesAndCountsSuccesses) {
  ensure_core_application();
  testing::ServiceFixture fixture;
  AutosaveService& autosave = fixture.service.autosave_service();
  EXPECT_FALSE(autosave.run());
  EXPECT_FALSE(fixture.recovery->exists());

  fixture.service.mark_domain_changed();
  EXPECT_TRUE(autosave.run());
  EXPECT_EQ(autosave.run_count(), 1);
  EXPECT_TRUE(fixture.recovery->exists());

  fixture.service.save(fixture.file("Iskola.zorvek"));
  {
    Connection connection = connect(fixture.file("Iskola.zorvek"), false);
    connection.execute("PRAGMA user_version = 26");
  }
  fixture.service.mark_domain_changed();
  EXPECT_THROW(autosave.run(), PersistenceError);  // the file can no longer be backed up
  EXPECT_EQ(autosave.run_count(), 1);
  EXPECT_TRUE(fixture.service.dirty());
}

TEST(AutosaveService, AChangeStartsTheDelayAndTheDueAutosaveWritesOnce) {
  AutosaveFixture f;
  EXPECT_FALSE(f.autosave.pending()) << "nothing to write before a change";
  f.fixture.service.mark_domain_changed();
  ASSERT_TRUE(f.autosave.pending());
  EXPECT_EQ(f.autosave.timer()->interval(), AutosaveService::DELAY_MS);
  EXPECT_FALSE(f.fixture.recovery->exists()) << "nothing is written before the delay is over";
  f.elapse();
  EXPECT_FALSE(f.autosave.pending());
  f.let_the_write_end();
  EXPECT_EQ(f.written, 1);
  EXPECT_TRUE(f.fixture.recovery->exists());
  EXPECT_TRUE(f.failures.empty());
}

TEST(AutosaveService, ADueAutosaveWaitsForTheLastHold) {
  AutosaveFixture f;
  f.autosave.hold();
  f.autosave.hold();
  f.fixture.service.mark_domain_changed();
  f.elapse();
  EXPECT_EQ(f.written, 0) << "no autosave runs under a hold";
  EXPECT_TRUE(f.autosave.held());
  f.autosave.release();
  EXPECT_FALSE(f.autosave.pending()) << "one hold still stands";
  f.autosave.release();
  EXPECT_FALSE(f.autosave.held());
  EXPECT_TRUE(f.autosave.pending()) << "the autosave that waited is due again";
  EXPECT_EQ(f.written, 0) << "it runs when its delay is over, not before";
  f.autosave.release();
  EXPECT_FALSE(f.autosave.held()) << "a release without a hold holds nothing";
  f.elapse();
  f.let_the_write_end();
  EXPECT_EQ(f.written, 1);
}

TEST(AutosaveService, AnUnsavedQuestionPausesItAndOnlyUnsavedChangesResumeIt) {
  AutosaveFixture f;
  EXPECT_FALSE(f.autosave.pause_for_question()) << "nothing was pending";
  f.autosave.resume_after_question(false);
  EXPECT_FALSE(f.autosave.pending());

  f.fixture.service.mark_domain_changed();
  EXPECT_TRUE(f.autosave.pause_for_question());
  EXPECT_FALSE(f.autosave.pending()) << "no write while the question stands";
  f.autosave.resume_after_question(true);
  EXPECT_TRUE(f.autosave.pending()) << "the changes stayed unsaved";

  EXPECT_TRUE(f.autosave.pause_for_question());
  f.fixture.service.save(f.fixture.file(QStringLiteral("Iskola.zorvek")));
  f.autosave.resume_after_question(true);
  EXPECT_FALSE(f.autosave.pending()) << "the answer saved them";
  EXPECT_EQ(f.written, 0);
}

TEST(AutosaveService, AFailedAutosaveIsReportedWithItsCauseAndTheChangesStayUnsaved) {
  AutosaveFixture f;
  const QString file = f.fixture.file(QStringLiteral("Iskola.zorvek"));
  f.fixture.service.save(file);
  {
    Connection connection = connect(file, false);
    connection.execute("PRAGMA user_version = 26");
  }
  f.fixture.service.mark_domain_changed();
  f.elapse();
  f.let_the_write_end();
  EXPECT_EQ(f.written, 0);
  ASSERT_EQ(f.failures.size(), 1u);
  EXPECT_THROW(std::rethrow_exception(f.failures.front()), PersistenceError);
  EXPECT_TRUE(f.fixture.service.dirty());

  // The program stops: a pending autosave no longer writes.
  f.fixture.service.mark_domain_changed();
  f.autosave.stop();
  EXPECT_FALSE(f.autosave.pending());
}

// The window does not wait for the disk: a due autosave copies the project and returns, the
// copy is written on a thread of its own, and its result comes back once this thread's events
// run. An edit made meanwhile is not lost: the project stays unsaved, and the next autosave
// writes it.
TEST(AutosaveService, ADueAutosaveWritesACopyOffThisThreadAndAnEditMadeMeanwhileStaysUnsaved) {
  AutosaveFixture f;
  const QString file = f.fixture.file(QStringLiteral("Iskola.zorvek"));
  f.fixture.service.save(file);
  ProjectAggregate renamed = f.fixture.service.project();
  renamed.metadata.display_name = QStringLiteral("Első változat");
  f.fixture.service.publish_candidate(renamed);
  f.elapse();
  EXPECT_TRUE(f.autosave.writing()) << "the due autosave has returned before its write is taken back";
  EXPECT_EQ(f.written, 0);

  renamed.metadata.display_name = QStringLiteral("Második változat");
  f.fixture.service.publish_candidate(renamed);
  f.let_the_write_end();
  EXPECT_EQ(f.written, 1);
  EXPECT_TRUE(f.failures.empty());
  EXPECT_EQ(f.fixture.repository->load(file).metadata.display_name, "Első változat") << "the copy was written";
  EXPECT_TRUE(f.fixture.service.dirty()) << "the edit made during the write is still unsaved";
  EXPECT_TRUE(f.autosave.pending()) << "and its own autosave is due";

  f.elapse();
  f.let_the_write_end();
  EXPECT_EQ(f.written, 2);
  EXPECT_TRUE(f.failures.empty()) << "the file the first write left is this program's own";
  EXPECT_FALSE(f.fixture.service.dirty());
  EXPECT_EQ(f.fixture.repository->load(file).metadata.display_name, "Második változat");
}

// Whatever needs the project's file next waits for a write still running and takes its
// result first: a save, the unsaved question, a hold and the program's stop.
TEST(AutosaveService, ASaveTheUnsavedQuestionAHoldAndTheStopWaitForAWriteStillRunning) {
  const std::vector<std::function<void(AutosaveFixture&)>> next_steps{
      [](AutosaveFixture& f) { f.fixture.service.save(); },
      [](AutosaveFixture& f) { f.autosave.pause_for_question(); },
      [](AutosaveFixture& f) { f.autosave.hold(); },
      [](AutosaveFixture& f) { f.autosave.stop(); },
  };
  for (std::size_t step = 0; step < next_steps.size(); ++step) {
    SCOPED_TRACE(step);
    AutosaveFixture f;
    const QString file = f.fixture.file(QStringLiteral("Iskola.zorvek"));
    f.fixture.service.save(file);
    f.fixture.service.mark_domain_changed();
    f.elapse();
    ASSERT_TRUE(f.autosave.writing());
    next_steps[step](f);
    EXPECT_FALSE(f.autosave.writing());
    EXPECT_EQ(f.written, 1) << "the write that ran was taken back and reported";
    EXPECT_TRUE(f.failures.empty()) << "nothing took the file from under the write";
    EXPECT_FALSE(f.fixture.service.dirty());
    EXPECT_EQ(f.fixture.repository->load(file).metadata.updated_at, f.fixture.service.project().metadata.updated_at);
  }
}

}  // namespace
}  // namespace zorvek
