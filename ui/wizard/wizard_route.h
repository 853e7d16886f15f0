#pragma once

#include <optional>
#include <vector>

namespace zorvek {

// The steps a new-project wizard walks, as step indexes 0 to 4 in the order shown. The
// caller may name a subset (the setup options a school chose); otherwise all five apply.
class WizardRoute {
 public:
  // Out-of-range and repeated indexes are dropped; none left means the first step alone.
  explicit WizardRoute(const std::optional<std::vector<int>>& active_steps);

  const std::vector<int>& steps() const { return steps_; }
  // Whether the caller named the steps, so that the route-specific titles and texts apply.
  bool given_by_caller() const { return given_by_caller_; }
  // The structure, days and profiles steps alone: the usual road after the start choices.
  bool is_main_road() const;
  bool contains(int index) const;
  // The position of a step on the route; the route's length for a step not on it.
  int position_of(int index) const;
  int size() const { return static_cast<int>(steps_.size()); }
  int at(int position) const { return steps_.at(static_cast<std::size_t>(position)); }

 private:
  std::vector<int> steps_;
  bool given_by_caller_;
};

}  // namespace zorvek
