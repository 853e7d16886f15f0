#pragma once

#include <QString>

#include <optional>

namespace zorvek {

// What the planner reads of a run's search budget; every field may be missing.
struct PlannerBudgetHints {
  std::optional<QString> strategy{};
  std::optional<QString> identifier{};
  std::optional<QString> name{};
  std::optional<double> hard_time_limit_s{};
};

// The search limits of the construction planner and of the move and swap optimiser.
// Elapsed-time limits are not part of it: they stay with the budget and reach the planner
// as its stop callback. The identifier keys the per-strategy tables of the searches; the
// largest preset still says "deep", so those tables treat it as deep and only its limits
// set it apart.
struct PlannerStrategy {
  QString identifier{};
  int valid_candidate_limit = 0;
  int target_evaluation_limit = 0;
  int single_repair_limit = 0;  // 0 or less switches the repair of deferred cards off
  int two_step_repair_limit = 0;
  int quality_passes = 0;
  int solver_workers = 0;
  double global_repair_time_limit_s = 0.0;

  bool operator==(const PlannerStrategy&) const = default;

  static PlannerStrategy quick();
  static PlannerStrategy normal();
  static PlannerStrategy deep();
  static PlannerStrategy very_deep();

  // The preset for a budget: a hard limit of ten minutes or more, or a key that says "very"
  // or "nagyon", is very deep; then deep ("deep", "thorough", "alapos", "mély"), quick
  // ("quick", "gyors"), and normal for everything else. The key is the first non-empty of
  // strategy, identifier and name, case-folded.
  static PlannerStrategy from_budget(const PlannerBudgetHints& budget);

  // The lighter strategy that the construction searches use: normal under a deep strategy,
  // quick under any other. The repair, quality and global phases keep this one.
  PlannerStrategy construction_strategy() const;
};

// A set of more than this many cards is a large frontier for the global placement model.
inline constexpr int LARGE_GLOBAL_FRONTIER_LIMIT = 240;

}  // namespace zorvek
