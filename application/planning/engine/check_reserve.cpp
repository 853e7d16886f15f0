#include "application/planning/engine/check_reserve.h"

#include "application/planning/engine/school_size_scale.h"

#include <algorithm>

namespace zorvek {

namespace {

// What the closing and the check take on an idle machine, per 800 units.
constexpr double CHECK_TIME_S = 0.8;
// The least share of the repair's time that one check is given, on any machine.
constexpr double CHECK_RUN_SHARE = 0.2;
// One check for itself, one for the round after its take-back (its chains place the few cards
// taken back at once; its walk and its own check take about what the first check did).
constexpr double CHECKS_KEPT_BACK = 2.0;
// The most of the time left that the chains and the walk leave the checks however slow the
// machine is.
constexpr double CHECK_TIME_SHARE = 0.5;

}  // namespace

double CheckReserve::time_before_check_s(double remaining_s) const {
  const double check_s = std::max({CHECK_TIME_S * school_size_scale(units),
                                   repair_began_with_s * CHECK_RUN_SHARE, longest_check_s});
  return std::max(remaining_s * (1.0 - CHECK_TIME_SHARE), remaining_s - CHECKS_KEPT_BACK * check_s);
}

}  // namespace zorvek
