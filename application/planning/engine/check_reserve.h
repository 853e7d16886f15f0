#pragma once

#include <cstddef>

namespace zorvek {

// What the ejection chains and the walk after them leave, on the caller's clock, for the
// closing of the students' days and the authoritative check after them, and for one round of
// chains, walk and check after that check: at its deadline the check takes cards back with
// no round to follow. No load factor comes in: the reserve is at least an idle machine's check
// for the problem's size, at least a share of the time the repair starts with (a slower
// machine leaves the chains and the walk less of that share's rest anyway), and at least the
// longest check of this run as the caller's clock measured it.
struct CheckReserve {
  std::size_t units = 0;
  // The time left when the repair started, and the longest closing and check of this run so
  // far (0: none yet), both by the caller's clock.
  double repair_began_with_s = 0.0;
  double longest_check_s = 0.0;

  // The seconds of `remaining_s` that the chains and the walk may spend before the reserve.
  double time_before_check_s(double remaining_s) const;
};

}  // namespace zorvek
