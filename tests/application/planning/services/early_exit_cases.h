#pragma once

#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_snapshot.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace zorvek::testing {

// A run of a planning mode that must end before it plans: its options, whether it is
// cancelled first, and the status and message it must end with.
template <class Status>
struct EarlyExitCase {
  const char* what;
  PlanningModeRunOptions options;
  bool cancel;
  Status status;
  QString message;
};

// Runs each case on the frozen snapshot through `run`: the result ends with the case's status
// and message, names the snapshot it was asked about and proposes no change; `also` checks
// what the mode reports besides.
template <class Status, class Run, class Also>
void expect_early_exits(const std::vector<EarlyExitCase<Status>>& cases, const PlanningSnapshot& frozen, Run run,
                        Also also) {
  for (const EarlyExitCase<Status>& c : cases) {
    SCOPED_TRACE(c.what);
    PlanningModeRunOptions options = c.options;
    if (c.cancel) options.cancel_event.set();
    const auto result = run(frozen, options);
    EXPECT_EQ(result.status, c.status) << result.message_hu.toStdString();
    EXPECT_EQ(result.message_hu.toStdString(), c.message.toStdString());
    EXPECT_EQ(result.snapshot_fingerprint, frozen.fingerprint);
    EXPECT_FALSE(result.change_set.has_value());
    also(result);
  }
}

}  // namespace zorvek::testing
