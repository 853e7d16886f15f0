#pragma once

#include "application/checks/placement_preview.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/compilation_inputs.h"
#include "application/planning/engine/compiled_problem_cache.h"
#include "application/planning/engine/finishing_steps.h"
#include "application/planning/engine/whole_plan_judgement.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planner_progress.h"
#include "application/planning/workspace/planner_strategy.h"
#include "application/planning/workspace/planning_records.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/planning/workspace/profile_load_index.h"
#include "domain/ordered_map.h"
#include "domain/records/placement.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace zorvek {

// What a construction run is given besides its workspace and strategy. The callbacks are the
// caller's and are called synchronously on the planner's thread; a caller that sets its
// cancel or deadline flag from another thread keeps it in an atomic.
struct PlannerOptions {
  std::function<bool()> should_stop{};   // deadline or cancellation
  std::function<bool()> is_cancelled{};  // the user cancelled
  // Seconds left before the run's deadline (none: no deadline runs), so that a phase can leave
  // the phases after it their share of the time.
  std::function<std::optional<double>()> remaining_time_s{};
  PlannerProgress progress{};
  // The plan on the workspace at each progress report of the planner's own phases: the
  // progress counts the cards a phase has dealt with (placed or left out), this shows what the
  // plan holds, so that a caller can tell a stage still placing cards or still improving its
  // plan from one that stalled.
  std::function<void(const OrderedMap<QString, Placement>& placements)> plan_at_report{};
  std::optional<int> max_explored_targets{};  // the state budget
  // Per card: the teaching period (none: the absent period) and the placement it had before
  // a regeneration, tried first.
  std::map<QString, std::optional<QString>> preferred_period_ids{};
  std::map<QString, Placement> preferred_placements{};
  bool improve_quality = true;
  std::function<void()> begin_quality_phase{};
  // A deeper stage goes on from this run's plan: once the repair of what is left stops placing
  // more, the run hands its plan over at once, without further rounds or the quality phases of
  // a partial plan, which the deeper stage would only start again from.
  bool deeper_stage_follows = false;
  // The global placement model; without it the phases that need it leave the plan alone.
  GlobalPlacementSolve global_solve = solve_global_placement_request;
  // The global model's first attempt (slot A of the finishing phases); none skips it.
  GlobalAttemptStep global_attempt = global_construction_attempt;
  // The global model's first attempt of a deep run: domains built ahead (used only when they
  // match), whether a frontier above the large-frontier limit may still go to the model, and
  // the time limit of such a large attempt.
  std::shared_ptr<const PreparedGlobalPlacementDomains> prepared_global_domains{};
  bool large_global_construction = false;
  double global_construction_time_limit_s = 120.0;
  // The first attempt asks the exact model for the first plan that places every card, within
  // the large attempt's time limit, whatever the frontier's size: a smaller frontier would get
  // the partial model, whose compactness terms and neighbourhood searches weigh several times
  // as much and look for the best plan rather than the first (the exact racer).
  bool first_complete_global_construction = false;
  // Asked by the first attempt once its model is built, before the solver starts; false: no
  // search (GlobalPlacementOptions::before_search).
  std::function<bool()> before_global_search{};
  // A bound on the solver's work in the first attempt on a frontier within the large-frontier
  // limit, which then runs with one worker and a generous clock limit: the attempt gives the
  // same answer whatever the machine's load (tests). None: the model's usual clock limit.
  std::optional<double> global_attempt_work_limit{};
  // A coverage repair over a frontier of more cards than this solves neighbourhoods of at
  // most this many cards around the deferred ones, each within the time limit (or the
  // strategy's repair limit, if shorter); a smaller frontier is solved whole. None: the
  // strategy's (coverage_neighbourhood_limit).
  std::optional<int> coverage_neighbourhood_limit{};
  double coverage_neighbourhood_time_limit_s = 2.0;
  // A checked plan of a shallower run, already on the workspace: the run takes it as its
  // construction and goes on to place what it left out, then to the quality phases.
  std::vector<PlannedAssignment> starting_assignments{};
  // Which of several searches run side by side this one is: it varies the seeds of the
  // randomised phases (mixed_seed), so that each search walks its own way. 0 draws as a lone
  // search does.
  std::uint64_t search_seed = 0;
  // How many heuristic searches run side by side, this one among them: a phase that runs
  // several placements of its own at once leaves the cores to the other searches.
  int side_by_side_searches = 1;
  // Whether each phase's record in the run's timeline gets the teachers' and the classes' gaps
  // of the plan it left: a whole-plan check after each phase, for the developers' tools.
  bool judge_phase_gaps = false;
};

// One thing that a finishing phase places as a whole: a linked unit or one unlinked card.
struct PlanningAtom {
  bool compound = false;
  QString identifier{};
  QStringList card_ids{};
  std::optional<LinkedPlanningUnit> unit{};
};

// The result of the single-card candidate search, compared element by element: rank, warning
// count, load key, target, period rank. The preview and the period ride along.
struct PlannerCandidate {
  std::vector<int> rank{};
  int warning_count = 0;
  LoadKey load_key{};
  GridCell target{};
  int period_rank = 0;
  PlacementPreview preview{};
  std::optional<QString> teaching_period_id{};

  bool ranks_before(const PlannerCandidate& other) const;
};

struct CandidateSearchOptions {
  std::optional<int> valid_candidate_limit{};    // none: the construction strategy's
  std::optional<int> target_evaluation_limit{};  // none: the construction strategy's
  std::set<std::pair<int, int>> excluded_targets{};  // (row, column)
  // (row, column, teaching period; empty text for the absent period)
  std::set<std::tuple<int, int, QString>> excluded_assignments{};
  bool prioritize_principles = false;
  bool track_explored = true;
};

// How the walks after the ejection chains have gone in a run, kept across its mending rounds
// and finishing phases.
struct WalkClock {
  // The walks so far: each takes the next seed, so that a round that starts where the last
  // one did still walks another way.
  std::uint64_t walks = 0;
  // The recursive placements so far, which take their seeds the same way.
  std::uint64_t placements = 0;
  // The time left by the caller's clock when the last walk after the chains ended; none: the
  // last repair ran no walk (or the run has no deadline).
  std::optional<double> ended_with_s{};
  // The longest that the closing and the authoritative check after a walk took in this run,
  // on the caller's clock: under load they slow down as everything does, and the chains and
  // the walk keep at least that back for them.
  double longest_check_s = 0.0;
};

// The working lists of one construction run that its phases share.
struct ConstructionState {
  std::vector<PlannedAssignment> assignments{};
  std::vector<PlanningDeferral> deferrals{};
  QSet<QString> completed{};
  int total = 0;
};

// Where a pipeline step gives the rest of the run to the steps after it: under a time share
// of less than the whole, by the time the caller's clock leaves (the pipeline clears it after
// the step) and, for the construction under a state share, by the explored targets (the
// construction clears both once the cards it had no time or budget for wait for the repair).
struct ConstructionHandover {
  std::optional<double> ends_with_s;
  std::optional<int> explored_limit;
};

// The construction planner of automatic planning. It changes a private planning workspace
// freely, one placement at a time through its timetable service, judges each target by the
// incremental placement preview with the workspace's cached facts (never a whole-project
// validation for one target), and ranks legal targets by the timetable principles and the
// profile load index. One object serves one run; the optimiser also builds short-lived ones
// for their candidate search. It is the run's shared state (the candidate search, the
// single-card moves and the whole plan's judgement); each phase of the run is a class of its
// own built over it, and the depth's pipeline (depth_pipelines.h, run by construction_run.h)
// calls them in their order:
// the construction (construction_phases.h, with the frontier search of frontier_search.h, the
// deferred-card repair of deferred_card_repair.h and the deferrals of
// group_policy_deferrals.h), the mending rounds (mending_rounds.h, with the ejection chains and
// their walk of ejection_repair.h and the coverage repair of global_coverage.h) and the
// finishing phases (finishing_phases.h: compaction_phase.h, daily_balance_phase.h,
// quality_phase.h). The whole plan's judgement is a part it owns (whole_plan_judgement.h).
class IncrementalPlacementPlanner final : public CompilationInputs {
 public:
  IncrementalPlacementPlanner(PlanningWorkspace& session, PlannerStrategy strategy, PlannerOptions options = {});
  IncrementalPlacementPlanner(const IncrementalPlacementPlanner&) = delete;
  IncrementalPlacementPlanner& operator=(const IncrementalPlacementPlanner&) = delete;

  const PlannerStrategy& strategy() const noexcept { return strategy_; }
  const PlannerStrategy& construction_strategy() const noexcept { return construction_strategy_; }
  const TimetablePrinciplesEvaluator& principles() const noexcept override { return principles_; }
  PlanningWorkspace& session() noexcept override { return session_; }
  // What the caller gave the run; the global model's first attempt reads it.
  const PlannerOptions& options() const noexcept { return options_; }
  CompiledProblemCache& compiled_problems() noexcept { return compiled_problems_; }
  // The finishing phases widen the coverage repair's reach for a round and give it back.
  PlannerOptions& options() noexcept { return options_; }
  // The walks after the ejection chains and the checks after them, timed across the run.
  WalkClock& walk_clock() noexcept { return walk_clock_; }
  // Where the construction gives the rest of the run to the repairs.
  ConstructionHandover& construction_handover() noexcept { return construction_handover_; }

  // Counters of the run.
  int explored_targets = 0;
  bool timed_out = false;
  bool state_exhausted = false;
  int backtracks = 0;
  int nogood_hits = 0;
  int propagated_values = 0;
  int backjumps = 0;
  std::map<std::pair<QString, QString>, int> conflict_edges{};  // (cause atom, pruned atom)
  int lns_neighborhoods = 0;
  int lns_states = 0;
  int lns_improvements = 0;

  // ---- Candidate generation ----

  // Cancellation first (no flag), then the spent state budget (outside a repair past it), then
  // the deadline.
  bool stop_requested();
  // The user cancelled, or another search of the race has won: nobody keeps this run's plan.
  bool cancelled() const;
  // The stop test without its side effects, safe to call from the global model's watcher
  // thread while the planner waits for the solve.
  bool stop_signalled() const;
  // Cached by card: the profile asked first decides.
  int subject_daily_cap(const QString& lesson_id, const QString& profile_id);
  std::optional<GridCell> preferred_target(const QString& lesson_id, const QString& profile_id);
  std::vector<GridCell> profile_cells(const QString& profile_id) const override;
  std::vector<GridCell> policy_cells(const QString& lesson_id, const std::vector<GridCell>& cells) override;
  std::vector<int> candidate_rank_key(const QString& lesson_id, GridCell target, const QString& profile_id,
                                      const CandidatePrincipleEvaluation& principle, const PlacementPreview& preview,
                                      const std::optional<LoadKey>& compactness = std::nullopt) const;
  // The best legal target of the card in the viewed profile, or none. The caller views the
  // card's profile with its default period and passes that profile's cells and a load index
  // of the current view.
  std::optional<PlannerCandidate> candidate(const QString& lesson_id, const std::vector<GridCell>& cells,
                                            const ProfileLoadIndex& loads, const CandidateSearchOptions& options = {});
  std::pair<QString, QString> assignment_presentation(const QString& lesson_id, const QString& profile_id,
                                                      GridCell target, const PlacementPreview& preview) const;
  // Views the profile with its default teaching period (the week stays).
  void activate_profile(const QString& profile_id) override;

  // ---- Single-card placement ----

  // The viewed profile's cards placed one by one in a fair interleaved order; returns the
  // cards left unplaced.
  QStringList place_large_singleton_cards(const QString& profile_id, const QStringList& lesson_ids,
                                          ConstructionState& state);
  // The streaming order of the pass: per student key the most pressed cards first, the keys
  // interleaved turn by turn with a rotating start.
  QStringList streaming_order(const QStringList& lesson_ids) const;
  bool move_assignment(const PlannedAssignment& assignment, GridCell target);
  bool remove_assignment(const PlannedAssignment& assignment);
  std::optional<PlannedAssignment> candidate_assignment(const QString& lesson_id, const QString& profile_id,
                                                        const std::vector<GridCell>& cells,
                                                        const PlannerStrategy& strategy);
  void restore_removed(const std::vector<PlannedAssignment>& assignments);
  PlannedAssignment assignment_for(const QString& lesson_id, const QString& profile_id, GridCell target,
                                   const PlacementPreview& preview) const;
  // The run's records of a linked unit placed by one of its layouts; the phases that place
  // units again record them the same way.
  std::vector<PlannedAssignment> compound_assignments(const LinkedPlanningUnit& unit,
                                                      const BatchCompoundOption& option) const;

  // ---- The whole plan's judgement (whole_plan_judgement.h) ----

  PlacementPreview evaluate_whole_plan() { return judgement_.evaluate_whole_plan(); }
  PlanQualityKey authoritative_quality_key(const PlacementPreview& preview) const {
    return judgement_.authoritative_quality_key(preview);
  }
  int after_source_wait_for_assignments(const std::vector<PlannedAssignment>& assignments) const {
    return judgement_.after_source_wait_for_assignments(assignments);
  }
  bool keep_if_better(KeptPlan& kept, const OrderedMap<QString, Placement>& rollback, TrialComparison comparison) {
    return judgement_.keep_if_better(kept, rollback, comparison);
  }
  // The global model's solve for a finishing phase. A solver that cannot work (its library
  // missing, an unreadable answer) is a model that did not run: the workspace gets the
  // phase's entry placements back and an unused result comes back. Any other failure also
  // puts them back before it propagates, so no phase leaves its cards off the grid.
  GlobalPlacementResult solve_globally(const GlobalPlacementRequest& request,
                                       const OrderedMap<QString, Placement>& entry);

  // The progress line of the run; the phases report through it.
  void report(int done, int total, const QString& stage) const;

 private:
  PlanningWorkspace& session_;
  PlannerStrategy strategy_;
  PlannerStrategy construction_strategy_;
  PlannerOptions options_;
  TimetablePrinciplesEvaluator principles_;
  std::map<std::pair<QString, QString>, std::optional<GridCell>> preferred_targets_{};
  std::map<std::pair<QString, QString>, std::optional<std::set<std::pair<int, int>>>> policy_cells_{};
  QHash<QString, int> subject_daily_caps_{};
  WholePlanJudgement judgement_{session_, principles_};
  WalkClock walk_clock_{};
  CompiledProblemCache compiled_problems_{};
  // While the construction phases run at quick: the time left by the caller's clock at which
  // they give the rest of the run to the repair that places what they left.
  ConstructionHandover construction_handover_{};
  bool repairs_past_state_budget_ = false;  // see PastStateBudget

  friend class PastStateBudget;
};

// The seconds the caller's deadline leaves the run; empty when it has none.
inline std::optional<double> time_left_s(const IncrementalPlacementPlanner& planner) {
  return planner.options().remaining_time_s ? planner.options().remaining_time_s() : std::nullopt;
}

// Whether the run has counted as many explored targets as its state budget allows.
inline bool state_budget_spent(const IncrementalPlacementPlanner& planner) noexcept {
  const std::optional<int>& most = planner.options().max_explored_targets;
  return most && planner.explored_targets >= *most;
}

// The state budget bounds the card-by-card search of cells, whose every target evaluation it
// counts. The phases over the compiled problem (the ejection chains and the walk that place what
// that search left, the mending of the whole plan's rules, the first plan's check, the
// compaction) count none, so while a scope of this lives the spent budget stops only the
// card-by-card searches inside it: a construction that spends the budget must not leave its
// cards unrepaired with most of the caller's time unused. A regeneration that starts from the
// cards' former places is judged by how little it changes besides what it places, and those
// phases trade places freely: its state budget bounds them as before.
class PastStateBudget {
 public:
  explicit PastStateBudget(IncrementalPlacementPlanner& planner)
      : planner_(planner), was_(planner.repairs_past_state_budget_) {
    planner_.repairs_past_state_budget_ = planner_.options_.preferred_placements.empty();
  }
  ~PastStateBudget() { planner_.repairs_past_state_budget_ = was_; }
  PastStateBudget(const PastStateBudget&) = delete;
  PastStateBudget& operator=(const PastStateBudget&) = delete;

 private:
  IncrementalPlacementPlanner& planner_;
  bool was_;
};

}  // namespace zorvek
