#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zorvek {

// The recommended latest lesson for grades 1 to 12, the default of every new profile.
inline constexpr std::array<int, 12> DEFAULT_LATEST_PERIODS_BY_GRADE = {5, 5, 5, 5, 7, 7,
                                                                        8, 8, 9, 9, 9, 9};

// A timetable profile (órarendi profil): the days, slots and principles a group of classes follows.
struct ScheduleProfile {
  QString id{};
  QString institution_id{};
  QString name{};
  QString short_name{};
  QString week_cycle_mode = QStringLiteral("single");  // "single" or "AB"
  std::optional<QString> first_week_type{};              // "A" or "B"; required for "AB"
  std::optional<QString> afternoon_start_period_id{};    // null: no afternoon boundary
  QString regular_zero_period_policy = QStringLiteral("avoid");  // "avoid", "allowed", "forbidden"
  std::vector<int> latest_periods_by_grade{DEFAULT_LATEST_PERIODS_BY_GRADE.begin(),
                                           DEFAULT_LATEST_PERIODS_BY_GRADE.end()};
  int latest_period_unknown = 9;
  QString student_gap_strength = QStringLiteral("strong");  // "off", "normal" or "strong"
  QString weekly_distribution_strength = QStringLiteral("normal");
  QString placement_preservation_strength = QStringLiteral("normal");
  QString notes{};
  bool active = true;
  int sort_order = 0;
  QString created_at{};
  QString updated_at{};

  bool operator==(const ScheduleProfile&) const = default;
};

// A dated part of the school year within one profile (tanítási időszak).
struct TeachingPeriod {
  QString id{};
  QString name{};
  QString schedule_profile_id{};
  QString short_name{};
  std::optional<QString> start_date{};  // ISO dates, both inclusive
  std::optional<QString> end_date{};
  int sort_order = 0;
  QString created_at{};
  QString updated_at{};

  bool operator==(const TeachingPeriod&) const = default;
};

// A teaching day of a profile.
struct TeachingDay {
  QString id{};
  QString schedule_profile_id{};
  int weekday_key = 0;  // 1 = Monday … 7 = Sunday
  QString name{};
  bool active = true;
  int sort_order = 0;

  bool operator==(const TeachingDay&) const = default;
};

// One time slot of a profile's day (idősor): a lesson, a break or lunch.
struct BellPeriod {
  QString id{};
  QString schedule_profile_id{};
  QString slot_type{};                  // "lesson", "break" or "lunch"
  std::optional<int> lesson_number{};   // 0 is the zero period; null for breaks and lunch
  std::optional<int> period_index{};
  std::optional<int> timetable_row{};   // the grid row on which the slot is shown
  QString label{};
  QString start_time{};  // "HH:MM"
  QString end_time{};
  int sort_order = 0;
  bool active = true;
  QString created_at{};
  QString updated_at{};

  bool operator==(const BellPeriod&) const = default;
};

}  // namespace zorvek
