// The chains and the walk keep back, on the caller's clock, the closing and the check after
// them and a round after the check's take-back, however slow the check runs: on a loaded
// machine a check that ran into the deadline took cards back with no round to place them again.

#include "application/planning/engine/check_reserve.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

TEST(CheckReserveTest, TheChecksAndARoundAfterThemKeepTheirTime) {
  struct Case {
    const char* name;
    CheckReserve reserve;
    double remaining_s;
    // The least the chains and the walk must leave of `remaining_s`.
    double kept_back_s;
  };
  const Case cases[] = {
      // 1,400 units on a loaded machine: no check seen yet, and the first takes 2.6 s where an
      // idle machine takes 1.4 s; a round after it needs about a second more.
      {"first check, loaded", {.units = 1400, .repair_began_with_s = 9.0}, 9.0, 3.6},
      {"first check, loaded, later in the repair", {.units = 1400, .repair_began_with_s = 9.0}, 8.0, 3.6},
      // A check of this run took 1.5 s on the caller's clock: that again, and a round.
      {"a check measured", {.units = 60, .repair_began_with_s = 6.0, .longest_check_s = 1.5}, 6.5, 3.0},
      // However slow the checks, the chains and the walk keep half of the time.
      {"checks slower than the time", {.units = 60, .repair_began_with_s = 3.0, .longest_check_s = 2.6}, 2.0, 1.0},
  };
  for (const Case& expected : cases) {
    const double before_s = expected.reserve.time_before_check_s(expected.remaining_s);
    EXPECT_GE(expected.remaining_s - before_s, expected.kept_back_s - 1e-9) << expected.name;
    EXPECT_GE(before_s, expected.remaining_s / 2 - 1e-9) << expected.name;
  }
}

}  // namespace
}  // namespace zorvek
