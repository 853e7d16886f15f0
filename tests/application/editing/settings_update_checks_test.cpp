// The combined settings update refuses bell times out of order and a week that would hide a
// placement, and changes nothing when it refuses.
#include "application/editing/schedule_profile_service.h"
#include "tests/application/editing/editing_test_support.h"

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::LiveProject;

// Only the two counts and the bell times vary between calls. An empty list leaves bell_schedule
// unassigned, so a test can change the week's size without touching bell times.
ProjectSettingsUpdate settings(int days, int lessons, std::vector<std::pair<QString, QString>> bells = {}) {
  ProjectSettingsUpdate update{.institution_name = "Példa Gimnázium", .display_name = "Órarend",
                               .school_year = "2025/2026", .teaching_days = days, .periods_per_day = lessons};
  if (!bells.empty()) update.bell_schedule = std::move(bells);
  return update;
}

TEST(SettingsUpdateChecks, BellTimesMustBeRealClockTimesInOrder) {
  const struct {
    const char* name;
    std::vector<std::pair<QString, QString>> bells;
    const char* message;
  } cases[] = {
      {"no such hour", {{"25:99", "08:45"}}, "Az idősávoknál valós, ÓÓ:PP formátumú időpont szükséges."},
      {"a lesson that ends before it starts", {{"08:45", "08:00"}}, "Az idősáv kezdete előzze meg a végét."},
      {"a lesson of no length", {{"08:00", "08:00"}}, "Az idősáv kezdete előzze meg a végét."},
      {"a lesson that starts before the previous ends",
       {{"08:00", "08:45"}, {"08:40", "09:25"}},
       "Az órarendi idősávok nem fedhetik át egymást."},
  };
  // Each case gets its own project and services, so a case that wrongly went through could not
  // alter the starting point of the next one.
  for (const auto& sample : cases) {
    LiveProject live;
    MasterDataService master_data{live.owner};
    ScheduleProfileService service{master_data};
    live.expect_refused([&] { service.update_settings(settings(5, 6, sample.bells)); }, sample.message);
  }
  LiveProject live;
  MasterDataService master_data{live.owner};
  ScheduleProfileService service{master_data};
  // The accepted case uses the same counts, with the second lesson starting after the first has
  // ended: 08:55 follows 08:40. Two pairs are enough although six lessons are asked for, and the
  // first pair lands on l1.
  service.update_settings(settings(5, 6, {{"07:55", "08:40"}, {"08:55", "09:40"}}));
  EXPECT_EQ(live.service.project().bell_periods.find("l1")->start_time, "07:55");
}

TEST(SettingsUpdateChecks, APlacementOnASwitchedOffDayAboveTheCountIsRefused) {
  LiveProject live;
  MasterDataService master_data{live.owner};
  ScheduleProfileService service{master_data};
  ProjectAggregate& project = live.owner.live_project();
  // Wednesday holds card c4; switched off, it would still carry the lesson out of the week.
  project.teaching_days.mutable_at("d3").active = false;
  // With d3, d4 and d5 already inactive, cutting the count to two switches off no further day. A
  // check that looked only at days this update turns off would find nothing to protect, so the
  // refusal must come from the placement on d3 itself.
  project.teaching_days.mutable_at("d4").active = false;
  project.teaching_days.mutable_at("d5").active = false;
  live.expect_refused([&] { service.update_settings(settings(2, 6)); },
                      "A tanítási napok csökkentése elhelyezett órákat érintene. Ebben a fejlesztési körben előbb "
                      "helyezd vissza ezeket az Órakártyák panelre.");
}

}  // namespace
}  // namespace zorvek
