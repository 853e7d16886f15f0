#pragma once

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

namespace zorvek {

// The class positions where a class day may keep a hole, by (profile, class, weekday), by
// (class, weekday) or by class; the first that names a class day decides.
struct StudentGapAllowance {
  std::map<std::tuple<QString, QString, int>, std::set<int>> by_profile_class_day{};
  std::map<std::pair<QString, int>, std::set<int>> by_class_day{};
  std::map<QString, std::set<int>> by_class{};

  bool operator==(const StudentGapAllowance&) const = default;
};

// How the global model is shaped: exact (every atom exactly once, no objective) or partial
// (at most once, the tiered objective), with the compactness limits of its callers.
struct GlobalModelSettings {
  bool allow_partial = true;
  bool require_first_period_start = false;
  std::optional<StudentGapAllowance> allowed_student_gap_positions{};
  std::optional<int> maximum_student_daily_load_spread{};
  bool include_non_core_student_compactness = false;
  // The partial model states its coverage's own bound (every atom placed) as a constraint,
  // so that the solver knows at once when an answer places everything.
  bool bound_coverage = false;
};

// The size of a built model, for the benchmarks.
struct GlobalModelStatistics {
  int atoms = 0;
  int candidate_variables = 0;
  int variables = 0;  // every variable of the model, the auxiliary ones included
  int constraints = 0;

  bool operator==(const GlobalModelStatistics&) const = default;
};

}  // namespace zorvek
