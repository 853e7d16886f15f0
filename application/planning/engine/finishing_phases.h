#pragma once

#include "application/planning/engine/deferred_by_profile.h"
#include "application/planning/units/global_placement_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

namespace zorvek {

class IncrementalPlacementPlanner;
class PlanningWorkspace;
struct ConstructionState;

// (profile id, class id, weekday) → lesson positions at which a class may have an empty
// lesson inside its day, because a mandatory rule keeps it free.
using StudentGapPositions = std::map<std::tuple<QString, QString, int>, std::set<int>>;

// The class positions that mandatory class-targeted unavailability rules keep free.
StudentGapPositions mandatory_student_gap_positions(const ProjectAggregate& project);

// What the finishing phases ask of the global model, with the model's defaults.
struct GlobalPlacementRequest {
  QStringList lesson_ids{};  // the frontier: unplaced, unlocked, of a decided week
  std::function<bool()> is_cancelled{};
  std::function<void(int done, int total, const QString& stage)> progress{};
  int candidate_limit = 80;
  std::optional<std::map<QString, Placement>> preferred_placements{};
  double construction_time_limit_s = 12.0;
  bool allow_partial = true;
  QStringList required_lesson_ids{};
  int search_workers = 1;
  // Compactness settings, used by the global daily balance only.
  bool require_first_period_start = false;
  std::optional<StudentGapPositions> allowed_student_gap_positions{};
  std::optional<int> maximum_student_daily_load_spread{};
  bool include_non_core_student_compactness = false;
  bool first_complete_only = false;
  bool stop_at_best_coverage = false;  // see GlobalPlacementOptions
  bool hinted_exact_search = false;    // see GlobalPlacementOptions
  // Domains built ahead for these cards; used only when they match (see GlobalPlacementOptions).
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared_domains{};
};

// The global model as the finishing phases call it: on success the chosen placements stay
// applied on the workspace, on any other outcome the workspace is as it was.
using GlobalPlacementSolve = std::function<GlobalPlacementResult(PlanningWorkspace&, const GlobalPlacementRequest&)>;

// What the finishing phases of a construction run share with the run: its working lists,
// the cards still waiting per profile, the profile order and the cards it may plan.
struct FinishingRun {
  ConstructionState& state;
  DeferredByProfile& deferred_by_profile;
  const QStringList& profile_order;
  const QStringList& requested;       // distinct requested card ids, ascending
  const QStringList& schedulable_ids;  // the cards that passed the pre-pass, ascending
  bool pre_pass_deferred = false;
};

// The global model's first attempt at the whole frontier, made before the linked-unit phases
// (deep strategies only). It places what it chooses on the planner's workspace and records
// it in the run's assignments and completed set; cards it leaves go through construction.
using GlobalAttemptStep = std::function<void(IncrementalPlacementPlanner& planner, FinishingRun& run)>;

// The candidate budget of the partial rescue, shared by the profiles that hold assignments.
int partial_rescue_budget(const QString& strategy_identifier);
// Each profile's share of the budget: never less than 8.
int partial_rescue_limit(const QString& strategy_identifier, int affected_profiles);
// The most cards of one neighbourhood of the coverage repair: 100 under quick, else 240.
int coverage_neighbourhood_limit(const QString& strategy_identifier);

}  // namespace zorvek
