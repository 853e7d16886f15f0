#include "application/planning/services/feasibility_service.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/engine/construction_run.h"
#include "application/planning/services/background_contradiction_proof.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/continued_stage.h"
#include "application/planning/services/depth_staging.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/exact_race.h"
#include "application/planning/services/feasibility_breakdown.h"
#include "application/planning/services/final_validation_recovery.h"
#include "application/planning/services/free_cell_sweep.h"
#include "application/planning/services/parallel_searches.h"
#include "application/planning/services/placement_quarantine.h"
#include "application/planning/services/planning_advisor.h"
#include "application/planning/services/planning_deferral_categories.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/proven_contradiction.h"
#include "application/planning/workspace/batch_records.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

FeasibilityResult early_result(const PlanningSnapshot& snapshot, const SearchControl& control,
                               FeasibilityStatus status, const QString& message,
                               const FeasibilityBreakdown& breakdown = {}) {
  return {.status = status,
          .snapshot_fingerprint = snapshot.fingerprint,
          .scope = snapshot.scope,
          .elapsed_ms = control.elapsed_ms(),
          .message_hu = message,
          .breakdown = breakdown};
}

void copy_counters(const IncrementalPlanOutcome& outcome, FeasibilityResult& result) {
  result.explored_states = outcome.explored_targets;
  result.backtracks = outcome.backtracks;
  result.nogood_hits = outcome.nogood_hits;
  result.propagated_values = outcome.propagated_values;
  result.backjumps = outcome.backjumps;
  result.conflict_edges = outcome.conflict_edges;
  result.lns_neighborhoods = outcome.lns_neighborhoods;
  result.lns_states = outcome.lns_states;
  result.lns_improvements = outcome.lns_improvements;
}

BottleneckEvidence preflight_evidence(const PlanningPreflightIssue& issue) {
  QString target_kind = issue.target_kind;
  if (target_kind.isEmpty()) target_kind = issue.rule_ids.isEmpty() ? u"cards"_s : u"rule"_s;
  QString target_id = issue.target_id;
  if (target_id.isEmpty() && !issue.rule_ids.isEmpty()) target_id = issue.rule_ids.front();
  return {.category = issue.code,
          .title_hu = issue.what_happened_hu,
          .explanation_hu = issue.blocker_hu + u" "_s + issue.guidance_hu,
          .affected_card_ids = issue.card_ids,
          .exclusion_count = 1,
          .severity = u"error"_s,
          .target_kind = target_kind,
          .target_id = target_id};
}

BottleneckEvidence error_evidence(const CheckIssue& error, const QString& title) {
  const QString rule_id = error.rule_id.value_or(QString());
  return {.category = error.check_type,
          .title_hu = title,
          .explanation_hu = error.description,
          .affected_card_ids = error.lesson_card_ids,
          .exclusion_count = 1,
          .severity = u"error"_s,
          .target_kind = rule_id.isEmpty() ? u"cards"_s : u"rule"_s,
          .target_id = rule_id};
}

FeasibilityResult refusal(const PlanningSnapshot& snapshot, const SearchControl& control,
                          std::vector<BottleneckEvidence> evidence, const QString& message,
                          const FeasibilityBreakdown& breakdown) {
  FeasibilityResult result =
      early_result(snapshot, control, FeasibilityStatus::InvalidConfiguration, message, breakdown);
  result.advisor = rank_advisor_suggestions(evidence);
  result.evidence = std::move(evidence);
  return result;
}

// The preflight of the cards the run would check: the prepared one when it was made for
// exactly these cards. Only the failures that bad data can cause are expected here; a fault
// of the program passes on as what it is.
std::optional<PlanningPreflightReport> preflight_for(const PlanningSnapshot& snapshot, const QStringList& expected,
                                                     const PlanningPreflight& preflight) {
  if (snapshot.prepared_preflight && snapshot.prepared_preflight->selected_card_ids == expected) {
    return snapshot.prepared_preflight;
  }
  try {
    return preflight(snapshot.project, expected);
  } catch (const ZorvekError&) {
    return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

// A planned card as the planner records it or as a plan lists it: the two carry the same fields.
template <typename Record, typename Placed>
Record placed_card_record(const Placed& placed) {
  return {.lesson_id = placed.lesson_id,
          .profile_id = placed.profile_id,
          .target = placed.target,
          .status = placed.status,
          .message = placed.message,
          .connection_label = placed.connection_label,
          .connection_id = placed.connection_id,
          .teaching_period_id = placed.teaching_period_id};
}

// The search stopped early: no slot was found, which does not prove that none exists.
void reword_as_search_limit(BatchPlacementSkip& skip) {
  skip.reason = u"A választott tervezési keretben még nem készült szabályos elhelyezés; ettől az óra nem "
                u"bizonyítottan elhelyezhetetlen."_s;
  skip.reason_code = u"search_limit"_s;
  skip.title = u"További keresés szükséges"_s;
  skip.guidance = u"Próbáld meg a Normál vagy Alapos tervezési módot."_s;
}

// A twentieth of the hard limit, at most five seconds.
double finalization_reserve_s(const SearchBudget& budget) {
  return budget.hard_time_limit_s ? std::min(5.0, *budget.hard_time_limit_s / 20.0) : 0.0;
}

// A stage whose answer another stage cannot change: cancelled, or the data refused or
// proven impossible before any search.
bool continues_after(const FeasibilityResult& result) {
  return result.status != FeasibilityStatus::Cancelled && result.status != FeasibilityStatus::InvalidConfiguration &&
         result.status != FeasibilityStatus::Infeasible;
}

PlanQualityKey witness_quality(const FeasibilityResult& result, const ProjectAggregate& project) {
  const ProjectAggregate planned = batch_plan_candidate(project, *result.witness_plan);
  return TimetablePrinciplesEvaluator(planned).plan_quality(planned.placements, result.witness_plan->issues).lexicographic_key();
}

// More cards placed, then the better plan quality.
bool ends_better(const FeasibilityResult& candidate, const FeasibilityResult& kept, const ProjectAggregate& project) {
  if (candidate.breakdown.planned_now != kept.breakdown.planned_now) {
    return candidate.breakdown.planned_now > kept.breakdown.planned_now;
  }
  if (!candidate.witness_plan || !kept.witness_plan) return false;
  return witness_quality(candidate, project) < witness_quality(kept, project);
}

struct StatusAndMessage {
  FeasibilityStatus status;
  QString message;
};

// The announcement of the first complete plan, made once, whichever stage reaches it.
std::function<void()> announced_once(std::function<void()> callback) {
  return [announced = std::make_shared<bool>(false), callback = std::move(callback)] {
    if (*announced) return;
    *announced = true;
    if (callback) callback();
  };
}

}  // namespace

FeasibilityResult FeasibilityService::cancelled(const PlanningSnapshot& snapshot, const SearchControl& control) {
  return early_result(snapshot, control, FeasibilityStatus::Cancelled,
                      u"A vizsgálat megszakítva; a projekt változatlan maradt."_s);
}

FeasibilityResult FeasibilityService::stopped(const PlanningSnapshot& snapshot, const SearchControl& control) {
  if (control.cancel_event().is_set()) return cancelled(snapshot, control);
  return early_result(snapshot, control, FeasibilityStatus::NotProven,
                      u"Az időkeret lejárt; ez nem bizonyított lehetetlenség."_s);
}

namespace {

using Exit = std::optional<FeasibilityResult>;

// What every stage of a staged run finds alike, since each one plans from the snapshot's own
// timetable: the first stage that gets to a part finds it, and the later stages take it over
// instead of spending their time on it again.
struct StageGroundwork {
  std::optional<PlanningPreflightReport> preflight{};
  std::optional<PlacementPreview> starting_check{};  // of the snapshot's placements
  bool contradiction_ruled_out = false;
  // The best checked plan a shallower stage ended with: a deeper stage goes on from it rather
  // than construct the timetable again, which would spend its time reaching the same point.
  std::optional<FeasibilityResult> best_ending{};
  // The plan the stage's current run goes on from (none: from the snapshot's own timetable).
  const FeasibilityResult* start_from = nullptr;
};

// The shallower stage's planned cards of the frontier where its plan put them, as the planner's
// starting assignments; both stages start from the same timetable, so the rest stays as it is.
std::vector<PlannedAssignment> continue_from(PlanningWorkspace& workspace, const QSet<QString>& frontier,
                                             const BatchPlacementPlan& plan) {
  std::map<QString, const Placement*> planned;
  for (const Placement& placement : plan.after_placements) planned.emplace(placement.lesson_card_id, &placement);
  OrderedMap<QString, Placement> placements = workspace.placements();
  std::vector<PlannedAssignment> assignments;
  for (const BatchPlacementItem& item : plan.items) {
    const auto found = planned.find(item.lesson_id);
    if (found == planned.end() || !frontier.contains(item.lesson_id)) continue;
    placements.insert_or_assign(item.lesson_id, *found->second);
    assignments.push_back(placed_card_record<PlannedAssignment>(item));
  }
  workspace.restore_placements(placements);
  return assignments;
}

// Whether the search's share of the run is spent: the engine's stop test holds (cancelled, a
// deadline, a stalled stage) or only the reserve of the finalisation is left.
bool search_time_spent(const SearchControl& control) {
  const std::optional<double> remaining = control.remaining_s();
  return control.search_should_stop() || (remaining && *remaining <= finalization_reserve_s(control.budget()));
}

// One placement run at the budget of its options, without a shallower stage: what its
// stages build, in the order they build it, and the stages themselves. Each stage either
// leaves its part in the run or returns the run's result.
class PlacementRun {
 public:
  PlacementRun(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& options, StageGroundwork& groundwork,
               bool deeper_follows)
      : snapshot_(snapshot),
        options_(options),
        groundwork_(groundwork),
        deeper_follows_(deeper_follows),
        control_(options.budget, options.cancel_event, options.clock, /*timing_active_immediately=*/false) {}

  FeasibilityResult run() {
    if (Exit exit = take_unplaced_cards()) return std::move(*exit);
    if (Exit exit = check_relations()) return std::move(*exit);
    if (unplaced_.isEmpty()) return judge_fully_placed_scope();
    if (Exit exit = admit()) return std::move(*exit);
    choose_frontier();
    if (Exit exit = judge_start()) return std::move(*exit);
    free_repair_components();
    start_contradiction_proof();
    if (Exit exit = construct()) return std::move(*exit);
    if (Exit exit = rule_out_proven_contradiction()) return std::move(*exit);
    restore_unfinished_units();
    collect_planned_and_deferred();
    if (Exit exit = final_check()) return std::move(*exit);
    if (Exit exit = sweep_free_cells()) return std::move(*exit);
    return build_result();
  }

 private:
  const ProjectAggregate& project() const { return snapshot_.project; }
  const SearchBudget& budget() const { return control_.budget(); }
  bool cancel_requested() const { return options_.cancel_event.is_set(); }
  FeasibilityResult cancelled() const { return FeasibilityService::cancelled(snapshot_, control_); }
  FeasibilityResult stopped() const { return FeasibilityService::stopped(snapshot_, control_); }
  void report(int done, int total, const QString& stage) const {
    if (options_.progress) options_.progress(done, total, stage);
  }

  // The scope's unplaced cards that are not locked: the cards the run places.
  Exit take_unplaced_cards() {
    for (const QString& id : snapshot_.scope.unplaced_card_ids) {
      const LessonCard* card = project().lesson_cards.find(id);
      if (!(card && card->is_locked)) unplaced_.push_back(id);
    }
    unplaced_set_ = QSet<QString>(unplaced_.begin(), unplaced_.end());
    initial_ = feasibility_breakdown(snapshot_);
    total_ = static_cast<int>(unplaced_.size());
    report(0, total_, u"Az órarendi adatok ellenőrzése"_s);
    if (cancel_requested()) return cancelled();
    return std::nullopt;
  }

  // The preflight of the cards to place, or of the whole scope when none is unplaced.
  Exit check_relations() {
    if (!groundwork_.preflight) {
      groundwork_.preflight = preflight_for(
          snapshot_, sorted_distinct(unplaced_.isEmpty() ? snapshot_.scope.card_ids : unplaced_), options_.preflight);
    }
    if (groundwork_.preflight) return std::nullopt;
    return early_result(snapshot_, control_, FeasibilityStatus::InvalidConfiguration,
                        u"A kapcsolatok ellenőrzése nem fejezhető be. Nyisd meg a Kapcsolatok oldalt, és ellenőrizd a "
                        u"kijelölt órákat."_s,
                        initial_);
  }

  // Nothing to place: the scope holds when its relations and its current placements do.
  FeasibilityResult judge_fully_placed_scope() {
    if (!groundwork_.starting_check) {
      const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(project(), snapshot_.context);
      groundwork_.starting_check = workspace->checks().evaluate_placement_snapshot(workspace->ordered_placements());
    }
    const PlacementPreview& check = *groundwork_.starting_check;
    if (!preflight().issues.empty() || !check.errors.empty()) {
      std::vector<BottleneckEvidence> evidence;
      for (const PlanningPreflightIssue& issue : preflight().issues) evidence.push_back(preflight_evidence(issue));
      for (const CheckIssue& error : check.errors) {
        evidence.push_back(error_evidence(error, u"A jelenlegi elhelyezés megsérti a szabályt"_s));
      }
      return refusal(snapshot_, control_, std::move(evidence),
                     u"Nincs elhelyezetlen órakártya, de a jelenlegi helyek már nem felelnek meg az új kapcsolatoknak. "
                     u"Indíts Újratervezést; a teljes érintett kapcsolati kört a rendszer együtt kezeli."_s,
                     initial_);
    }
    return early_result(snapshot_, control_, FeasibilityStatus::Feasible,
                        u"A hatókörben nincs elhelyezetlen órakártya."_s, initial_);
  }

  // Whether the budget admits the cards at all.
  Exit admit() const {
    if (const std::optional<BudgetRefusal> refusal = budget_refusal(budget(), total_)) {
      return early_result(snapshot_, control_, FeasibilityStatus::NotProven,
                          *refusal == BudgetRefusal::TooManyCards
                              ? too_many_cards_message()
                              : u"A tervezéshez nem áll rendelkezésre idő. Ettől még lehet megfelelő órarend."_s,
                          initial_);
    }
    if (control_.finalization_should_abort()) return stopped();
    return std::nullopt;
  }

  // Broken cards stay out; linked units already placed around a new card are planned again
  // as a whole together with it.
  void choose_frontier() {
    quarantine_ = quarantine_broken_cards(project(), preflight(), unplaced_);
    for (const QString& id : unplaced_) {
      if (!quarantine_.card_ids.contains(id)) searchable_.push_back(id);
    }
    const QSet<QString> searchable_set(searchable_.begin(), searchable_.end());
    for (const CompoundPlanningComponent& component : graph().components) {
      if (!component.ready()) continue;
      bool touches = false;
      bool placed = false;
      bool locked = false;
      for (const QString& id : component.card_ids) {
        touches = touches || searchable_set.contains(id);
        placed = placed || project().placements.contains(id);
        const LessonCard* card = project().lesson_cards.find(id);
        locked = locked || (card && card->is_locked);
      }
      if (touches && placed && !locked) repair_components_.push_back(&component);
    }
    QStringList frontier = searchable_;
    for (const CompoundPlanningComponent* component : repair_components_) frontier += component->card_ids;
    frontier_ = sorted_distinct(frontier);
    frontier_set_ = QSet<QString>(frontier_.begin(), frontier_.end());
  }

  // The full check of the starting timetable on the run's working copy. A starting error is
  // left in place when the run cannot make it worse than the final check allows: away from
  // the frontier, an overlap, a daily minimum, or a relation of a linked unit that is planned
  // again as a whole. Any other refuses the run.
  Exit judge_start() {
    workspace_ = detached_planning_workspace(project(), snapshot_.context);
    if (control_.finalization_should_abort()) return stopped();

    before_ = workspace_->ordered_placements();
    for (const Placement& placement : before_) before_by_card_.emplace(placement.lesson_card_id, placement);
    if (!groundwork_.starting_check) {
      groundwork_.starting_check = workspace_->checks().evaluate_placement_snapshot(before_);
    }
    baseline_ = *groundwork_.starting_check;
    if (control_.finalization_should_abort()) return stopped();

    QSet<QString> planned_compound_rules;
    for (const CompoundPlanningComponent& component : graph().components) {
      if (std::all_of(component.card_ids.begin(), component.card_ids.end(),
                      [&](const QString& id) { return frontier_set_.contains(id); })) {
        for (const QString& rule_id : component.rule_ids) planned_compound_rules.insert(rule_id);
      }
    }
    std::vector<BottleneckEvidence> blocking;
    for (const CheckIssue& error : baseline_.errors) {
      const bool away = std::none_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                                     [&](const QString& id) { return frontier_set_.contains(id); });
      const bool relation = error.check_type == u"lesson_relation_violation" ||
                            error.check_type == u"parallel_groups_same_time" ||
                            error.check_type == u"consecutive_lessons_required";
      if (away || PRESERVABLE_BASELINE_OVERLAP_TYPES.contains(error.check_type) ||
          error.check_type == u"teacher_daily_min" ||
          (relation && error.rule_id && planned_compound_rules.contains(*error.rule_id))) {
        ++preserved_;
      } else {
        blocking.push_back(error_evidence(error, u"Kiinduló kötelező szabálysértés"_s));
      }
    }
    if (blocking.empty()) return std::nullopt;
    return refusal(snapshot_, control_, std::move(blocking),
                   u"A kiinduló órarend kötelező szabálysértést tartalmaz; előbb ezeket kell javítani."_s, initial_);
  }

  // The linked units planned again as a whole leave their cells for the search.
  void free_repair_components() {
    if (repair_components_.empty()) return;
    OrderedMap<QString, Placement> freed = workspace_->placements();
    for (const CompoundPlanningComponent* component : repair_components_) {
      for (const QString& id : component->card_ids) freed.erase(id);
    }
    workspace_->restore_placements(freed);
  }

  // A contradiction that the exact resource core proves ends the run, with its rules named:
  // the search could only spend its time on it. The proof takes a while to build, and its
  // verdict matters only when it proves one, so it runs beside the search, which it stops
  // once it has; a stage after one whose proof found none starts no proof.
  void start_contradiction_proof() {
    if (groundwork_.contradiction_ruled_out) return;
    contradiction_proof_.emplace(workspace_->project(), frontier_, graph(), options_.cancel_event);
  }

  // The proof's verdict, waited for once the search has ended: a proven contradiction drops
  // whatever the search built. A search that ended at its time does not wait for a proof still
  // at work (on a loaded machine the proof, which yields to the search, may be far from done):
  // the run keeps its plan, and a deeper stage tries the proof again.
  Exit rule_out_proven_contradiction() {
    if (!contradiction_proof_) return std::nullopt;
    const std::optional<ProvenContradiction> contradiction =
        contradiction_proof_->verdict([this] { return search_time_spent(control_); });
    const bool finished = contradiction_proof_->finished();
    contradiction_proof_.reset();
    if (!contradiction) {
      if (finished) groundwork_.contradiction_ruled_out = true;
      return std::nullopt;
    }
    FeasibilityResult result =
        early_result(snapshot_, control_, FeasibilityStatus::Infeasible, contradiction->message_hu, initial_);
    result.evidence = {contradiction->evidence};
    result.advisor = rank_advisor_suggestions(result.evidence);
    return result;
  }

  // The construction and improvement search over the frontier. It leaves the end of the
  // budget to the final check and the free-cell sweep, which places what the search could not
  // without moving anything.
  Exit construct() {
    const PlanningDepthSettings depth = planning_depth_settings(budget());
    const double reserve_s = finalization_reserve_s(budget());
    const auto search_remaining_s = [this, reserve_s]() -> std::optional<double> {
      const std::optional<double> remaining = control_.remaining_s();
      if (!remaining) return std::nullopt;
      return std::max(0.0, *remaining - reserve_s);
    };
    // A stage that a deeper one follows hands its plan over once it stops placing more, or once
    // its complete plan stops changing; the deeper stage goes on from it with stronger means
    // instead of waiting for this one's clock.
    if (deeper_follows_ && budget().hard_time_limit_s) {
      control_.watch_for_stall(stall_window_s(*budget().hard_time_limit_s, static_cast<std::size_t>(frontier_.size())));
    }
    std::vector<PlannedAssignment> starting_assignments;
    if (groundwork_.start_from && groundwork_.start_from->witness_plan) {
      starting_assignments = continue_from(*workspace_, frontier_set_, *groundwork_.start_from->witness_plan);
    }
    // Several searches side by side, each with its own seed, while the plan is not complete:
    // the first to complete goes on alone, the others stop at once. Each extra search starts
    // from the primary's placements on a workspace of its own. A stage that goes on from a
    // complete plan has nothing to race for.
    const bool starts_complete = starting_assignments.size() >= static_cast<std::size_t>(frontier_.size());
    const int heuristic_searches =
        starts_complete ? 1
                        : parallel_search_count(options_.parallel_searches.value_or(depth.strategy.parallel_searches),
                                                static_cast<int>(frontier_.size()));
    // Beside the lone heuristic search of a smaller school the exact model races for the first
    // complete plan (exact_race.h), unless the caller set the searches itself.
    const std::optional<ExactRacer> exact_racer =
        starts_complete || options_.parallel_searches
            ? std::nullopt
            : exact_racer_for(depth, static_cast<int>(frontier_.size()), usable_cores());
    const int searches = heuristic_searches + (exact_racer ? 1 : 0);
    const double race_started_s = control_.elapsed_ms() / 1000.0;
    // The primary search that ends on its own (its time spent, or its plan complete) ends the
    // exact racer too: the racer has no time left then for anything it could hand over. One
    // that the racer beat sets nothing.
    std::atomic<bool> primary_ended{false};
    const OrderedMap<QString, Placement> start = workspace_->placements();
    std::vector<std::unique_ptr<PlanningWorkspace>> workspaces(static_cast<std::size_t>(searches));
    std::vector<IncrementalPlanOutcome> outcomes(static_cast<std::size_t>(searches));
    const auto search = [&](SearchRace& race, int index) {
      const auto slot = static_cast<std::size_t>(index);
      const bool exact = exact_racer && index == searches - 1;
      const auto racer_turn = [&] {
        return exact_racer->wait_for_start(
            race, index, [&] { return control_.elapsed_ms() / 1000.0 - race_started_s; },
            [&] { return !contradiction_proof_ || contradiction_proof_->finished(); });
      };
      // A stage that goes on from a shallower stage's plan builds no model: its racer waits for
      // its turn before it starts at all.
      const bool continued = !starting_assignments.empty();
      if (exact && continued && !racer_turn()) return 0;
      PlanningWorkspace* workspace = workspace_.get();
      if (index > 0) {
        workspaces[slot] = detached_planning_workspace(project(), snapshot_.context);
        workspaces[slot]->restore_placements(start);
        workspace = workspaces[slot].get();
      }
      PlannerOptions planner_options = search_options(race, index, depth, search_remaining_s);
      planner_options.starting_assignments = starting_assignments;
      planner_options.side_by_side_searches = heuristic_searches;
      PlannerStrategy strategy = depth.strategy;
      if (exact) {
        exact_racer->configure(strategy, planner_options, search_remaining_s().value_or(0.0), primary_ended,
                               continued ? std::function<bool()>{} : std::function<bool()>(racer_turn));
      }
      IncrementalPlacementPlanner planner(*workspace, strategy, std::move(planner_options));
      const auto end_primary = qScopeGuard([&] {
        if (index == 0 && !race.lost(index)) primary_ended.store(true);
      });
      try {
        outcomes[slot] = run_construction(planner, frontier_);
      } catch (const BatchPlanningCancelled&) {
        // A search that another one beat, or an extra one cancelled with the run, ends here;
        // the primary's own cancellation reaches the caller as it always has.
        if (index == 0 && !race.lost(index)) throw;
      }
      return static_cast<int>(outcomes[slot].assignments.size());
    };
    const std::vector<RacedSearch> raced(static_cast<std::size_t>(searches), search);
    race_ = run_search_race(raced, [event = options_.cancel_event] { return event.is_set(); });
    const auto winner = static_cast<std::size_t>(race_.winner);
    if (winner > 0) workspace_ = std::move(workspaces[winner]);
    outcome_ = std::move(outcomes[winner]);
    if (cancel_requested()) return cancelled();
    return std::nullopt;
  }

  // The planner's callbacks for search `index` of the stage's race: a search that another one
  // beat stops at once and skips its own final checks, only the winner starts the soft clock
  // and announces its first complete plan, and the reports come from whichever search speaks
  // for the race. The searches share the run's stop test and clocks.
  PlannerOptions search_options(SearchRace& race, int index, const PlanningDepthSettings& depth,
                                const std::function<std::optional<double>()>& search_remaining_s) {
    return {
        .should_stop =
            [this, search_remaining_s, &race, index] {
              const std::optional<double> remaining = search_remaining_s();
              return race.lost(index) || control_.search_should_stop() || (remaining && *remaining <= 0.0) ||
                     (contradiction_proof_ && contradiction_proof_->proven());
            },
        .is_cancelled = [&race, index] { return race.stops(index); },
        .remaining_time_s = search_remaining_s,
        .progress =
            [this, &race, index](int done, int total, const QString& stage) {
              if (options_.progress) race.report(index, [&] { options_.progress(done, total, stage); });
            },
        .plan_at_report =
            [this, &race, index](const OrderedMap<QString, Placement>& placements) {
              race.report(index, [&] { control_.note_plan(placements); });
            },
        .max_explored_targets = budget().state_limit,
        .improve_quality = true,
        .begin_quality_phase =
            [this, &race, index] {
              if (!race.claim_win(index)) return;
              race.report(index, [this] {
                control_.start_timed_phase();
                if (options_.timed_phase_started) options_.timed_phase_started();
              });
            },
        .deeper_stage_follows = deeper_follows_,
        .prepared_global_domains = snapshot_.prepared_global_domains,
        .large_global_construction = depth.large_global_construction,
        .global_construction_time_limit_s = depth.global_construction_time_limit_s,
        .search_seed = static_cast<std::uint64_t>(index),
        .judge_phase_gaps = options_.judge_phase_gaps,
    };
  }

  // A linked unit that the planner could not complete goes back exactly where it was.
  void restore_unfinished_units() {
    QSet<QString> assigned;
    for (const PlannedAssignment& assignment : outcome_.assignments) assigned.insert(assignment.lesson_id);
    for (const CompoundPlanningComponent* component : repair_components_) {
      if (std::all_of(component->card_ids.begin(), component->card_ids.end(),
                      [&](const QString& id) { return assigned.contains(id); })) {
        continue;
      }
      for (const QString& id : component->card_ids) failed_cards_.insert(id);
    }
    if (failed_cards_.isEmpty()) return;
    OrderedMap<QString, Placement> restored = workspace_->placements();
    for (const QString& id : failed_cards_) {
      const auto kept = before_by_card_.find(id);
      if (kept != before_by_card_.end()) {
        restored.insert_or_assign(id, kept->second);
      } else {
        restored.erase(id);
      }
    }
    workspace_->restore_placements(restored);
  }

  // The search's placements as plan items, and its deferrals of the cards to place as skips
  // after the quarantined ones. A bounded search only failed to find a cell in its time.
  void collect_planned_and_deferred() {
    for (const PlannedAssignment& assignment : outcome_.assignments) {
      if (failed_cards_.contains(assignment.lesson_id)) continue;
      items_.push_back(placed_card_record<BatchPlacementItem>(assignment));
    }

    bounded_ = outcome_.timed_out || outcome_.state_exhausted;
    skipped_ = quarantine_.skips;
    for (const PlanningDeferral& deferral : outcome_.deferrals) {
      if (!unplaced_set_.contains(deferral.lesson_id)) continue;
      any_deferral_ = true;
      const bool no_target = classify_planning_deferral(deferral.reason_code) == DEFERRAL_NO_TARGET;
      all_no_target_ = all_no_target_ && no_target;
      BatchPlacementSkip skip = skip_of_deferral(deferral);
      if (bounded_ && no_target) {
        reword_as_search_limit(skip);
      }
      skipped_.push_back(std::move(skip));
    }
  }

  // The full check of the planned timetable, which takes back the units that a new error
  // names; an error that it cannot tie to one ends the run with the start unchanged.
  Exit final_check() {
    report(total_, total_, u"Hiteles végellenőrzés"_s);
    validation_ = recover_final_validation_conflicts(*workspace_, baseline_.errors, before_by_card_, items_, unplaced_,
                                                     graph());
    skipped_.insert(skipped_.end(), validation_.validation_skips.begin(), validation_.validation_skips.end());
    if (cancel_requested()) return cancelled();

    if (validation_.introduced_errors.empty()) {
      retained_ = validation_.retained_items;
      after_placements_ = validation_.after_placements;
      final_warnings_ = validation_.final_check.warnings;
      return std::nullopt;
    }
    FeasibilityResult result = early_result(
        snapshot_, control_, FeasibilityStatus::NotProven,
        u"A végső ellenőrzés olyan ütközést talált, amelyet nem lehetett egyetlen érintett órához kötni. A kiinduló "
        u"órarend változatlan maradt."_s,
        feasibility_breakdown(snapshot_, {}, skipped_));
    result.evidence = evidence_from_plan(BatchPlacementPlan{.skipped = skipped_});
    result.advisor = rank_advisor_suggestions(result.evidence);
    copy_counters(outcome_, result);
    return result;
  }

  // A card is reported as having no place only after every free legal cell of the finished
  // plan was tried for it.
  Exit sweep_free_cells() {
    QSet<QString> linked_ids;
    for (const CompoundPlanningComponent& component : graph().components) {
      for (const QString& id : component.card_ids) linked_ids.insert(id);
    }
    const auto placeless = [](const BatchPlacementSkip& skip) {
      const QString category = classify_planning_deferral(skip.reason_code);
      return category == DEFERRAL_NO_TARGET || category == DEFERRAL_SEARCH_LIMIT;
    };
    std::vector<FreeCellSweepCard> sweep_cards;
    for (const BatchPlacementSkip& skip : skipped_) {
      if (unplaced_set_.contains(skip.lesson_id) && !quarantine_.card_ids.contains(skip.lesson_id) &&
          !linked_ids.contains(skip.lesson_id) && !skip.profile_id.isEmpty() && placeless(skip)) {
        sweep_cards.push_back({.lesson_id = skip.lesson_id, .profile_id = skip.profile_id});
      }
    }
    if (sweep_cards.empty()) return std::nullopt;
    // A stage that a deeper one follows hands its plan over at once: the deeper stage goes on
    // from it and sweeps what it leaves itself. Unswept, the stage proves no card placeless.
    if (deeper_follows_) {
      sweep_finished_ = false;
      return std::nullopt;
    }
    const FreeCellSweepOutcome sweep = place_on_free_legal_cells(
        *workspace_, sweep_cards, baseline_.errors, [this] { return control_.finalization_should_abort(); });
    if (cancel_requested()) return cancelled();
    sweep_finished_ = sweep.finished;
    QSet<QString> swept;
    for (const BatchPlacementItem& item : sweep.items) swept.insert(item.lesson_id);
    std::erase_if(skipped_, [&](const BatchPlacementSkip& skip) { return swept.contains(skip.lesson_id); });
    retained_.insert(retained_.end(), sweep.items.begin(), sweep.items.end());
    if (!sweep.items.empty()) {
      after_placements_ = workspace_->ordered_placements();
      final_warnings_ = workspace_->checks().evaluate_placement_snapshot(after_placements_).warnings;
    }
    if (!sweep_finished_) {
      for (BatchPlacementSkip& skip : skipped_) {
        if (classify_planning_deferral(skip.reason_code) == DEFERRAL_NO_TARGET && unplaced_set_.contains(skip.lesson_id)) {
          reword_as_search_limit(skip);
        }
      }
    }
    return std::nullopt;
  }

  // The witness plan, its verdict and the evidence for the cards it leaves out.
  FeasibilityResult build_result() {
    BatchPlacementPlan plan{.before_placements = before_,
                            .after_placements = after_placements_,
                            .items = retained_,
                            .skipped = skipped_,
                            .profile_id = snapshot_.context.profile_id,
                            .scope = u"project"_s,
                            .issues = final_warnings_,
                            .snapshot_fingerprint = snapshot_.fingerprint,
                            .resolved_scope = snapshot_.scope};
    for (const QString& id : frontier_) plan.expected_cards.push_back(project().lesson_cards.at(id));

    const StatusAndMessage judged = verdict_on(plan);
    FeasibilityResult result = early_result(snapshot_, control_, judged.status, judged.message,
                                            feasibility_breakdown(snapshot_, plan.items, plan.skipped));
    result.evidence = evidence_from_plan(plan);
    result.advisor = rank_advisor_suggestions(result.evidence);
    copy_counters(outcome_, result);
    result.parallel_searches = race_.searches;
    result.winning_search = race_.winner;
    result.timeline = outcome_.timeline;
    if (!plan.items.empty()) result.witness_plan = std::move(plan);
    return result;
  }

  // How far the plan got, and in its message why it got no further.
  StatusAndMessage verdict_on(const BatchPlacementPlan& plan) const {
    int planned_unplaced = 0;
    for (const BatchPlacementItem& item : plan.items) planned_unplaced += unplaced_set_.contains(item.lesson_id);
    const bool timed_out = outcome_.timed_out || control_.timed_out();
    const bool has_configuration_skips = !quarantine_.skips.empty();
    StatusAndMessage verdict{FeasibilityStatus::NotProven, u"A rendelkezésre álló időben nem készült alkalmazható terv."_s};
    if (planned_unplaced == total_) {
      verdict = {FeasibilityStatus::Feasible, u"Minden vizsgált órakártyához készült ellenőrzött elhelyezési terv."_s};
    } else if (planned_unplaced > 0) {
      QString message;
      if (!validation_.validation_skips.empty()) {
        message = u"A végső ellenőrzésben ütköző órák kimaradtak, a terv többi része szabályos és alkalmazható."_s;
      } else if (has_configuration_skips && std::all_of(searchable_.begin(), searchable_.end(), [&](const QString& id) {
                   return std::any_of(plan.items.begin(), plan.items.end(),
                                      [&](const BatchPlacementItem& item) { return item.lesson_id == id; });
                 })) {
        message = u"A hibásan összekapcsolt órák kimaradtak, a többi órához elkészült a használható terv."_s;
      } else if (timed_out) {
        message = u"A választott tervezési idő lejárt. Az eddig elkészült szabályos terv használható, néhány óra még "
                  u"kimaradt."_s;
      } else if (outcome_.state_exhausted) {
        message = u"A tervező elérte a választott mód határát; az eddig elkészült szabályos terv használható."_s;
      } else {
        message = u"Elkészült az eddigi legjobb szabályos terv. A kimaradó óráknál látható, mi akadályozta az "
                  u"elhelyezést."_s;
      }
      verdict = {FeasibilityStatus::PartiallyFeasible, message};
    } else if (has_configuration_skips && searchable_.isEmpty()) {
      verdict = {FeasibilityStatus::InvalidConfiguration,
                 u"A vizsgált órák kapcsolati beállítása hiányos, ezért ezekhez még nem készíthető elhelyezési terv."_s};
    } else if (bounded_ || control_.timed_out() || !sweep_finished_) {
      verdict = {FeasibilityStatus::NotProven,
                 u"A rendelkezésre álló idő nem volt elég annak biztos eldöntésére, hogy minden óra elhelyezhető-e."_s};
    } else if (any_deferral_ && all_no_target_) {
      verdict = {FeasibilityStatus::Infeasible, u"A kötelező feltételek mellett nincs megfelelő időpont."_s};
    }
    if (preserved_ > 0) {
      verdict.message += u" A kiinduló órarend %1 már meglévő ütközése változatlanul megmarad, és az Ellenőrzésekben "
                         u"továbbra is látható."_s.arg(preserved_);
    }
    return verdict;
  }

  const PlanningPreflightReport& preflight() const { return *groundwork_.preflight; }
  const CompoundPlanningGraph& graph() const { return preflight().graph; }

  const PlanningSnapshot& snapshot_;
  const FeasibilityRunOptions& options_;
  StageGroundwork& groundwork_;
  const bool deeper_follows_;  // a deeper stage goes on from this one's plan
  SearchControl control_;
  QStringList unplaced_{};  // the cards to place
  QSet<QString> unplaced_set_{};
  FeasibilityBreakdown initial_{};
  int total_ = 0;
  PlacementQuarantine quarantine_{};
  QStringList searchable_{};  // the cards to place that the quarantine lets through
  std::vector<const CompoundPlanningComponent*> repair_components_{};  // into the preflight's graph
  QStringList frontier_{};  // what the search places: the searchable cards and the repaired units
  QSet<QString> frontier_set_{};
  std::unique_ptr<PlanningWorkspace> workspace_{};
  std::vector<Placement> before_{};
  std::map<QString, Placement> before_by_card_{};
  PlacementPreview baseline_{};
  int preserved_ = 0;  // starting errors left in place
  IncrementalPlanOutcome outcome_{};
  SearchRaceOutcome race_{};  // how many searches ran and which one's plan the run kept
  QSet<QString> failed_cards_{};  // of the linked units put back where they were
  std::vector<BatchPlacementItem> items_{};
  std::vector<BatchPlacementSkip> skipped_{};
  bool bounded_ = false;  // the search ended at its time or state limit
  bool any_deferral_ = false;
  bool all_no_target_ = true;
  FinalValidationOutcome validation_{};
  std::vector<BatchPlacementItem> retained_{};
  std::vector<Placement> after_placements_{};
  std::vector<CheckIssue> final_warnings_{};
  bool sweep_finished_ = true;
  std::optional<BackgroundContradictionProof> contradiction_proof_{};  // while the search runs
};

// A placement stage after a shallower one: its runs go on from the shallower plan through the
// run's groundwork, and an ending counts the run's eligible cards.
class PlacementContinuation final : public ContinuedStage<FeasibilityResult> {
 public:
  PlacementContinuation(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& staged,
                        StageGroundwork& groundwork)
      : snapshot_(snapshot), staged_(staged), groundwork_(groundwork) {}

  FeasibilityResult run(const SearchBudget& budget, const FeasibilityResult* from, bool follows) override {
    FeasibilityRunOptions options = staged_;
    options.budget = budget;
    groundwork_.start_from = from;
    FeasibilityResult ending = PlacementRun(snapshot_, options, groundwork_, follows).run();
    groundwork_.start_from = nullptr;
    return ending;
  }
  bool far_from_complete(const FeasibilityResult& shallower) const override {
    const FeasibilityBreakdown& counts = shallower.breakdown;
    return shallower.witness_plan && shallower.status != FeasibilityStatus::Feasible &&
           zorvek::far_from_complete(counts.eligible_total - counts.planned_now, counts.eligible_total);
  }
  bool complete(const FeasibilityResult& ending) const override { return ending.status == FeasibilityStatus::Feasible; }
  int placed(const FeasibilityResult& ending) const override { return ending.breakdown.planned_now; }
  int total(const FeasibilityResult& ending) const override { return ending.breakdown.eligible_total; }
  bool settled(const FeasibilityResult& ending) const override { return !continues_after(ending); }
  bool cancelled(const FeasibilityResult& ending) const override {
    return ending.status == FeasibilityStatus::Cancelled;
  }
  bool ends_better(const FeasibilityResult& candidate, const FeasibilityResult& kept) const override {
    return zorvek::ends_better(candidate, kept, snapshot_.project);
  }
  void set_elapsed_ms(FeasibilityResult& ending, double elapsed_ms) const override { ending.elapsed_ms = elapsed_ms; }

 private:
  const PlanningSnapshot& snapshot_;
  const FeasibilityRunOptions& staged_;
  StageGroundwork& groundwork_;
};

// The placement's depths: each stage goes on from the better ending of the shallower stages,
// when there is one, and each depth's ending is the better one the staging kept.
class PlacementDepths final : public DepthRuns<FeasibilityResult> {
 public:
  PlacementDepths(const PlanningSnapshot& snapshot, const FeasibilityRunOptions& staged, StageGroundwork& groundwork)
      : stage_(snapshot, staged, groundwork), staged_(staged), groundwork_(groundwork) {}

  const StageEndings<FeasibilityResult>& endings() const { return stage_; }

  FeasibilityResult run_once(const SearchBudget& budget, bool deeper_follows) override {
    return continued_stage_ending(budget, staged_.clock,
                                  groundwork_.best_ending ? &*groundwork_.best_ending : nullptr, deeper_follows,
                                  stage_);
  }
  void depth_ended(const SearchBudget& budget, const FeasibilityResult& ending) override {
    groundwork_.best_ending = ending;
    if (staged_.depth_ended) staged_.depth_ended(budget, ending);
  }

 private:
  PlacementContinuation stage_;
  const FeasibilityRunOptions& staged_;
  StageGroundwork& groundwork_;
};

}  // namespace

// A run whose budget has a shallower stage announces its first complete plan once, whichever
// stage reaches it; a single run passes the announcement on as it comes.
FeasibilityResult FeasibilityService::run(const PlanningSnapshot& snapshot,
                                          const FeasibilityRunOptions& options) const {
  FeasibilityRunOptions staged = options;
  if (shallower_stage_budget(options.budget)) staged.timed_phase_started = announced_once(options.timed_phase_started);
  StageGroundwork groundwork;
  PlacementDepths depths(snapshot, staged, groundwork);
  return run_in_depth_stages(options.budget, options.clock, depths, depths.endings());
}

}  // namespace zorvek
