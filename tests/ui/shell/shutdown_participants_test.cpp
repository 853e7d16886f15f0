/*
 * Registers recording participants with a ShutdownParticipants list and compares the log they
 * leave with the expected order of calls. All participants of one round write into the same string
 * list, so the log shows both who was reached and in which order. One test covers the asking
 * round, which a refusal cuts short, and the other covers the final stop.
 */
#include "ui/shell/shutdown_participants.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace zorvek::testing {
namespace {

// A participant that agrees or refuses as told and records what it was asked.
struct Participant : ShutdownParticipant {
  Participant(QStringList& calls_made, QString participant_name, bool agrees)
      : calls(calls_made), name(std::move(participant_name)), agreeing(agrees) {}
  bool agree_to_shut_down() override {
    calls << QStringLiteral("ask ") + name;
    return agreeing;
  }
  void shut_down() override { calls << QStringLiteral("stop ") + name; }

  // A reference to the test's own list, which must be declared before the participants and outlive
  // them.
  QStringList& calls;
  QString name;
  bool agreeing;
};

TEST(ShutdownParticipants, EachIsAskedInTheOrderItRegisteredAndTheFirstRefusalEndsTheRound) {
  struct Case {
    const char* name;
    std::vector<bool> agreeing;
    bool agreed;
    QStringList asked;
  };
  for (const Case& c : {Case{"all agree", {true, true, true}, true, {"ask a", "ask b", "ask c"}},
                        Case{"the second refuses", {true, false, true}, false, {"ask a", "ask b"}},
                        Case{"the first refuses", {false, true, true}, false, {"ask a"}},
                        Case{"nobody registered", {}, true, {}}}) {
    SCOPED_TRACE(c.name);
    QStringList calls;
    std::vector<std::unique_ptr<Participant>> participants;
    ShutdownParticipants list;
    // Participants get names by position, so index 1 becomes "b". Each lives behind a unique_ptr,
    // which keeps its address stable for the list while the vector grows.
    for (std::size_t index = 0; index < c.agreeing.size(); ++index) {
      participants.push_back(
          std::make_unique<Participant>(calls, QString(QChar(u'a' + static_cast<char16_t>(index))), c.agreeing[index]));
      list.add(*participants.back());
    }
    // With {true, false, true} the log must end at "ask b": the refusal makes the result false and
    // "c" is not asked. An empty list counts as agreement.
    EXPECT_EQ(list.agree(), c.agreed);
    EXPECT_EQ(calls, c.asked);
  }
}

TEST(ShutdownParticipants, TheFinalStopReachesEveryParticipantInTheOrderItRegistered) {
  QStringList calls;
  Participant first(calls, QStringLiteral("tervezés"), true);
  Participant second(calls, QStringLiteral("frissítés"), true);
  ShutdownParticipants list;
  list.add(first);
  list.add(second);
  list.shut_down();
  EXPECT_EQ(calls, (QStringList{QStringLiteral("stop tervezés"), QStringLiteral("stop frissítés")}));
}

}  // namespace
}  // namespace zorvek::testing
