#include "ui/shell/profile_choices.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

void add_profile(ProjectAggregate& project, const QString& id, const QString& name, int sort_order, bool active = true) {
  ScheduleProfile profile{.id = id, .name = name};
  profile.active = active;
  profile.sort_order = sort_order;
  project.schedule_profiles.insert_or_assign(id, profile);
}

QStringList ids_of(const std::vector<ProfileChoice>& choices) {
  QStringList ids;
  for (const ProfileChoice& choice : choices) ids << choice.id;
  return ids;
}

// Names that differ only by case or accent, and digit runs: a plain code-point or simply
// case-folded comparison puts "Ágazati" after "Zenei" and "10. évfolyam" before "9. évfolyam".
TEST(ProfileChoicesTest, SortOrderThenHungarianNameThenId) {
  ProjectAggregate project;
  add_profile(project, "p1", "Zenei", 0);
  add_profile(project, "p2", "Ágazati", 0);
  add_profile(project, "p3", "alap", 0);
  add_profile(project, "p4", "10. évfolyam", 0);
  add_profile(project, "p5", "9. évfolyam", 0);
  add_profile(project, "p7", "ALAP", 0);
  add_profile(project, "p6", "Esti", 1, false);
  add_profile(project, "p0", "Első", -1);

  const std::vector<ProfileChoice> choices = ordered_profile_choices(project);
  EXPECT_EQ(ids_of(choices), (QStringList{"p0", "p5", "p4", "p3", "p7", "p2", "p1", "p6"}));
  EXPECT_FALSE(choices.back().active) << "the header leaves inactive profiles out itself";
}

}  // namespace
}  // namespace zorvek
