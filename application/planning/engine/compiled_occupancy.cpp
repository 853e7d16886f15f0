/*
 * Tracks which placed unit holds which clock segments and which subject days. Masks answer quickly
 * whether a start is taken, and the owner tables tell by whom. Only place() and remove() change
 * the state, and they update the masks, owners, subject days and starts together. A unit that is
 * already placed has to be removed before it is placed elsewhere, or its old segments stay taken.
 */
#include "application/planning/engine/compiled_occupancy.h"

#include <algorithm>

namespace zorvek {

// Every unit begins unplaced, whatever its placed_start says; the caller places those it wants.
// The problem is held by reference and must outlive this object.
CompiledOccupancy::CompiledOccupancy(const CompiledPlanningProblem& problem)
    : problem_(problem),
      dynamic_(problem.fixed.size()),
      owners_(problem.fixed.size(), std::vector<int>(SlotMask::BITS, -1)),
      starts_(problem.units.size(), -1),
      spread_owners_(problem.fixed_spread.size()) {}

bool CompiledOccupancy::blocked(int unit, int start) const {
  if (once_a_day(unit) && fixed_same_day(unit, start)) return true;
  const std::vector<int>& own = resources(unit);
  for (std::size_t k = 0; k < own.size(); ++k) {
    if (problem_.fixed[static_cast<std::size_t>(own[k])].intersects(mask(unit, start, k))) return true;
  }
  return false;
}

bool CompiledOccupancy::free(int unit, int start) const {
  if (blocked(unit, start)) return false;
  // Fixed lessons of the day were ruled out by blocked(), so a positive count here comes from
  // placed units.
  if (once_a_day(unit) && same_day(unit, start) > 0) return false;
  const std::vector<int>& own = resources(unit);
  for (std::size_t k = 0; k < own.size(); ++k) {
    if (dynamic_[static_cast<std::size_t>(own[k])].intersects(mask(unit, start, k))) return false;
  }
  return true;
}

std::vector<int> CompiledOccupancy::clashes(int unit, int start) const {
  std::vector<int> found;
  clashes(unit, start, found);
  return found;
}

void CompiledOccupancy::clashes(int unit, int start, std::vector<int>& found) const {
  found.clear();
  if (once_a_day(unit)) {
    const int day = day_of(unit, start);
    for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
      for (const int other : spread_owners_[spread_slot(key, day)]) {
        if (other != unit && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
      }
    }
  }
  const std::vector<int>& own = resources(unit);
  for (std::size_t k = 0; k < own.size(); ++k) {
    const auto resource = static_cast<std::size_t>(own[k]);
    const std::vector<int>& owner = owners_[resource];
    dynamic_[resource].for_each_common_bit(mask(unit, start, k), [&](int bit) {
      const int other = owner[static_cast<std::size_t>(bit)];
      // One unit can share many segments and several resources with the start, yet it is listed
      // once, in the order first met.
      if (other >= 0 && std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    });
  }
}

// Sums over the unit's keys: one fixed lesson and two placed units under a single key give 3. A
// lesson found under two of the keys counts twice, and the unit itself counts if it is placed on
// that day.
int CompiledOccupancy::same_day(int unit, int start) const {
  const int day = day_of(unit, start);
  int count = 0;
  for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
    count += problem_.fixed_spread[spread_slot(key, day)] + static_cast<int>(spread_owners_[spread_slot(key, day)].size());
  }
  return count;
}

bool CompiledOccupancy::fixed_same_day(int unit, int start) const {
  const int day = day_of(unit, start);
  for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
    if (problem_.fixed_spread[spread_slot(key, day)] > 0) return true;
  }
  return false;
}

void CompiledOccupancy::count_spread(int unit, int start, bool placed) {
  const int day = day_of(unit, start);
  for (const int key : problem_.units[static_cast<std::size_t>(unit)].spread_keys) {
    // The slots run day by day within each key: with 5 days, key 2 on day 3 is slot 2 * 5 + 3 =
    // 13.
    std::vector<int>& owners = spread_owners_[spread_slot(key, day)];
    if (placed) {
      owners.push_back(unit);
    } else {
      std::erase(owners, unit);
    }
  }
}

// Makes no check of its own. On an overlap the newer unit takes over the shared owner entries.
void CompiledOccupancy::place(int unit, int start) {
  starts_[static_cast<std::size_t>(unit)] = start;
  count_spread(unit, start, true);
  const std::vector<int>& own = resources(unit);
  for (std::size_t k = 0; k < own.size(); ++k) {
    const SlotMask& taken = mask(unit, start, k);
    std::vector<int>& owner = owners_[static_cast<std::size_t>(own[k])];
    // A mask paired with itself visits each of its set bits.
    taken.for_each_common_bit(taken, [&](int bit) { owner[static_cast<std::size_t>(bit)] = unit; });
    dynamic_[static_cast<std::size_t>(own[k])] |= taken;
  }
  ++placed_;
}

// The unit must be placed, because its recorded start selects the masks to clear; that is why the
// start is reset last. Bits are cleared without asking who owns them, so if two units overlapped,
// the one that stays would lose the shared segments.
void CompiledOccupancy::remove(int unit) {
  const int start = starts_[static_cast<std::size_t>(unit)];
  count_spread(unit, start, false);
  const std::vector<int>& own = resources(unit);
  for (std::size_t k = 0; k < own.size(); ++k) {
    const SlotMask& left = mask(unit, start, k);
    std::vector<int>& owner = owners_[static_cast<std::size_t>(own[k])];
    left.for_each_common_bit(left, [&](int bit) { owner[static_cast<std::size_t>(bit)] = -1; });
    dynamic_[static_cast<std::size_t>(own[k])].remove(left);
  }
  starts_[static_cast<std::size_t>(unit)] = -1;
  --placed_;
}

}  // namespace zorvek
