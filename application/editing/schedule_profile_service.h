#pragma once

#include "application/editing/combined_settings_update.h"
#include "application/editing/master_data_service.h"
#include "application/editing/schedule_profile_rows.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace zorvek {

// The timetable principles of a profile, with the defaults of a new one.
struct ProfilePrinciples {
  QString regular_zero_period_policy = QStringLiteral("avoid");
  std::vector<int> latest_periods_by_grade{DEFAULT_LATEST_PERIODS_BY_GRADE.begin(), DEFAULT_LATEST_PERIODS_BY_GRADE.end()};
  int latest_period_unknown = 9;
  QString student_gap_strength = QStringLiteral("strong");
  QString weekly_distribution_strength = QStringLiteral("normal");
  QString placement_preservation_strength = QStringLiteral("normal");
};

struct ScheduleProfileValues {
  QString name{};
  QString short_name{};
  QString week_cycle_mode = QStringLiteral("single");
  std::optional<QString> first_week_type{};
  std::vector<ProfileDayRow> day_rows{};
  std::vector<ProfileSlotRow> slot_rows{};
  QString notes{};
  bool active = true;
  ProfilePrinciples principles{};
};

// An edit of a profile: the rows replace the profile's days and slots (rows naming the
// profile's own records keep their ids); an absent flag, threshold or principle keeps the
// current one, while a threshold given as no value clears it.
struct ScheduleProfileEdit {
  QString name{};
  QString short_name{};
  QString week_cycle_mode = QStringLiteral("single");
  std::optional<QString> first_week_type{};
  std::vector<ProfileDayRow> day_rows{};
  std::vector<ProfileSlotRow> slot_rows{};
  QString notes{};
  std::optional<bool> active{};
  std::optional<std::optional<QString>> afternoon_start_period_id{};
  std::optional<QString> regular_zero_period_policy{};
  std::optional<std::vector<int>> latest_periods_by_grade{};
  std::optional<int> latest_period_unknown{};
  std::optional<QString> student_gap_strength{};
  std::optional<QString> weekly_distribution_strength{};
  std::optional<QString> placement_preservation_strength{};
};

// The schedule-profile family of the master data frame: profiles with their teaching days and time
// slots, and the combined settings update. Every write checks the open project first, makes
// its change on a copy, validates the whole copy and only then swaps it in and publishes it,
// so a refused write leaves the project, its revision and its dirty flag as they were. The
// profile edits always publish, also when nothing changed. The combined settings update is
// worked out in combined_settings_update.h.
class ScheduleProfileService {
 public:
  explicit ScheduleProfileService(MasterDataService& master_data) : master_data_(master_data) {}

  // By sort order, then case-folded name.
  std::vector<ScheduleProfile> schedule_profiles(bool include_inactive = true) const;
  // Education branches, active or not, that follow the profile.
  int profile_branch_count(const QString& profile_id) const;
  // Whether a branch follows the profile or it is the project's selected profile: such a
  // profile is deactivated, never deleted.
  bool is_schedule_profile_referenced(const QString& profile_id) const;
  // Every day of the profile by sort order, then weekday.
  std::vector<TeachingDay> profile_days(const QString& profile_id) const;
  // Every slot of the profile by start time, then sort order.
  std::vector<BellPeriod> profile_slots(const QString& profile_id) const;

  // A new profile with its rows and a first teaching period covering the school year.
  ScheduleProfile add_schedule_profile(const ScheduleProfileValues& values);
  void edit_schedule_profile(const QString& profile_id, const ScheduleProfileEdit& edit);
  // Rewrites the profile with its own rows in listing order and the new flag.
  void set_schedule_profile_active(const QString& profile_id, bool active);
  void delete_schedule_profile(const QString& profile_id);

  // Names, school year, day and lesson counts, A/B weeks and bell times of the selected
  // profile in one published change. Days with a weekday above the count are switched off
  // and days 1 to the count switched on (or added); lessons beyond the count are deleted and
  // missing ones added with the default bell times.
  void update_settings(const ProjectSettingsUpdate& settings);

 private:
  const ProjectAggregate& project() const { return master_data_.projects().project(); }
  void require_unique_active_name(const QString& name, const std::optional<QString>& exclude_id) const;

  MasterDataService& master_data_;
};

}  // namespace zorvek
