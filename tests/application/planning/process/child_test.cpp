/*
 * Runs the child's side of a planning run inside the test process and checks the messages it
 * sends: progress first, then one closing message, completed or cancelled. A recording connection
 * takes the place of the pipe, keeps the decoded messages and can cancel the run or report a
 * failed send. The payload of the last message is read back and compared with what the service
 * returns when it is called directly on the same snapshot. The remaining tests drive the message
 * sender itself, for throttling and for whole frames over a real pipe, and check how a failure is
 * named.
 */
#include "application/planning/process/child.h"

#include "application/planning/process/planning_result_json.h"
#include "application/planning/process/protocol.h"
#include "application/planning/process/tasks.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "tests/application/planning/batch_fixture.h"
#include "tests/support/planning_run_comparison.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace zorvek {
namespace {

using testing::BatchSchool;
using testing::finding_types;
using testing::planned_positions;

// Collects what the child sends; `on_send` lets a test act as the main process would.
class RecordingConnection final : public PlanningMessageConnection {
 public:
  // Skips the four bytes in front of the message, because the reader expects it as read_frame
  // hands it over, without that prefix. The callback runs with the mutex held, so it must not send
  // on this connection again: the mutex is not recursive and the call would block for good.
  bool send(QByteArrayView frame) override {
    const std::lock_guard lock(mutex_);
    if (closed) return false;
    const std::optional<PlanningProcessMessage> message = read_planning_process_message(frame.sliced(4));
    EXPECT_TRUE(message) << "an unreadable frame";
    if (message) messages.push_back(*message);
    if (on_send && message) on_send(*message);
    return !refuse;
  }
  void close() override { closed = true; }

  // Takes no lock, so call it when the run or the sending threads are done.
  QStringList kinds() const {
    QStringList result;
    for (const PlanningProcessMessage& message : messages) result.push_back(message.kind);
    return result;
  }

  std::vector<PlanningProcessMessage> messages;
  std::function<void(const PlanningProcessMessage&)> on_send;
  // Makes send() report failure after the message is recorded, so a test can still see what the
  // run tried to send.
  bool refuse = false;
  bool closed = false;

 private:
  std::mutex mutex_;
};

class PlanningProcessChildTest : public ::testing::Test {
 protected:
  // Eight cards, c0 to c7: the odd ones go to t1 and the even ones to t2. The count comes back as
  // planned_now in the first test.
  PlanningProcessChildTest() {
    for (int index = 0; index < 8; ++index) {
      school.add_card(QStringLiteral("c%1").arg(index), {.teacher = index % 2 ? "t1" : "t2", .subject = "math"});
    }
  }
  // Takes a new snapshot of the school at each call. A test that compares results keeps one
  // request and uses its snapshot for both runs.
  PlanningProcessRequest request(PlanningMode mode = PlanningMode::Placement) const {
    return {.generation = 11,
            .mode = mode,
            .snapshot = build_planning_snapshot(school.valid_project(), make_planning_scope({.whole_project = true}),
                                                {.profile_id = "p"}),
            .settings = {.budget = SearchBudget::quick()}};
  }
  BatchSchool school;
};

TEST_F(PlanningProcessChildTest, AFinishedRunSendsItsProgressThenExactlyOneCompletedWithTheServicesResult) {
  const PlanningProcessRequest asked = request();
  RecordingConnection connection;
  run_planning_process(asked, CancellationEvent(), connection);
  ASSERT_FALSE(connection.messages.empty());
  EXPECT_EQ(connection.kinds().count("completed"), 1);
  EXPECT_EQ(connection.kinds().back(), "completed");
  for (const PlanningProcessMessage& message : connection.messages) {
    EXPECT_EQ(message.generation, 11);
    EXPECT_EQ(message.mode, PlanningMode::Placement);
  }
  EXPECT_TRUE(connection.closed);
  const std::optional<FeasibilityResult> sent = feasibility_result_from_json(connection.messages.back().payload);
  ASSERT_TRUE(sent);
  FeasibilityResult in_process = FeasibilityService().run(asked.snapshot, {.budget = asked.settings.budget});
  // Two runs never take exactly the same time, so the measured time is copied over before the
  // results are compared.
  in_process.elapsed_ms = sent->elapsed_ms;
  // The compactness search runs in time slices, so how many neighbourhood states it visits
  // depends on the machine's load; the plan it keeps is compared below, position by position.
  in_process.lns_neighborhoods = sent->lns_neighborhoods;
  in_process.lns_states = sent->lns_states;
  in_process.lns_improvements = sent->lns_improvements;
  EXPECT_EQ(*sent, in_process);
  ASSERT_TRUE(sent->witness_plan && in_process.witness_plan);
  // Equality of the results leaves the witness plan out, so its positions, items, skipped cards
  // and findings are compared one by one.
  EXPECT_EQ(planned_positions(*sent->witness_plan), planned_positions(*in_process.witness_plan));
  EXPECT_EQ(sent->witness_plan->items, in_process.witness_plan->items);
  EXPECT_EQ(sent->witness_plan->skipped, in_process.witness_plan->skipped);
  EXPECT_EQ(finding_types(*sent->witness_plan), finding_types(*in_process.witness_plan));
  EXPECT_EQ(sent->breakdown.planned_now, 8);
}

TEST_F(PlanningProcessChildTest, TheOptimisationAndRegenerationModesRunTheirServicesAndTheirResultsReadBack) {
  for (const PlanningMode mode : {PlanningMode::Optimisation, PlanningMode::Regeneration}) {
    const std::string key = planning_mode_key(mode).toStdString();
    RecordingConnection connection;
    run_planning_process(request(mode), CancellationEvent(), connection);
    ASSERT_EQ(connection.kinds().back(), "completed") << key;
    // The payload does not choose its own reader: the task of the requested mode does.
    const std::optional<PlanningRunResult> result =
        planning_process_task(mode).read_result(connection.messages.back().payload);
    ASSERT_TRUE(result) << key;
    // The index tells which result type the variant holds, 1 for an optimisation and 2 for a
    // regeneration, so reordering its alternatives breaks this check.
    EXPECT_EQ(result->index(), mode == PlanningMode::Optimisation ? 1u : 2u);
  }
}

TEST_F(PlanningProcessChildTest, AnEventSetBeforeTheStartSendsOnlyCancelledAndRunsNoService) {
  CancellationEvent event;
  event.set();
  RecordingConnection connection;
  run_planning_process(request(), event, connection);
  EXPECT_EQ(connection.kinds(), QStringList{"cancelled"});
  EXPECT_TRUE(connection.messages.front().payload.isNull());
}

TEST_F(PlanningProcessChildTest, AResultFinishedAfterTheCancellationRequestIsThrownAway) {
  CancellationEvent event;
  RecordingConnection connection;
  // The main process cancels as soon as the first progress arrives.
  connection.on_send = [&](const PlanningProcessMessage& message) {
    // The event is set while the first progress is still being sent. The run goes on from there,
    // so later reports have to be held back and the finished result replaced by cancelled.
    if (message.kind == "progress") event.set();
  };
  run_planning_process(request(), event, connection);
  EXPECT_EQ(connection.kinds().count("progress"), 1) << "progress after the cancellation request";
  EXPECT_EQ(connection.kinds().back(), "cancelled");
  EXPECT_FALSE(connection.kinds().contains("completed"));
}

TEST_F(PlanningProcessChildTest, AClosedReadingEndDoesNotStopTheRunNorRaise) {
  RecordingConnection connection;
  // Each send now returns false, as it would with nobody reading. The run has to carry on to its
  // closing message all the same.
  connection.refuse = true;
  EXPECT_NO_THROW(run_planning_process(request(), CancellationEvent(), connection));
  EXPECT_EQ(connection.kinds().back(), "completed");
}

TEST_F(PlanningProcessChildTest, AWitnessPlanThatArrivesWithoutItsFingerprintIsNeverCurrent) {
  const PlanningProcessRequest asked = request();
  RecordingConnection connection;
  run_planning_process(asked, CancellationEvent(), connection);
  std::optional<FeasibilityResult> sent = feasibility_result_from_json(connection.messages.back().payload);
  ASSERT_TRUE(sent && sent->witness_plan);
  const ProjectAggregate& live = asked.snapshot.project;
  EXPECT_TRUE(batch_plan_is_current(live, "p", *sent->witness_plan));
  // The same plan was current just before, so the missing fingerprint alone turns the answer.
  sent->witness_plan->snapshot_fingerprint.clear();
  EXPECT_FALSE(batch_plan_is_current(live, "p", *sent->witness_plan));
}

TEST(PlanningChildMessagesTest, ProgressIsThrottledToOneReportPer50MillisecondsExceptWhenDoneEqualsTotal) {
  RecordingConnection connection;
  CancellationEvent event;
  PlanningChildMessages messages({.generation = 1, .mode = PlanningMode::Placement}, event, connection);
  // The first report goes out at once, with its 600-character stage cut to 512. The second falls
  // inside the 50 ms interval and is dropped, while the third passes because 10 of 10 is done.
  messages.progress(1, 10, QString(600, u's'));
  messages.progress(2, 10, "held back");
  messages.progress(10, 10, "done equals total");
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  messages.progress(3, 10, "after the interval");
  event.set();
  messages.progress(10, 10, "after the cancellation request");
  // The cancellation silences progress, even a report whose done equals its total, but not this
  // message.
  messages.timed_phase_started();
  ASSERT_EQ(connection.kinds(), (QStringList{"progress", "progress", "progress", "timed_phase_started"}));
  const auto first = read_progress_payload(connection.messages[0].payload);
  EXPECT_EQ(first->stage.size(), 512);
  EXPECT_EQ(read_progress_payload(connection.messages[1].payload)->stage, "done equals total");
  EXPECT_EQ(read_progress_payload(connection.messages[2].payload)->done, 3);
}

TEST(PlanningChildMessagesTest, LargeMessagesFromTwoThreadsReachThePipeWholeAndNeverInterleaved) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  // The connection writes to ends[1] and is closed through close(), while the read end stays with
  // the test.
  PipeMessageConnection connection(ends[1]);
  CancellationEvent event;
  PlanningChildMessages messages({.generation = 1, .mode = PlanningMode::Placement}, event, connection);
  constexpr int PER_THREAD = 40;
  // Filled by the reader thread alone and read here only after its join, so it needs no lock.
  std::vector<QByteArray> frames;
  std::thread reader([&] {
    while (const std::optional<QByteArray> frame = read_frame(ends[0], MAX_PLANNING_MESSAGE_BYTES)) {
      frames.push_back(*frame);
    }
  });
  // Each message is far above the size up to which a pipe keeps a single write whole.
  const auto send_many = [&](const QString& filler) {
    for (int index = 0; index < PER_THREAD; ++index) messages.send("failed", filler.repeated(100'000));
  };
  std::thread first(send_many, QStringLiteral("a"));
  std::thread second(send_many, QStringLiteral("b"));
  first.join();
  second.join();
  // The reader's loop ends when the last write end is closed. Close it after both senders have
  // joined, or frames are lost, and before joining the reader, or that join never returns.
  connection.close();
  reader.join();
  close_descriptor(ends[0]);
  ASSERT_EQ(frames.size(), 2u * PER_THREAD);
  for (const QByteArray& frame : frames) {
    const auto message = read_planning_process_message(frame);
    ASSERT_TRUE(message);
    const QString text = message->payload.toString();
    // A text that mixes both letters, or has another length, would mean that the two threads'
    // writes ran into each other.
    EXPECT_TRUE(text == QString(100'000, u'a') || text == QString(100'000, u'b'));
  }
}

TEST(PlanningFailureDetailTest, AFailureIsNamedByItsTrimmedTextOrAProgramFaultByItsKind) {
  // A standard exception goes by its type even when it carries text. A ValidationError gives its
  // text, or its type when the text is blank, and a thrown int has neither to offer.
  EXPECT_EQ(planning_failure_detail(std::make_exception_ptr(std::runtime_error("  elromlott \n"))),
            "std::runtime_error");
  EXPECT_EQ(planning_failure_detail(std::make_exception_ptr(std::runtime_error(""))), "std::runtime_error");
  EXPECT_EQ(planning_failure_detail(std::make_exception_ptr(ValidationError(QStringLiteral(" ")))),
            "zorvek::ValidationError");
  EXPECT_EQ(planning_failure_detail(std::make_exception_ptr(ValidationError(QStringLiteral("Hibás adat.")))),
            "Hibás adat.");
  EXPECT_EQ(planning_failure_detail(std::make_exception_ptr(42)), "ismeretlen hiba");
}

}  // namespace
}  // namespace zorvek
