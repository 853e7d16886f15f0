/*
 * Pairs each profile with the sort key of its name, sorts the pairs and then moves the bare
 * choices out.
 */
#include "ui/shell/profile_choices.h"

#include "sorting/hungarian_natural_key.h"

#include <algorithm>
#include <tuple>

namespace zorvek {

std::vector<ProfileChoice> ordered_profile_choices(const ProjectAggregate& project) {
  struct Keyed {
    HungarianSortKey name_key;
    ProfileChoice choice;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, profile] : project.schedule_profiles) {
    // The key is computed once per profile here, not again in every comparison.
    keyed.push_back({hungarian_natural_key(profile.name),
                     {.id = profile.id, .name = profile.name, .active = profile.active, .sort_order = profile.sort_order}});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // The id settles equal orders and names, which std::sort, not being stable, could otherwise
    // leave in varying order.
    return std::tie(a.choice.sort_order, a.name_key, a.choice.id) <
           std::tie(b.choice.sort_order, b.name_key, b.choice.id);
  });
  std::vector<ProfileChoice> choices;
  choices.reserve(keyed.size());
  for (Keyed& entry : keyed) choices.push_back(std::move(entry.choice));
  return choices;
}

}  // namespace zorvek
