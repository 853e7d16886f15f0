/*
 * Checks the messages and frames that cross between the planning processes. The message tests
 * parse literal JSON, or build a message and read it back, so both accepted and refused forms are
 * fixed by example. The frame tests write to a real pipe through PipeEnds: PlanningFrameReceiver
 * is polled and reports its state with each call, while read_frame blocks until it has a frame or
 * has to give up. In both, a frame is a length followed by its body, and the length is held
 * against a limit.
 */
#include "application/planning/process/pipes.h"
#include "application/planning/process/protocol.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace zorvek {
namespace {

QJsonArray parsed(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).array(); }

TEST(PlanningProcessMessageTest, OnlySixFieldsOfThisProtocolWithAKnownKindAnIntegerGenerationAndAModesKeyPass) {
  const struct {
    const char* name;
    const char* json;
    bool valid;
  } cases[] = {
      {"a progress message", R"(["zorvek-planning",1,"progress",7,"placement",[1,2,"x"]])", true},
      {"a progress message whose payload is malformed", R"(["zorvek-planning",1,"progress",7,"placement",{"a":1}])",
       true},
      {"every terminal kind", R"(["zorvek-planning",1,"cancelled",7,"regeneration",null])", true},
      {"five fields", R"(["zorvek-planning",1,"progress",7,"placement"])", false},
      {"seven fields", R"(["zorvek-planning",1,"progress",7,"placement",null,null])", false},
      {"another tag", R"(["zorvek-plan",1,"progress",7,"placement",null])", false},
      {"version 2", R"(["zorvek-planning",2,"progress",7,"placement",null])", false},
      {"version as text", R"(["zorvek-planning","1","progress",7,"placement",null])", false},
      {"the kind done", R"(["zorvek-planning",1,"done",7,"placement",null])", false},
      {"a text generation", R"(["zorvek-planning",1,"progress","7","placement",null])", false},
      {"a fractional generation", R"(["zorvek-planning",1,"progress",7.5,"placement",null])", false},
      {"an integer mode", R"(["zorvek-planning",1,"progress",7,3,null])", false},
      {"a text that is no mode's key", R"(["zorvek-planning",1,"progress",7,"full_regeneration",null])", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_planning_process_message(parsed(c.json)), c.valid) << c.name;
  }
  // A bare string equal to the tag is not an array, so it is refused although its text matches.
  EXPECT_FALSE(is_planning_process_message(QJsonValue(QStringLiteral("zorvek-planning"))));
}

TEST(PlanningProcessMessageTest, ABuiltMessageReadsBackFieldForFieldAndTextThatIsNoMessageReadsAsNothing) {
  const QJsonArray message = planning_process_message(QString::fromUtf16(MESSAGE_FAILED), 42,
                                                      PlanningMode::Optimisation, QStringLiteral("hiba"));
  ASSERT_TRUE(is_planning_process_message(message));
  EXPECT_EQ(read_planning_process_message(planning_message_json(message)),
            (PlanningProcessMessage{
                .kind = "failed", .generation = 42, .mode = PlanningMode::Optimisation, .payload = "hiba"}));
  EXPECT_TRUE(read_planning_process_message(planning_message_json(planning_process_message("cancelled", 1, PlanningMode::Placement)))
                  ->payload.isNull());
  EXPECT_FALSE(read_planning_process_message("not json"));
  EXPECT_FALSE(read_planning_process_message(R"({"kind":"progress"})"));
}

TEST(PlanningProcessMessageTest, AProgressPayloadIsTwoWholeNumbersAndAStageOfAtMost512Characters) {
  // Characters outside the basic plane count once and are never cut in half.
  const QString clefs = QString::fromUtf16(u"\U0001D11E").repeated(600);
  // 600 clefs are 1200 UTF-16 units, as each is a surrogate pair. The stage keeps 512 characters,
  // which is 1024 units, so a cut counted in units would fail here.
  const auto payload = read_progress_payload(progress_payload(3, 9, clefs));
  ASSERT_TRUE(payload);
  EXPECT_EQ(payload->done, 3);
  EXPECT_EQ(payload->total, 9);
  EXPECT_EQ(payload->stage, QString::fromUtf16(u"\U0001D11E").repeated(512));

  for (const char* bad : {R"([1,"2","x"])", R"([1,2])", R"([1.5,2,"x"])", R"([1,2,3])", R"({"done":1})", "null"}) {
    // The text is wrapped in an array so that a bare null can be parsed like the others and taken
    // out again as element 0.
    const QJsonValue value = QJsonDocument::fromJson(QByteArray("[") + bad + "]").array().at(0);
    EXPECT_FALSE(read_progress_payload(value)) << bad;
  }
}

TEST(PlanningProcessMessageTest, AFailureTextIsThePrefixAndTheFirstThousandCharactersOfTheDetail) {
  EXPECT_EQ(planning_failure_text("x"), QStringLiteral("A vizsgálat nem fejezhető be: x"));
  // The limit applies to the detail alone: 1500 characters are cut to 1000, and the prefix comes
  // on top of them.
  EXPECT_EQ(planning_failure_text(QString(1500, u'é')),
            QStringLiteral("A vizsgálat nem fejezhető be: ") + QString(1000, u'é'));
}

// Owns both ends of a pipe for one test and closes whatever it still holds when the test ends,
// also after a failed ASSERT.
class PipeEnds {
 public:
  PipeEnds() { EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0); }
  ~PipeEnds() {
    close_descriptor(ends_[0]);
    close_descriptor(ends_[1]);
  }
  // The caller takes over the descriptor. The -1 left behind keeps the destructor from closing a
  // number that now belongs to someone else.
  int take_reader() { return std::exchange(ends_[0], -1); }
  int& writer() { return ends_[1]; }

 private:
  int ends_[2]{-1, -1};
};

TEST(PlanningFrameReceiverTest, WholeFramesAreCutFromThePipeAPartialOneWaitsAndTheEndComesLast) {
  PipeEnds pipe;
  PlanningFrameReceiver receiver(pipe.take_reader(), 1024);
  QByteArray frame;
  // The writer is still open and nothing was written, so this is Empty and not Closed, and the
  // call returns without waiting.
  EXPECT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Empty);
  const QByteArray two = planning_frame("eins") + planning_frame("zwei");
  const QByteArray third = planning_frame("drei");
  // Five bytes of the third frame are its 4-byte length and the first letter of "drei". The other
  // three letters follow later.
  ASSERT_TRUE(write_whole(pipe.writer(), two + third.left(5)));
  ASSERT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Frame);
  EXPECT_EQ(frame, "eins");
  ASSERT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Frame);
  EXPECT_EQ(frame, "zwei");
  EXPECT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Empty) << "the third frame is not whole yet";
  ASSERT_TRUE(write_whole(pipe.writer(), third.mid(5)));
  // The writer closes before the third frame is read, so the receiver has to hand out the buffered
  // frame before it reports Closed.
  close_descriptor(pipe.writer());
  ASSERT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Frame);
  EXPECT_EQ(frame, "drei");
  EXPECT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Closed);
}

TEST(PlanningFrameReceiverTest, AFrameAnnouncingMoreThanTheLimitIsRefusedBeforeItsBodyArrives) {
  PipeEnds pipe;
  PlanningFrameReceiver receiver(pipe.take_reader(), 16);
  // Only the 4-byte length, which says 17, is sent against a limit of 16. The refusal therefore
  // rests on the length alone.
  ASSERT_TRUE(write_whole(pipe.writer(), planning_frame(QByteArray(17, 'x')).left(4)));
  QByteArray frame;
  EXPECT_EQ(receiver.next(frame), PlanningFrameReceiver::Result::Oversized);
}

// The limit is inclusive: a body of 3 bytes passes at limit 3 and one of 4 does not. The third
// case ends after one of three body bytes, the last before any length.
TEST(PlanningFrameReceiverTest, ABlockingReadOfAFrameRefusesOneAboveItsLimitAndAnEndInsideAFrame) {
  for (const auto& [bytes, limit, expected] : std::vector<std::tuple<QByteArray, qsizetype, bool>>{
           {planning_frame("abc"), 3, true},
           {planning_frame("abcd"), 3, false},
           {planning_frame("abc").left(5), 3, false},
           {QByteArray(), 3, false}}) {
    PipeEnds pipe;
    int reader = pipe.take_reader();
    ASSERT_TRUE(write_whole(pipe.writer(), bytes));
    // Closing the writer first turns the cut frame into an end of input. With the writer open, the
    // blocking read would wait for the rest.
    close_descriptor(pipe.writer());
    EXPECT_EQ(read_frame(reader, limit).has_value(), expected) << bytes.toHex().constData();
    close_descriptor(reader);
  }
}

}  // namespace
}  // namespace zorvek
