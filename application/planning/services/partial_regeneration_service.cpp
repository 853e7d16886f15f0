#include "application/planning/services/partial_regeneration_service.h"
#include "application/checks/placement_fact.h"

#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/continued_stage.h"
#include "application/planning/services/depth_staging.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/planning_advisor.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/regeneration_partial_result.h"
#include "application/planning/workspace/id_overlap.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString REGENERATION_CAPACITY_CHECK_TYPE = u"group_placement_capacity_insufficient"_s;

// The cards around the starting errors: the movable cards that the errors name, the movable
// cards that start in one of their cells in a fitting week and share a teacher, a room or a
// class with them, and the movable or unplaced members of those cards' units. Re-planning
// only these lets a new linking rule be met with few changes.
QStringList repair_neighbourhood(const ProjectAggregate& project, const MaterializedMovableScope& scope,
                                 const QStringList& seeds) {
  QSet<QString> teachers;
  QSet<QString> rooms;
  QSet<QString> classes;
  std::vector<std::tuple<QString, QString, QString>> cells;  // (day, bell period, week mode)
  for (const QString& id : seeds) {
    const LessonCard& card = project.lesson_cards.at(id);
    for (const QString& teacher : card.all_teacher_ids()) teachers.insert(teacher);
    for (const QString& room : card.all_room_ids()) rooms.insert(room);
    for (const QString& class_id : planning_card_class_ids(project, card)) classes.insert(class_id);
    if (const Placement* placement = project.placements.find(id)) {
      cells.emplace_back(placement->teaching_day_id, placement->bell_period_id, card.week_mode);
    }
  }
  QSet<QString> chosen(seeds.begin(), seeds.end());
  for (const QString& id : scope.movable_card_ids) {
    const Placement* placement = project.placements.find(id);
    const LessonCard* card = project.lesson_cards.find(id);
    if (placement == nullptr || card == nullptr || chosen.contains(id)) continue;
    const bool in_seed_cell = std::any_of(cells.begin(), cells.end(), [&](const auto& cell) {
      return std::get<0>(cell) == placement->teaching_day_id && std::get<1>(cell) == placement->bell_period_id &&
             weeks_overlap(std::get<2>(cell), card->week_mode);
    });
    if (in_seed_cell && (shares_any(card->all_teacher_ids(), teachers) || shares_any(card->all_room_ids(), rooms) ||
                         shares_any(planning_card_class_ids(project, *card), classes))) {
      chosen.insert(id);
    }
  }
  const QSet<QString> movable(scope.movable_card_ids.begin(), scope.movable_card_ids.end());
  const QSet<QString> unplaced(scope.unplaced_card_ids.begin(), scope.unplaced_card_ids.end());
  QSet<QString> widened = chosen;
  for (const QStringList& unit : scope.atomic_units) {
    if (!shares_any(unit, chosen)) continue;
    for (const QString& id : unit) {
      if (movable.contains(id) || unplaced.contains(id)) widened.insert(id);
    }
  }
  return sorted_distinct(QStringList(widened.begin(), widened.end()));
}

// The planner's map with every card that was placed before and after rebuilt from its
// starting record: a card that stayed is exactly as it was, and a moved card keeps its
// placement id and time stamps.
OrderedMap<QString, Placement> proposal_from(const OrderedMap<QString, Placement>& planned,
                                             const OrderedMap<QString, Placement>& before,
                                             const QStringList& movable) {
  OrderedMap<QString, Placement> after = planned;
  for (const QString& id : movable) {
    const Placement* start = before.find(id);
    const Placement* proposed = planned.find(id);
    if (start == nullptr || proposed == nullptr) continue;
    Placement kept = *start;
    kept.teaching_day_id = proposed->teaching_day_id;
    kept.bell_period_id = proposed->bell_period_id;
    kept.teaching_period_id = proposed->teaching_period_id;
    const bool same_cell = kept.teaching_day_id == start->teaching_day_id &&
                           kept.bell_period_id == start->bell_period_id &&
                           kept.teaching_period_id == start->teaching_period_id;
    if (!same_cell) kept.stack_order = proposed->stack_order;
    after.insert_or_assign(id, kept);
  }
  return after;
}

bool placement_differs(const OrderedMap<QString, Placement>& before, const OrderedMap<QString, Placement>& after,
                       const QString& id) {
  const Placement* old_placement = before.find(id);
  const Placement* new_placement = after.find(id);
  if (old_placement == nullptr || new_placement == nullptr) return old_placement != new_placement;
  return !(*old_placement == *new_placement);
}

// The cards that had a place before and moved or lost it. The change budget bounds how much of
// the existing timetable a proposal disturbs; a card that had no place disturbs nothing when
// it gets one, so a run over a timetable with little or nothing placed is not refused for
// placing it.
QStringList disturbed_placement_ids(const OrderedMap<QString, Placement>& before,
                                    const OrderedMap<QString, Placement>& after) {
  QStringList disturbed;
  for (const QString& id : changed_placement_ids(before, after)) {
    if (before.contains(id)) disturbed.push_back(id);
  }
  return disturbed;
}

// Why a judged proposal may not be offered, in the order the reasons are told; none when it
// may.
enum class ProposalFault {
  None,
  BreaksRule,
  LosesPlacedCard,
  MovesFixedCard,
  OverChangeBudget,
  RanksWorse,
  NoCheckedPart,  // the checked part of an invalid proposal is the start itself
};

}  // namespace

RegenerationResult PartialRegenerationService::cancelled(const PlanningSnapshot& snapshot,
                                                         const MaterializedMovableScope& scope,
                                                         const SearchControl& control) {
  return {.status = RegenerationStatus::Cancelled,
          .snapshot_fingerprint = snapshot.fingerprint,
          .movable_scope = scope,
          .elapsed_ms = control.elapsed_ms(),
          .message_hu = u"A futás megszakítva; a projekt változatlan maradt."_s};
}

RegenerationResult PartialRegenerationService::stopped(const PlanningSnapshot& snapshot,
                                                       const MaterializedMovableScope& scope,
                                                       const SearchControl& control, int explored) {
  if (control.cancel_event().is_set()) return cancelled(snapshot, scope, control);
  return {.status = RegenerationStatus::NotProven,
          .snapshot_fingerprint = snapshot.fingerprint,
          .movable_scope = scope,
          .explored_states = explored,
          .elapsed_ms = control.elapsed_ms(),
          .message_hu = u"Az időkeret lejárt; a projekt változatlan maradt, és teljes alkalmazható újratervezés nem "
                        u"bizonyított."_s};
}

namespace {

using Exit = std::optional<RegenerationResult>;

// The part of a stage's proposal that the planner placed where the proposal keeps it: its
// assignments and its placements on the planner's working copy. A deeper stage takes it as
// its construction instead of building the timetable again.
struct StageContinuation {
  std::vector<PlannedAssignment> assignments{};
  std::vector<Placement> placements{};
};

// What one stage of a run ends with, and what the comparison between stages reads.
struct RegenerationStage {
  RegenerationResult result{};
  bool searched = false;              // the planner ran
  bool names_bound = false;           // ended without a plan for a bound that longer search keeps
  OptimizationObjectiveKey key{};     // of the proposal, when the stage has one
  StageContinuation continuation{};   // empty when the stage offers no proposal
};

bool same_cell(const Placement& first, const Placement& second) {
  return first.teaching_day_id == second.teaching_day_id && first.bell_period_id == second.bell_period_id &&
         first.teaching_period_id == second.teaching_period_id;
}

// One regeneration run: what its stages build, in the order they build it, and the stages
// themselves. Each stage either leaves its part in the run or returns the run's result.
class RegenerationRun {
 public:
  // The stage's budget bounds the search; the change set carries the run's own settings. A
  // stage that a deeper one follows hands over once it stalls; a stage after a shallower one
  // goes on from the plan that the shallower stages ended with.
  RegenerationRun(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options,
                  const SearchBudget& stage_budget, bool deeper_follows, const StageContinuation* shallower)
      : snapshot_(snapshot),
        options_(options),
        settings_(with_scope_closure(options.settings)),
        deeper_follows_(deeper_follows),
        shallower_(shallower),
        control_(stage_budget, options.cancel_event, options.clock),
        scope_(selected_card_swap_neighbourhood(
            snapshot, materialize_movable_scope(snapshot, options.protection, /*accept_scope_closure=*/true),
            settings_)) {}

  RegenerationStage run() {
    if (Exit exit = admit()) return {.result = std::move(*exit)};
    if (Exit exit = judge_start()) return {.result = std::move(*exit)};
    if (Exit exit = free_targets()) return {.result = std::move(*exit)};
    if (Exit exit = plan()) return {.result = std::move(*exit), .searched = true};
    if (Exit exit = judge_plan()) return {.result = std::move(*exit), .searched = true};
    RegenerationResult decided = decide();
    StageContinuation continuation = decided.change_set ? continuation_of_proposal() : StageContinuation{};
    const bool names_bound = !decided.change_set && named_bound().has_value();
    return {.result = std::move(decided),
            .searched = true,
            .names_bound = names_bound,
            .key = proposed_key_,
            .continuation = std::move(continuation)};
  }

 private:
  // A linked unit is always re-planned whole, so the closure is part of every run, and of
  // the settings fingerprint that its change set carries.
  static OptimisationSettings with_scope_closure(OptimisationSettings settings) {
    settings.accept_scope_closure = true;
    return settings;
  }

  RegenerationResult result(RegenerationStatus status, const QString& message, int explored = 0) const {
    return {.status = status,
            .snapshot_fingerprint = snapshot_.fingerprint,
            .movable_scope = scope_,
            .explored_states = explored,
            .elapsed_ms = control_.elapsed_ms(),
            .message_hu = message};
  }
  RegenerationResult cancelled() const { return PartialRegenerationService::cancelled(snapshot_, scope_, control_); }
  bool cancel_requested() const { return options_.cancel_event.is_set(); }
  void report(int done, int total, const QString& stage) const {
    if (options_.progress) options_.progress(done, total, stage);
  }

  // The targets and whether the budget admits them.
  Exit admit() {
    targets_ = sorted_distinct(scope_.movable_card_ids + scope_.unplaced_card_ids);
    report(0, static_cast<int>(targets_.size()), u"Az érintett órák előkészítése"_s);
    if (cancel_requested()) return cancelled();
    if (targets_.isEmpty()) return result(RegenerationStatus::NoPlan, u"A hatókörben nincs újratervezhető órakártya."_s);
    if (const std::optional<BudgetRefusal> refusal = budget_refusal(control_.budget(), targets_.size())) {
      return result(RegenerationStatus::NotProven,
                    *refusal == BudgetRefusal::TooManyCards
                        ? too_many_cards_message()
                        : u"A tervezéshez nem áll rendelkezésre idő, ezért nem készült új terv."_s);
    }
    return std::nullopt;
  }

  // The full check of the starting timetable; its errors on movable cards narrow the targets
  // to the cards around them unless the run is a full regeneration.
  Exit judge_start() {
    before_ = snapshot_.project.placements;
    evaluator_ = detached_planning_workspace(snapshot_.project, snapshot_.context);
    baseline_check_ = evaluator_->checks().evaluate_placement_snapshot(evaluator_->ordered_placements());

    const QSet<QString> movable(scope_.movable_card_ids.begin(), scope_.movable_card_ids.end());
    QStringList seeds;
    for (const CheckIssue& error : baseline_check_.errors) {
      for (const QString& id : error.lesson_card_ids) {
        if (movable.contains(id)) seeds.push_back(id);
      }
    }
    seeds = sorted_distinct(seeds);
    if (!seeds.isEmpty() && !settings_.full_regeneration) {
      targets_ = repair_neighbourhood(snapshot_.project, scope_, seeds);
      report(0, static_cast<int>(targets_.size()), u"Az új kapcsolatokhoz szükséges órák átrendezése"_s);
    }
    for (const CheckIssue& error : baseline_check_.errors) {
      if (error.check_type == REGENERATION_CAPACITY_CHECK_TYPE) {
        return result(RegenerationStatus::InvalidConfiguration, error.description);
      }
    }
    return std::nullopt;
  }

  // The planner's working copy: the project without the targets' placements.
  Exit free_targets() {
    try {
      ProjectAggregate freed = snapshot_.project;
      for (const QString& id : targets_) freed.placements.erase(id);
      freed.validate();
      working_ = detached_planning_workspace(freed, snapshot_.context);
    } catch (const ZorvekError&) {
      working_.reset();
    } catch (const std::invalid_argument&) {
      working_.reset();
    }
    if (working_) return std::nullopt;
    return result(RegenerationStatus::InvalidConfiguration,
                  u"A tervezés a projekt egyik hibás beállítása miatt nem indítható. Nyisd meg az Ellenőrzések "
                  u"oldalt a részletekhez."_s);
  }

  // The construction planner over the targets, each card's former cell tried first.
  Exit plan() {
    const SearchBudget& budget = control_.budget();
    const CancellationEvent& event = options_.cancel_event;
    // The exact construction of very large frontiers pays off only when something is new.
    const PlanningDepthSettings depth = planning_depth_settings(budget);
    const bool large_global = depth.large_global_construction &&
                              std::any_of(targets_.begin(), targets_.end(),
                                          [&](const QString& id) { return !before_.contains(id); });
    // A stage that a deeper one follows hands its plan over once it stops placing more, or once
    // its complete plan stops changing, instead of waiting for its clock; the deeper stage goes
    // on from it.
    if (deeper_follows_ && budget.hard_time_limit_s) {
      control_.watch_for_stall(stall_window_s(*budget.hard_time_limit_s, static_cast<std::size_t>(targets_.size())));
    }
    PlannerOptions planner_options{
        .should_stop = [this] { return control_.search_should_stop(); },
        .is_cancelled = [event] { return event.is_set(); },
        .remaining_time_s = [this] { return control_.remaining_s(); },
        .progress =
            [this](int done, int total, const QString& stage) {
              if (options_.progress) options_.progress(done, total, stage);
            },
        .plan_at_report = [this](const OrderedMap<QString, Placement>& placements) { control_.note_plan(placements); },
        .max_explored_targets = budget.state_limit,
        .improve_quality = settings_.full_regeneration || baseline_check_.errors.empty(),
        // A complete plan is improved on the stage's own clock.
        .begin_quality_phase = [this] { control_.start_timed_phase(); },
        .prepared_global_domains = snapshot_.prepared_global_domains,
        .large_global_construction = large_global,
        .global_construction_time_limit_s = depth.global_construction_time_limit_s,
    };
    for (const QString& id : targets_) {
      if (const Placement* start = before_.find(id)) {
        planner_options.preferred_period_ids.emplace(id, start->teaching_period_id);
        planner_options.preferred_placements.emplace(id, *start);
      }
    }
    if (shallower_ != nullptr) planner_options.starting_assignments = continue_from(*shallower_);
    IncrementalPlacementPlanner planner(*working_, depth.strategy, std::move(planner_options));
    outcome_ = run_construction(planner, targets_);
    planned_ = working_->placements();
    if (cancel_requested()) return cancelled();
    // Work finished past the hard limit is dropped: the run's time was promised to the user.
    if (control_.hard_deadline_reached()) {
      return PartialRegenerationService::stopped(snapshot_, scope_, control_, outcome_.explored_targets);
    }
    return std::nullopt;
  }

  // The shallower stages' plan of the targets on the working copy, as the planner's starting
  // assignments; every stage frees the same targets of the same timetable, so the rest of the
  // working copy is the shallower stage's as well.
  std::vector<PlannedAssignment> continue_from(const StageContinuation& shallower) {
    const QSet<QString> targets(targets_.begin(), targets_.end());
    OrderedMap<QString, Placement> placements = working_->placements();
    std::vector<PlannedAssignment> assignments;
    for (std::size_t index = 0; index < shallower.assignments.size(); ++index) {
      const PlannedAssignment& assignment = shallower.assignments[index];
      if (!targets.contains(assignment.lesson_id)) continue;
      placements.insert_or_assign(assignment.lesson_id, shallower.placements[index]);
      assignments.push_back(assignment);
    }
    working_->restore_placements(placements);
    return assignments;
  }

  // What a deeper stage goes on from: the planner's assignments that the decided proposal
  // keeps in the planner's cell. A card that the checked partial result put back or left out
  // is left out with its whole unit, which the deeper stage then plans again as a whole.
  StageContinuation continuation_of_proposal() const {
    QSet<QString> dropped;
    for (const PlannedAssignment& assignment : outcome_.assignments) {
      const Placement* planned = planned_.find(assignment.lesson_id);
      const Placement* kept = after_.find(assignment.lesson_id);
      if (planned == nullptr || kept == nullptr || !same_cell(*planned, *kept)) dropped.insert(assignment.lesson_id);
    }
    for (const QStringList& unit : scope_.atomic_units) {
      if (!shares_any(unit, dropped)) continue;
      for (const QString& id : unit) dropped.insert(id);
    }
    StageContinuation continuation;
    for (const PlannedAssignment& assignment : outcome_.assignments) {
      if (dropped.contains(assignment.lesson_id)) continue;
      continuation.assignments.push_back(assignment);
      continuation.placements.push_back(planned_.at(assignment.lesson_id));
    }
    return continuation;
  }

  // The planner's timetable judged against the start; when it is no valid proposal, the
  // checked part of it that is.
  Exit judge_plan() {
    // One evaluator measures both timetables; it reads the evaluator workspace's project,
    // which holds the starting placements and then the proposal.
    principles_.emplace(evaluator_->project());
    baseline_ = JudgedTimetable{.placements = before_,
                                .check = baseline_check_,
                                .quality = principles_->plan_quality(before_, baseline_check_.warnings)};
    frame_.emplace(evaluator_->project(), scope_);
    baseline_key_ = optimisation_objective(*frame_, before_, baseline_).key();
    judge(proposal_from(working_->placements(), before_, scope_.movable_card_ids));
    search_fault_ = fault_;
    search_disturbed_units_ = disturbed_units_;
    if (cancel_requested()) return cancelled();

    // A search that ended without a valid timetable still offers what it placed, checked: the
    // cards it left out or that break a rule keep or regain their starting cells, and the
    // advice says why the rest stays out.
    if (!valid_) {
      const RegenerationPartialResult rest = best_valid_partial_regeneration(
          *working_, before_, targets_, scope_.atomic_units, baseline_check_.errors, outcome_.deferrals,
          [this] { return control_.finalization_should_abort(); });
      if (cancel_requested()) return cancelled();
      advice_ = rank_advisor_suggestions(evidence_from_plan(BatchPlacementPlan{.skipped = rest.skips}));
      judge(proposal_from(working_->placements(), before_, scope_.movable_card_ids));
      // Back where it started is no proposal.
      partial_ = !changed_placement_ids(before_, after_).isEmpty();
      if (!partial_) fault_ = ProposalFault::NoCheckedPart;
      valid_ = valid_ && partial_;
    }
    return std::nullopt;
  }

  // Judges `after` as the proposal: its check, quality and key, and whether it may be offered.
  void judge(OrderedMap<QString, Placement> after) {
    after_ = std::move(after);
    proposal_ = judge_timetable(*evaluator_, *principles_, after_);
    proposed_key_ = optimisation_objective(*frame_, before_, proposal_).key();
    const bool keeps_placed = std::all_of(scope_.placed_card_ids.begin(), scope_.placed_card_ids.end(),
                                          [&](const QString& id) { return after_.contains(id); });
    const bool keeps_fixed =
        std::none_of(scope_.protected_card_ids.begin(), scope_.protected_card_ids.end(),
                     [&](const QString& id) { return placement_differs(before_, after_, id); }) &&
        std::none_of(scope_.outside_fixed_card_ids.begin(), scope_.outside_fixed_card_ids.end(),
                     [&](const QString& id) { return placement_differs(before_, after_, id); });
    disturbed_units_ = frame_->distinct_unit_count(disturbed_placement_ids(before_, after_));
    if (!proposal_.check.errors.empty()) {
      fault_ = ProposalFault::BreaksRule;
    } else if (!keeps_placed || after_.size() < before_.size()) {
      fault_ = ProposalFault::LosesPlacedCard;
    } else if (!keeps_fixed) {
      fault_ = ProposalFault::MovesFixedCard;
    } else if (disturbed_units_ > settings_.change_budget) {
      fault_ = ProposalFault::OverChangeBudget;
    } else if (proposed_key_ > baseline_key_ ||
               // The session applies a change set only when its own quality key does not grow, so
               // a proposal that it would refuse is no proposal.
               change_set_quality_key(baseline_.check, baseline_.quality) <
                   change_set_quality_key(proposal_.check, proposal_.quality)) {
      fault_ = ProposalFault::RanksWorse;
    } else {
      fault_ = ProposalFault::None;
    }
    valid_ = fault_ == ProposalFault::None;
  }

  // Why the run ends without a plan: the bound that kept its last proposal out, or, when none
  // can be named, that the search did not get every card back in place.
  QString refusal_message() const {
    if (std::optional<QString> bound = named_bound()) return *bound;
    if (fault_ == ProposalFault::NoCheckedPart && before_.empty()) {
      return u"Az időkeretben egyetlen órát sem sikerült szabályosan elhelyezni; a projekt változatlan. Próbáld "
             u"meg a Normál vagy Alapos tervezési módot."_s;
    }
    return u"Az időkeretben nem sikerült minden korábban elhelyezett kártyát szabályosan visszahelyezni; a projekt "
           u"változatlan."_s;
  }

  // The bound that kept the last judged proposal out and that no longer search would lift: an
  // error between cards the run may not move, the change budget, or a worse timetable. When the
  // checked part of an invalid search result is the start itself, that part tells nothing, and
  // the bound is the one that kept the search's own plan out. Every refusal goes through here,
  // so the message names the same bound whichever way the run got there.
  std::optional<QString> named_bound() const {
    if (valid_) return std::nullopt;
    const bool back_at_start = fault_ == ProposalFault::NoCheckedPart;
    const ProposalFault fault = back_at_start ? search_fault_ : fault_;
    if (const CheckIssue* fixed = error_beyond_targets(); fixed != nullptr && fault == ProposalFault::BreaksRule) {
      return u"Kötelező szabály sérül olyan órák között, amelyeket ez a futás nem mozdíthat (védett vagy a körön "
             u"kívüli órák): %1 A projekt változatlan. Javítsd ezt a hibát, vagy vedd le az érintett "
             u"órákról a védelmet, illetve vedd fel őket a körbe."_s.arg(sentence(fixed->description));
    }
    switch (fault) {
      case ProposalFault::OverChangeBudget:
        return u"A terv %1 már elhelyezett óracsoportot mozdítana el, többet a változtatási keretnél (%2); a projekt "
               u"változatlan. Emeld a változtatási keretet, vagy válassz kisebb kört."_s
            .arg(back_at_start ? search_disturbed_units_ : disturbed_units_)
            .arg(settings_.change_budget);
      case ProposalFault::RanksWorse:
        return u"A keresés terve rosszabb lett volna a kiinduló órarendnél; a projekt változatlan."_s;
      case ProposalFault::None:
      case ProposalFault::BreaksRule:
      case ProposalFault::LosesPlacedCard:
      case ProposalFault::MovesFixedCard:
      case ProposalFault::NoCheckedPart:
        break;
    }
    return std::nullopt;
  }

  // The first error of the last judged timetable that names cards and none of the targets: no
  // proposal of this run can mend it, however long it searches or however much it may change.
  const CheckIssue* error_beyond_targets() const {
    const QSet<QString> targets(targets_.begin(), targets_.end());
    for (const CheckIssue& error : proposal_.check.errors) {
      if (error.lesson_card_ids.isEmpty()) continue;
      if (std::none_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                       [&](const QString& id) { return targets.contains(id); })) {
        return &error;
      }
    }
    return nullptr;
  }

  // A check's description as a sentence of the message: with its closing full stop.
  static QString sentence(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.endsWith(u'.') ? trimmed : trimmed + u'.';
  }

  // The result of a judged proposal: refused, no better than the start, or a change set.
  RegenerationResult decide() {
    const int explored = outcome_.explored_targets;
    const double elapsed_ms = control_.elapsed_ms();
    const auto without_plan = [&](RegenerationStatus status, const QString& message) {
      RegenerationResult refused = result(status, message, explored);
      refused.elapsed_ms = elapsed_ms;
      refused.advisor = std::move(advice_);
      return refused;
    };
    if (!valid_ || (!complete() && !(proposed_key_ < baseline_key_))) keep_start_when_offerable();
    if (!valid_) {
      const bool bounded = outcome_.timed_out || outcome_.state_exhausted || control_.timed_out();
      return without_plan(bounded ? RegenerationStatus::NotProven : RegenerationStatus::NoPlan, refusal_message());
    }

    if (!complete() && !(proposed_key_ < baseline_key_)) {
      return without_plan(RegenerationStatus::NoPlan, u"Nem készült a kiindulónál jobb alkalmazható terv."_s);
    }
    PlanningChangeSet change_set = build_planning_change_set(PlanningMode::Regeneration, snapshot_, scope_, settings_,
                                                             *frame_, baseline_, proposal_, explored, elapsed_ms);
    RegenerationResult improved = result(complete() ? RegenerationStatus::Complete : RegenerationStatus::ImprovedScope,
                                         success_message(), explored);
    improved.elapsed_ms = elapsed_ms;
    improved.change_set = std::move(change_set);
    improved.advisor = std::move(advice_);
    return improved;
  }

  // A partial result is no complete regeneration, even when every card has a place again.
  bool complete() const {
    return !partial_ && std::all_of(targets_.begin(), targets_.end(), [&](const QString& id) { return after_.contains(id); });
  }

  // A search that found nothing better still ends with a plan: the starting timetable, when
  // it breaks no rule and holds every target, is the proposal that changes nothing.
  void keep_start_when_offerable() {
    const bool offerable = baseline_check_.errors.empty() &&
                           std::all_of(targets_.begin(), targets_.end(), [&](const QString& id) { return before_.contains(id); });
    if (!offerable) return;
    after_ = before_;
    proposal_ = baseline_;
    proposed_key_ = baseline_key_;
    valid_ = true;
    fault_ = ProposalFault::None;
    partial_ = false;
    advice_.clear();
  }

  QString success_message() const {
    if (partial_) {
      return u"A keresés nem készített teljes, szabályos tervet; az eddig elhelyezett órák ellenőrzött része "
             u"alkalmazható. A korábban elhelyezett, újra nem tervezett órák a helyükön maradnak."_s +
             emergency_note();
    }
    const int repaired = baseline_key_.tiers[0] - proposed_key_.tiers[0];
    if (repaired > 0) {
      return u"%1 kötelező hibát kijavított; minden korábban elhelyezett érintett kártya elhelyezve maradt, a "
             u"védett és a hatókörön kívüli elhelyezések változatlanok."_s.arg(repaired) +
             emergency_note();
    }
    if (!scope_.swap_partner_card_ids.isEmpty()) {
      return u"A kijelölt órakártyák helyet kaptak; csak a szükséges cserepartnerek mozdulhattak, a többi elhelyezés "
             u"változatlan maradt."_s +
             emergency_note();
    }
    return u"Minden korábban elhelyezett érintett kártya elhelyezve maradt; a védett és a hatókörön kívüli "
           u"elhelyezések változatlanok."_s +
           emergency_note();
  }

  QString emergency_note() const {
    return proposal_.quality.emergency_card_ids.isEmpty()
               ? QString()
               : u" Kényszermegoldás: a választott idő alatt nem találtunk megfelelő normál időpontot."_s;
  }

  const PlanningSnapshot& snapshot_;
  const PlanningModeRunOptions& options_;
  const OptimisationSettings settings_;
  const bool deeper_follows_;
  const StageContinuation* const shallower_;  // none for the first stage
  SearchControl control_;
  const MaterializedMovableScope scope_;
  QStringList targets_{};
  OrderedMap<QString, Placement> before_{};
  std::unique_ptr<PlanningWorkspace> evaluator_{};  // full checks only
  PlacementPreview baseline_check_{};
  std::unique_ptr<PlanningWorkspace> working_{};  // the planner's
  IncrementalPlanOutcome outcome_{};
  OrderedMap<QString, Placement> planned_{};  // the working copy as the planner left it
  std::optional<TimetablePrinciplesEvaluator> principles_{};
  std::optional<ObjectiveFrame> frame_{};
  JudgedTimetable baseline_{};
  OptimizationObjectiveKey baseline_key_{};
  OrderedMap<QString, Placement> after_{};
  JudgedTimetable proposal_{};
  OptimizationObjectiveKey proposed_key_{};
  bool valid_ = false;
  ProposalFault fault_ = ProposalFault::None;
  int disturbed_units_ = 0;  // of the last judged proposal
  ProposalFault search_fault_ = ProposalFault::None;  // of the search's own plan, before any checked part
  int search_disturbed_units_ = 0;
  bool partial_ = false;
  std::vector<AdvisorSuggestion> advice_{};
};

// More cards placed, then the smaller objective; a stage without a plan never wins over one
// with a plan. Of two stages without one, the one whose reason is a bound that more time does
// not lift tells the run's reason, and otherwise the deeper one, which had the time the
// shallower one left: a shallower stage that only ran out of its share of the clock does not
// hide the change budget or the error that the deeper stage met.
bool ends_better(const RegenerationStage& candidate, const RegenerationStage& kept) {
  if (!candidate.result.change_set && !kept.result.change_set) return candidate.names_bound || !kept.names_bound;
  if (!candidate.result.change_set) return false;
  if (!kept.result.change_set) return true;
  const std::size_t placed = candidate.result.change_set->after_placements.size();
  const std::size_t kept_placed = kept.result.change_set->after_placements.size();
  if (placed != kept_placed) return placed > kept_placed;
  return candidate.key < kept.key;
}

// How much of the whole timetable a stage's proposal leaves out, by the regeneration's own
// count of the required lessons without a place.
struct RegenerationLeftOut {
  bool complete = false;
  bool far = false;  // so much that a deeper stage's continuation of it may be a dead end
  int placed = 0;
  int total = 0;  // placed and left out
};

RegenerationLeftOut regeneration_left_out(const RegenerationStage& stage) {
  if (!stage.result.change_set) return {};
  const int unplaced = stage.key.tiers[1];  // the key's second tier: the unplaced count
  const int placed = static_cast<int>(stage.result.change_set->after_placements.size());
  return {.complete = unplaced == 0, .far = far_from_complete(unplaced, placed + unplaced), .placed = placed,
          .total = placed + unplaced};
}

bool was_cancelled(const RegenerationStage& stage) { return stage.result.status == RegenerationStatus::Cancelled; }

// A regeneration stage after a shallower one: its runs go on from the shallower stage's
// continuation, and an ending counts the regeneration's required lessons.
class RegenerationContinuation final : public ContinuedStage<RegenerationStage> {
 public:
  RegenerationContinuation(const PlanningSnapshot& snapshot, const PlanningModeRunOptions& options)
      : snapshot_(snapshot), options_(options) {}

  RegenerationStage run(const SearchBudget& budget, const RegenerationStage* from, bool deeper_follows) override {
    return RegenerationRun(snapshot_, options_, budget, deeper_follows, from ? &from->continuation : nullptr).run();
  }
  bool far_from_complete(const RegenerationStage& shallower) const override {
    return regeneration_left_out(shallower).far;
  }
  bool complete(const RegenerationStage& ending) const override { return regeneration_left_out(ending).complete; }
  int placed(const RegenerationStage& ending) const override { return regeneration_left_out(ending).placed; }
  int total(const RegenerationStage& ending) const override { return regeneration_left_out(ending).total; }
  // Before any search the answer is the same at every depth.
  bool settled(const RegenerationStage& ending) const override { return !ending.searched || was_cancelled(ending); }
  bool cancelled(const RegenerationStage& ending) const override { return was_cancelled(ending); }
  bool ends_better(const RegenerationStage& candidate, const RegenerationStage& kept) const override {
    return zorvek::ends_better(candidate, kept);
  }
  void set_elapsed_ms(RegenerationStage& ending, double elapsed_ms) const override {
    ending.result.elapsed_ms = elapsed_ms;
  }

 private:
  const PlanningSnapshot& snapshot_;
  const PlanningModeRunOptions& options_;
};

// The regeneration's depths: each stage goes on from the ending that the last depth kept.
class RegenerationDepths final : public DepthRuns<RegenerationStage> {
 public:
  RegenerationDepths(RegenerationContinuation& stage, const PlanningModeRunOptions& options)
      : stage_(stage), options_(options) {}

  RegenerationStage run_once(const SearchBudget& budget, bool deeper_follows) override {
    return continued_stage_ending(budget, options_.clock, kept_ending_ ? &*kept_ending_ : nullptr, deeper_follows,
                                  stage_);
  }
  void depth_ended(const SearchBudget& budget, const RegenerationStage& ending) override {
    kept_ending_ = ending;
    if (options_.regeneration_depth_ended) options_.regeneration_depth_ended(budget, ending.result);
  }

 private:
  RegenerationContinuation& stage_;
  const PlanningModeRunOptions& options_;
  std::optional<RegenerationStage> kept_ending_{};
};

}  // namespace

RegenerationResult PartialRegenerationService::run(const PlanningSnapshot& snapshot,
                                                   const PlanningModeRunOptions& options) const {
  RegenerationContinuation stage(snapshot, options);
  RegenerationDepths depths(stage, options);
  return run_in_depth_stages(options.settings.budget, options.clock, depths, stage).result;
}

}  // namespace zorvek
