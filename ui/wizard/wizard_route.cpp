/*
 * Cleans the caller's optional step list once, at construction, and answers the later queries by
 * searching the resulting short list.
 */
#include "ui/wizard/wizard_route.h"

#include <algorithm>

namespace zorvek {

namespace {

std::vector<int> route_from(const std::optional<std::vector<int>>& active_steps) {
  // An empty list gives the full route like an absent one, though given_by_caller() is then still
  // true.
  if (!active_steps || active_steps->empty()) return {0, 1, 2, 3, 4};
  std::vector<int> route;
  for (int index : *active_steps) {
    // The first occurrence keeps its place: {3, 7, 1, 3} becomes {3, 1}.
    if (index < 0 || index > 4 || std::find(route.begin(), route.end(), index) != route.end()) continue;
    route.push_back(index);
  }
  if (route.empty()) route.push_back(0);
  return route;
}

}  // namespace

WizardRoute::WizardRoute(const std::optional<std::vector<int>>& active_steps)
    : steps_(route_from(active_steps)), given_by_caller_(active_steps.has_value()) {}

// Order counts too: {2, 1, 3} is not the main road.
bool WizardRoute::is_main_road() const { return steps_ == std::vector<int>{1, 2, 3}; }

bool WizardRoute::contains(int index) const { return std::find(steps_.begin(), steps_.end(), index) != steps_.end(); }

int WizardRoute::position_of(int index) const {
  return static_cast<int>(std::find(steps_.begin(), steps_.end(), index) - steps_.begin());
}

}  // namespace zorvek
