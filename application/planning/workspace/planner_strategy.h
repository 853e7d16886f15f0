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

// How thoroughly a run searches: the four depths of automatic planning, lightest first. A
// run's budget is read as a depth in one place (planning_depth), and everything that depends
// on how thoroughly the run searches follows from the depth.
enum class PlanningDepth { Quick, Normal, Thorough, VeryThorough };

// A hard limit of at least this many seconds makes a run very thorough.
inline constexpr double VERY_THOROUGH_MIN_HARD_LIMIT_S = 600.0;

// The depth of a budget: a hard limit of ten minutes or more, or a key that says "very" or
// "nagyon", is very thorough; then thorough ("deep", "thorough", "alapos", "mély"), quick
// ("quick", "gyors") and normal ("normal", "normál"). The key is the first non-empty of
// strategy, identifier and name, case- and accent-folded; a budget without any key is
// normal, and a key that names no depth is none, so that a misspelt depth is refused where
// it is read instead of silently running at normal.
std::optional<PlanningDepth> planning_depth(const PlannerBudgetHints& budget);

// The search limits of the construction planner and of the move and swap optimiser: every way
// in which one depth searches differently from another inside a search is a field here, set in
// one place, the presets below. Which phases a depth runs, their shares of the time and their
// time slices are its pipeline's (engine/depth_pipelines.h). Elapsed-time limits are not part
// of it: they stay with the budget and reach the planner as its stop callback.
struct PlannerStrategy {
  // A name for logs and benchmark rows; the engine never branches on it.
  QString identifier{};
  // The depth whose pipeline runs this strategy's phases.
  PlanningDepth depth = PlanningDepth::Normal;
  int valid_candidate_limit = 0;
  int target_evaluation_limit = 0;
  int single_repair_limit = 0;  // 0 or less switches the repair of deferred cards off
  int two_step_repair_limit = 0;
  int quality_passes = 0;
  int solver_workers = 0;
  double global_repair_time_limit_s = 0.0;

  // Construction.
  // The depth whose preset drives the construction searches (construction_strategy).
  PlanningDepth construction_depth = PlanningDepth::Quick;
  // The branches and the remembered dead ends of the frontier search of linked units, when this
  // strategy drives the construction.
  int frontier_branch_width = 0;
  int frontier_nogood_limit = 0;

  // Repair of what the construction left out.
  // Whether the deferred cards that a quick repair pass leaves get a second, normal pass.
  bool normal_deferred_repair = false;
  // Whether the deferred cards get a last pass at this strategy's own limits.
  bool deep_deferred_repair = false;
  // Whether the exact global construction runs on the frontier.
  bool global_construction = false;
  // Whether the coverage repair first solves the whole timetable at once.
  bool whole_timetable_coverage = false;
  // The cards of one coverage neighbourhood: many small solves place more under a short run,
  // larger ones find the deeper rearrangements with more time.
  int coverage_neighbourhood_cards = 0;
  // The most candidates that the quality rescue of an incomplete plan spreads over its profiles.
  int partial_rescue_budget = 0;

  // Quality.
  // Whether the compaction after the source lessons searches with the wider limits.
  bool wide_after_source_compaction = false;
  // Whether that compaction also tries the largest atoms first.
  bool after_source_size_order = false;
  // The class-days moved forward, and the class-gap swaps tried and accepted, per profile.
  int class_day_shift_limit = 0;
  int class_swap_tries = 0;
  int class_swap_accepts = 0;
  // Whether the profile neighbourhoods search with the wider limits.
  bool wide_profile_neighbourhoods = false;
  // The tries and accepted moves of the targeted balance of the classes' daily lesson counts.
  int daily_balance_tries = 0;
  int daily_balance_accepts = 0;
  // The trials of one pass of the teachers' gap swaps.
  int teacher_gap_tries = 0;
  // The relocation stages of a quality pass: whether the passes after the first search at the
  // deep preset's limits, how many stages the rescue of an incomplete plan takes, and whether a
  // stage that changes nothing ends the stages — read on the run's strategy and on the stage's.
  bool deep_relocation_stages = false;
  int partial_rescue_relocation_stages = 0;
  bool relocations_end_unchanged = false;
  bool relocation_stage_ends_unchanged = false;
  // The move stages of the optimiser: 1 quick, 2 adds a normal stage and the normal swaps,
  // 4 adds two deep stages and the deep swaps.
  int move_stages = 0;

  // Side by side.
  // How many searches of a stage run at once, each on its own copy of the workspace with its own
  // seed, while the plan is not complete: the first to complete goes on alone. The cores the
  // process may use, and the school's size, bound the number actually run.
  int parallel_searches = 1;

  bool operator==(const PlannerStrategy&) const = default;

  static PlannerStrategy quick();
  static PlannerStrategy normal();
  static PlannerStrategy deep();
  // The deep preset with wider limits.
  static PlannerStrategy very_deep();

  // The preset of a depth: quick, normal, deep for thorough and very deep for very thorough.
  static PlannerStrategy for_depth(PlanningDepth depth);
  // The preset of a budget's depth, or none when the budget names no depth.
  static std::optional<PlannerStrategy> from_budget(const PlannerBudgetHints& budget);

  // The lighter strategy that the construction searches use: the preset of construction_depth
  // (normal under a deep strategy, quick under any other). The repair, quality and global
  // phases keep this one.
  PlannerStrategy construction_strategy() const;
};

// A set of more than this many cards is a large frontier for the global placement model.
inline constexpr int LARGE_GLOBAL_FRONTIER_LIMIT = 240;

}  // namespace zorvek
