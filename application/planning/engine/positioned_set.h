#pragma once

#include <cstddef>
#include <vector>

namespace zorvek {

// A set of the numbers 0 … n-1 kept as a dense list, so that a random member is one draw
// away: a number joins at the end and leaves by the last member taking its place. The list's
// order follows from the calls alone, so that a seeded search draws the same members again.
class PositionedSet {
 public:
  explicit PositionedSet(std::size_t size = 0) : position_(size, -1) {}

  void resize(std::size_t size) { position_.assign(size, -1); members_.clear(); }

  const std::vector<int>& members() const noexcept { return members_; }
  bool empty() const noexcept { return members_.empty(); }
  std::size_t size() const noexcept { return members_.size(); }
  int operator[](std::size_t index) const { return members_[index]; }
  bool contains(int value) const { return position_[static_cast<std::size_t>(value)] >= 0; }

  // Puts the number in or takes it out, as wanted; nothing when it already is so.
  void set(int value, bool wanted) {
    int& at = position_[static_cast<std::size_t>(value)];
    if (wanted == (at >= 0)) return;
    if (wanted) {
      at = static_cast<int>(members_.size());
      members_.push_back(value);
      return;
    }
    const int last = members_.back();
    members_[static_cast<std::size_t>(at)] = last;
    position_[static_cast<std::size_t>(last)] = at;
    members_.pop_back();
    at = -1;
  }

  // Whether every number marked as a member stands where its mark says, and only once.
  bool consistent() const {
    std::size_t marked = 0;
    for (std::size_t value = 0; value < position_.size(); ++value) {
      const int at = position_[value];
      if (at < 0) continue;
      ++marked;
      if (static_cast<std::size_t>(at) >= members_.size() || members_[static_cast<std::size_t>(at)] != static_cast<int>(value)) {
        return false;
      }
    }
    return marked == members_.size();
  }

 private:
  std::vector<int> members_{};
  std::vector<int> position_;  // per number: its place in members_, or -1
};

}  // namespace zorvek
