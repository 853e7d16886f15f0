/*
 * Checks how a background task ends: with a result, with an error or by cancellation. ImportWorker
 * runs the task on its own thread and keeps the outcome; BackgroundTaskRun wraps a task and hands
 * its WorkerOutcome back from exec; take_worker_result turns that outcome into a value or an
 * exception. The exception type that stands for cancellation is chosen by the caller as a template
 * argument.
 */
#include "ui/background_task_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace zorvek {
namespace {

// Serves as the caller's cancellation type. Being a type of its own, it lets the tests tell a
// cancellation from any other error.
struct TaskCancelled : std::runtime_error {
  TaskCancelled() : std::runtime_error("megszakítva") {}
};

TEST(ImportWorkerTest, ACancellationBeforeTheStartNeverCallsTheTask) {
  std::atomic<bool> called = false;
  ImportWorker worker([&called](const CancellationTest&) {
    called = true;
    return std::any(1);
  });
  // The request has to come before start, as this is the case under test. The flag is read only
  // after wait has succeeded, when the task can no longer set it.
  worker.request_cancel();
  worker.start();
  ASSERT_TRUE(worker.wait(10'000));
  EXPECT_FALSE(called);
  EXPECT_TRUE(worker.cancelled());
  EXPECT_FALSE(worker.result_value().has_value());
  EXPECT_FALSE(worker.error());
}

TEST(ImportWorkerTest, ATaskThatReturnsAfterARequestKeepsItsResultAndCountsAsCancelled) {
  std::atomic<bool> started = false;
  // The task reports that it has begun, and the test waits for that before cancelling. An earlier
  // request could keep the task from being called at all, and there would be no result to keep.
  ImportWorker worker([&started](const CancellationTest& cancelled) {
    started = true;
    while (!cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return std::any(7);
  });
  worker.start();
  while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  worker.request_cancel();
  // A repeated request must change nothing.
  worker.request_cancel();
  ASSERT_TRUE(worker.wait(10'000));
  EXPECT_TRUE(worker.cancelled());
  EXPECT_EQ(std::any_cast<int>(worker.result_value()), 7);
}

TEST(ImportWorkerTest, AnErrorOfTheTaskIsKeptAndIsNotACancellation) {
  // The worker does not interpret the exception, not even one that means cancellation: without a
  // request, cancelled stays false and the error is kept for rethrowing.
  ImportWorker worker([](const CancellationTest&) -> std::any { throw TaskCancelled(); });
  worker.start();
  ASSERT_TRUE(worker.wait(10'000));
  EXPECT_FALSE(worker.cancelled());
  EXPECT_FALSE(worker.result_value().has_value());
  EXPECT_THROW(std::rethrow_exception(worker.error()), TaskCancelled);
}

TEST(BackgroundTaskRunTest, ReportsCancellationsOfBothKindsErrorsAndResults) {
  // In order: the cancelled flag wins even over a present value, a kept TaskCancelled comes out as
  // itself, another error keeps its own type, and a plain result is returned.
  EXPECT_THROW(take_worker_result<TaskCancelled>(WorkerOutcome{.result_value = 3, .error = nullptr, .cancelled = true}),
               TaskCancelled);
  EXPECT_THROW(take_worker_result<TaskCancelled>(
                   WorkerOutcome{.result_value = {}, .error = std::make_exception_ptr(TaskCancelled()), .cancelled = false}),
               TaskCancelled);
  EXPECT_THROW(take_worker_result<TaskCancelled>(WorkerOutcome{
                   .result_value = {}, .error = std::make_exception_ptr(std::invalid_argument("rossz")), .cancelled = false}),
               std::invalid_argument);
  EXPECT_EQ(std::any_cast<int>(take_worker_result<TaskCancelled>(WorkerOutcome{.result_value = 5, .error = nullptr, .cancelled = false})), 5);
}

TEST(BackgroundTaskRunTest, ATaskThatEndsBeforeTheLoopStartsStillEndsIt) {
  BackgroundTaskRun run([](const CancellationTest&) { return std::any(QStringLiteral("kész")); }, nullptr);
  const WorkerOutcome outcome = run.exec();
  EXPECT_EQ(std::any_cast<QString>(take_worker_result<TaskCancelled>(outcome)), QStringLiteral("kész"));
  // A run is good for one exec; the second call throws instead of waiting for a task that has
  // already ended.
  EXPECT_THROW(run.exec(), std::logic_error);
}

TEST(BackgroundTaskRunTest, TheTasksOwnCancellationIsReportedAsACancellation) {
  BackgroundTaskRun run(
      [](const CancellationTest& cancelled) -> std::any {
        while (!cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throw TaskCancelled();
      },
      nullptr);
  // Only the first request returns true. Both come before exec, which must still return an
  // outcome.
  EXPECT_TRUE(run.request_cancel());
  EXPECT_FALSE(run.request_cancel());
  const WorkerOutcome outcome = run.exec();
  EXPECT_THROW(take_worker_result<TaskCancelled>(outcome), TaskCancelled);
}

}  // namespace
}  // namespace zorvek
