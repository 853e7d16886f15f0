#pragma once

#include "application/planning/exact/global_model_settings.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/units/global_placement_records.h"
#include "application/planning/workspace/planning_workspace.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace zorvek {

inline constexpr int GLOBAL_FRONTIER_MIN_SIZE = 32;
inline constexpr double GLOBAL_CONSTRUCTION_WALL_LIMIT_SECONDS = 12.0;

using GlobalPlacementProgress = std::function<void(int done, int total, const QString& stage)>;

// Everything a global solve is given besides the workspace, the frontier and the cancellation
// test. The defaults are those of a construction attempt.
struct GlobalPlacementOptions {
  GlobalPlacementProgress progress{};
  int candidate_limit = GLOBAL_DEFAULT_CANDIDATE_LIMIT;  // raised to at least GLOBAL_MINIMUM_CANDIDATE_LIMIT
  // Card id → its earlier placement: orders the candidates, sets the hints and switches on
  // the dependency and required-card constraints. Empty: none.
  std::map<QString, Placement> preferred_placements{};
  double construction_time_limit_s = GLOBAL_CONSTRUCTION_WALL_LIMIT_SECONDS;
  bool allow_partial = true;  // false: the exact model, which places every atom or nothing
  QStringList required_lesson_ids{};
  int search_workers = 1;
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared_domains{};
  bool require_first_period_start = false;
  std::optional<StudentGapAllowance> allowed_student_gap_positions{};
  std::optional<int> maximum_student_daily_load_spread{};
  bool include_non_core_student_compactness = false;
  bool first_complete_only = false;
  // The partial model's search ends once no answer placing more cards can be found than its
  // best one places: the compactness tiers are then left as that answer has them. For callers
  // whose later phases improve the compactness anyway.
  bool stop_at_best_coverage = false;
  // The exact model's search is the solver's own, led by the hints, instead of the fixed
  // search in domain order: for a model whose hints already place most of its cards.
  bool hinted_exact_search = false;
  // The run's hard limit: asked beside the cancellation, it stops the search too, and the
  // solver's best answer until then is used as a time limit's would be.
  std::function<bool()> hard_stop{};
  // Asked once the model is built, before the solver starts, and it may wait: false ends the
  // solve without an answer. A racer builds its model beside the search it races and starts
  // searching only when its turn comes (exact_race.h).
  std::function<bool()> before_search{};
  // A bound on the solver's work besides the time limit: a one-worker solve so bounded is
  // reproducible whatever the machine's load (tests, comparisons). None: the clock alone.
  std::optional<double> deterministic_time_limit{};
  // Seconds between the watcher's polls and between its progress reports.
  double watcher_poll_s = 0.05;
  double progress_interval_s = 3.0;
  GlobalModelStatistics* statistics = nullptr;  // filled when given and a model was built
};

// Places a frontier of at least GLOBAL_FRONTIER_MIN_SIZE unplaced, unlocked, decided-week
// cards at once with the CP-SAT model over their candidate domains, applies the chosen
// candidates through the workspace's timetable service and checks them. A success leaves
// them applied; every other outcome with used set puts the entry placements back. Errors of
// a placement preview or a move propagate.
GlobalPlacementResult solve_global_placement(PlanningWorkspace& session, const QStringList& lesson_ids,
                                             const std::function<bool()>& is_cancelled,
                                             const GlobalPlacementOptions& options = {});

// The watcher's report of a search running for the given whole seconds.
QString global_search_progress_text(int elapsed_seconds);

}  // namespace zorvek
