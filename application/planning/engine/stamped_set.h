#pragma once

#include <cstddef>
#include <vector>

namespace zorvek {

// The numbers 0 … n-1 touched in one round, each once, in the order first touched. A new
// round forgets the last one by a stamp instead of clearing a flag per number.
class StampedSet {
 public:
  explicit StampedSet(std::size_t size = 0) : stamps_(size, 0) {}

  void begin_round() {
    ++stamp_;
    members_.clear();
  }
  // False when the number was already touched in this round.
  bool add(int value) {
    int& stamp = stamps_[static_cast<std::size_t>(value)];
    if (stamp == stamp_) return false;
    stamp = stamp_;
    members_.push_back(value);
    return true;
  }
  const std::vector<int>& members() const noexcept { return members_; }

 private:
  std::vector<int> members_{};
  std::vector<int> stamps_;
  int stamp_ = 0;
};

}  // namespace zorvek
