#pragma once

#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {

// A test over the session school: the test builds its school, then opens the session with
// fixture.open().
class SessionSchoolTest : public ::testing::Test {
 protected:
  EditingSession& session() { return *fixture.session; }

  SessionSchool fixture;
  CheckProject& school = fixture.school;
};

// A test that drops cards in the session school and reads the session's refusals and notices,
// recorded from watch() on.
class SessionDropTest : public SessionSchoolTest {
 protected:
  void watch(EditingSession& opened) {
    blocked = std::make_unique<QSignalSpy>(&opened.events(), &SessionEvents::placementBlocked);
    advisory = std::make_unique<QSignalSpy>(&opened.events(), &SessionEvents::placementAdvisory);
  }
  const Placement* placement(const QString& card) { return session().commands().project().placements.find(card); }

  std::unique_ptr<QSignalSpy> blocked;
  std::unique_ptr<QSignalSpy> advisory;
};

}  // namespace zorvek::testing
