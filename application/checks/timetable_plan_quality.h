#pragma once

#include "domain/rule_records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>
#include <utility>
#include <vector>

namespace zorvek {

// The priority order in which plans are compared, smaller being better: the ten measures in
// their order of importance, then the caller's count of unnecessary changes, then a stable
// tie-break text per placement.
struct PlanQualityKey {
  std::array<int, 10> measures{};
  std::vector<int> unnecessary_changes{};
  QStringList stable_tie_break{};

  bool operator==(const PlanQualityKey&) const = default;
  friend bool operator<(const PlanQualityKey& left, const PlanQualityKey& right);
};

struct PlanQualityKeyOptions {
  int preview_mandatory_violations = 0;  // mandatory rule errors of a placement preview
  // One number or a sequence of them; callers that compare keys pass the same form.
  std::vector<int> unnecessary_changes{0};
  // Per placement in card id order: card, teaching day, bell period and teaching period ids
  // joined by ":" (the last part empty without a teaching period).
  QStringList stable_tie_break{};
};

// The one measure of how good a timetable is. A class day is (profile, weekday, week, class),
// a teacher day (profile, weekday, week, teacher); an every-week lesson takes part in the days
// of week A and of week B.
struct TimetablePlanQuality {
  int principle_mandatory_violations = 0;
  int unplaced_required_lessons = 0;
  int broken_compound_units = 0;
  int class_gaps = 0;
  int leading_empty_class_periods = 0;
  int overlong_class_days = 0;
  int same_subject_clustering = 0;
  int weekly_imbalance = 0;
  int teacher_gaps = 0;
  int severe_deviations = 0;
  int student_penalty = 0;
  int teacher_penalty = 0;
  int room_travel_penalty = 0;
  int recommended_penalty = 0;
  QStringList emergency_card_ids{};
  QStringList contradiction_card_ids{};
  std::vector<std::pair<QString, int>> student_target_penalties{};  // by class id
  std::vector<int> student_minimax_penalty{};                       // largest first
  int maximum_student_penalty = 0;
  std::vector<std::pair<QString, int>> teacher_target_penalties{};  // by teacher id
  int class_gap_period_count = 0;
  int class_gap_day_count = 0;
  int late_start_day_count = 0;
  int late_finish_day_count = 0;
  int teacher_gap_period_count = 0;
  int teacher_gap_day_count = 0;
  int room_change_count = 0;

  bool operator==(const TimetablePlanQuality&) const = default;

  // Weekly imbalance ranks before overlong days here, although it is listed after them; the
  // totals (student, teacher, severe, recommended) take no part.
  PlanQualityKey lexicographic_key(const PlanQualityKeyOptions& options = {}) const;
};

}  // namespace zorvek
