#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace zorvek {

// The bits set. The searches count bits in their innermost loops, and the baseline x86-64
// that the program is built for has no instruction for it: std::popcount there is a call into
// the compiler's runtime, this is a dozen inline instructions.
inline int bit_count(std::uint32_t bits) {
  bits = bits - ((bits >> 1) & 0x55555555U);
  bits = (bits & 0x33333333U) + ((bits >> 2) & 0x33333333U);
  return static_cast<int>((((bits + (bits >> 4)) & 0x0F0F0F0FU) * 0x01010101U) >> 24);
}

// The empty lessons between a day's first and last taken lesson, one bit per lesson order.
inline int gaps_of(std::uint32_t orders) {
  if (orders == 0) return 0;
  const int lowest = std::countr_zero(orders);
  const int highest = 31 - std::countl_zero(orders);
  return highest - lowest + 1 - bit_count(orders);
}

// The longest stretch of taken lessons without a break.
inline int longest_run_of(std::uint32_t orders) {
  int longest = 0;
  while (orders != 0) {
    orders >>= std::countr_zero(orders);
    const int run = std::countr_one(orders);
    longest = std::max(longest, run);
    orders = run >= 32 ? 0 : orders >> run;
  }
  return longest;
}

// How many lessons of a day's bucket stand at each order, as the searches on the compiled
// problem add and take away units: a lesson order stays taken while any lesson holds it.
struct OrderCounts {
  std::array<std::uint8_t, 32> counts{};  // lessons per order
  std::uint32_t orders = 0;               // the orders with a lesson
  int lessons = 0;

  void add(std::uint32_t contributed, int sign) {
    for (std::uint32_t bits = contributed; bits != 0; bits &= bits - 1) {
      const int order = std::countr_zero(bits);
      std::uint8_t& count = counts[static_cast<std::size_t>(order)];
      count = static_cast<std::uint8_t>(count + sign);
      if (count == 0) {
        orders &= ~(std::uint32_t{1} << order);
      } else {
        orders |= std::uint32_t{1} << order;
      }
    }
    lessons += sign * bit_count(contributed);
  }
};

}  // namespace zorvek
