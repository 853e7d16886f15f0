#include "application/planning/services/partial_regeneration_service.h"

#include "application/planning/engine/incremental_planner.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/planning_advisor.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/regeneration_partial_result.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

const QString CAPACITY_CHECK_TYPE = u"group_placement_capacity_insufficient"_s;

bool week_fits(const QString& first, const QString& second) {
  return first == u"every" || second == u"every" || first == second;
}

bool shares_any(const QStringList& ids, const QSet<QString>& seeds) {
  return std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return seeds.contains(id); });
}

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
             week_fits(std::get<2>(cell), card->week_mode);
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

RegenerationResult PartialRegenerationService::run(const PlanningSnapshot& snapshot,
                                                   const PlanningModeRunOptions& options) const {
  // A linked unit is always re-planned whole, so the closure is part of every run, and of
  // the settings fingerprint that its change set carries.
  OptimisationSettings settings = options.settings;
  settings.accept_scope_closure = true;
  const SearchBudget& budget = settings.budget;
  const CancellationEvent& event = options.cancel_event;
  const SearchControl control(budget, event, options.clock);
  const ProjectAggregate& project = snapshot.project;
  const MaterializedMovableScope scope = selected_card_swap_neighbourhood(
      snapshot, materialize_movable_scope(snapshot, options.protection, /*accept_scope_closure=*/true), settings);
  const auto result = [&](RegenerationStatus status, const QString& message, int explored = 0) {
    return RegenerationResult{.status = status,
                              .snapshot_fingerprint = snapshot.fingerprint,
                              .movable_scope = scope,
                              .explored_states = explored,
                              .elapsed_ms = control.elapsed_ms(),
                              .message_hu = message};
  };
  const auto report = [&](int done, int total, const QString& stage) {
    if (options.progress) options.progress(done, total, stage);
  };

  QStringList targets = sorted_distinct(scope.movable_card_ids + scope.unplaced_card_ids);
  report(0, static_cast<int>(targets.size()), u"Az érintett órák előkészítése"_s);
  if (event.is_set()) return cancelled(snapshot, scope, control);
  if (targets.isEmpty()) return result(RegenerationStatus::NoPlan, u"A hatókörben nincs újratervezhető órakártya."_s);
  if (budget.state_limit <= 0 || budget.max_cards <= 0 || targets.size() > budget.max_cards) {
    const bool over = budget.max_cards > 0 && targets.size() > budget.max_cards;
    return result(RegenerationStatus::NotProven,
                  over ? u"A kijelölt órakártyák száma meghaladja a választott tervezési mód ajánlott méretét."_s
                       : u"A tervezéshez nem áll rendelkezésre idő, ezért nem készült új terv."_s);
  }

  const OrderedMap<QString, Placement> before = project.placements;
  const std::unique_ptr<PlanningWorkspace> evaluator = detached_planning_workspace(project, snapshot.context);
  const PlacementPreview baseline_check =
      evaluator->checks().evaluate_placement_snapshot(evaluator->ordered_placements());

  const QSet<QString> movable(scope.movable_card_ids.begin(), scope.movable_card_ids.end());
  QStringList seeds;
  for (const CheckIssue& error : baseline_check.errors) {
    for (const QString& id : error.lesson_card_ids) {
      if (movable.contains(id)) seeds.push_back(id);
    }
  }
  seeds = sorted_distinct(seeds);
  if (!seeds.isEmpty() && !settings.full_regeneration) {
    targets = repair_neighbourhood(project, scope, seeds);
    report(0, static_cast<int>(targets.size()), u"Az új kapcsolatokhoz szükséges órák átrendezése"_s);
  }
  for (const CheckIssue& error : baseline_check.errors) {
    if (error.check_type == CAPACITY_CHECK_TYPE) return result(RegenerationStatus::InvalidConfiguration, error.description);
  }

  std::unique_ptr<PlanningWorkspace> working;
  try {
    ProjectAggregate freed = project;
    for (const QString& id : targets) freed.placements.erase(id);
    freed.validate();
    working = detached_planning_workspace(freed, snapshot.context);
  } catch (const ZorvekError&) {
    working.reset();
  } catch (const std::invalid_argument&) {
    working.reset();
  }
  if (!working) {
    return result(RegenerationStatus::InvalidConfiguration,
                  u"A tervezés a projekt egyik hibás beállítása miatt nem indítható. Nyisd meg az Ellenőrzések oldalt "
                  u"a részletekhez."_s);
  }

  // The exact construction of very large frontiers pays off only when something is new.
  const PlanningDepthSettings depth = planning_depth_settings(budget);
  const bool large_global = depth.large_global_construction &&
                            std::any_of(targets.begin(), targets.end(),
                                        [&](const QString& id) { return !before.contains(id); });
  PlannerOptions planner_options{
      .should_stop = [&control] { return control.search_should_stop(); },
      .is_cancelled = [event] { return event.is_set(); },
      .remaining_time_s = [&control] { return control.remaining_s(); },
      .progress = options.progress,
      .max_explored_targets = budget.state_limit,
      .improve_quality = settings.full_regeneration || baseline_check.errors.empty(),
      .prepared_global_domains = snapshot.prepared_global_domains,
      .large_global_construction = large_global,
      .global_construction_time_limit_s = depth.global_construction_time_limit_s,
  };
  for (const QString& id : targets) {
    if (const Placement* start = before.find(id)) {
      planner_options.preferred_period_ids.emplace(id, start->teaching_period_id);
      planner_options.preferred_placements.emplace(id, *start);
    }
  }
  IncrementalPlacementPlanner planner(*working, depth.strategy, std::move(planner_options));
  const IncrementalPlanOutcome outcome = planner.run(targets);
  const int explored = outcome.explored_targets;
  if (event.is_set()) return cancelled(snapshot, scope, control);
  // Work finished past the hard limit is dropped: the run's time was promised to the user.
  if (control.hard_deadline_reached()) return stopped(snapshot, scope, control, explored);

  // One evaluator measures both timetables; it reads the evaluator workspace's project,
  // which holds the starting placements and then the proposal.
  const TimetablePrinciplesEvaluator principles(evaluator->project());
  const JudgedTimetable baseline{.placements = before,
                                 .check = baseline_check,
                                 .quality = principles.plan_quality(before, baseline_check.warnings)};
  const ObjectiveFrame frame(evaluator->project(), scope);
  const OptimizationObjectiveKey baseline_key = optimisation_objective(frame, before, baseline).key();
  const auto judged = [&](const OrderedMap<QString, Placement>& after) {
    JudgedTimetable proposal = judge_timetable(*evaluator, principles, after);
    OptimizationObjectiveKey key = optimisation_objective(frame, before, proposal).key();
    const bool keeps_placed = std::all_of(scope.placed_card_ids.begin(), scope.placed_card_ids.end(),
                                          [&](const QString& id) { return after.contains(id); });
    const bool keeps_fixed =
        std::none_of(scope.protected_card_ids.begin(), scope.protected_card_ids.end(),
                     [&](const QString& id) { return placement_differs(before, after, id); }) &&
        std::none_of(scope.outside_fixed_card_ids.begin(), scope.outside_fixed_card_ids.end(),
                     [&](const QString& id) { return placement_differs(before, after, id); });
    const bool valid =
        proposal.check.errors.empty() &&
        proposal.quality.principle_mandatory_violations <= baseline.quality.principle_mandatory_violations &&
        keeps_placed && after.size() >= before.size() && keeps_fixed &&
        frame.distinct_unit_count(changed_placement_ids(before, after)) <= settings.change_budget &&
        !(key > baseline_key) &&
        // The session applies a change set only when its own quality key does not grow, so a
        // proposal that it would refuse is no proposal.
        !(change_set_quality_key(baseline.check, baseline.quality) <
          change_set_quality_key(proposal.check, proposal.quality));
    return std::make_tuple(std::move(proposal), std::move(key), valid);
  };
  OrderedMap<QString, Placement> after = proposal_from(working->placements(), before, scope.movable_card_ids);
  auto [proposal, proposed_key, valid] = judged(after);
  if (event.is_set()) return cancelled(snapshot, scope, control);

  // A search that ended without a valid timetable still offers what it placed, checked: the
  // cards it left out or that break a rule keep or regain their starting cells, and the
  // advice says why the rest stays out.
  std::vector<AdvisorSuggestion> advice;
  bool partial = false;
  if (!valid) {
    const RegenerationPartialResult rest = best_valid_partial_regeneration(
        *working, before, targets, scope.atomic_units, baseline_check.errors, outcome.deferrals,
        [&control] { return control.finalization_should_abort(); });
    if (event.is_set()) return cancelled(snapshot, scope, control);
    advice = rank_advisor_suggestions(evidence_from_plan(BatchPlacementPlan{.skipped = rest.skips}));
    after = proposal_from(working->placements(), before, scope.movable_card_ids);
    std::tie(proposal, proposed_key, valid) = judged(after);
    // Back where it started is no proposal.
    partial = !changed_placement_ids(before, after).isEmpty();
    valid = valid && partial;
  }

  const double elapsed_ms = control.elapsed_ms();
  if (!valid) {
    const bool bounded = outcome.timed_out || outcome.state_exhausted || control.timed_out();
    RegenerationResult refused =
        result(bounded ? RegenerationStatus::NotProven : RegenerationStatus::NoPlan,
               u"Az időkeretben nem sikerült minden korábban elhelyezett kártyát szabályosan visszahelyezni; a projekt "
               u"változatlan."_s,
               explored);
    refused.elapsed_ms = elapsed_ms;
    refused.advisor = std::move(advice);
    return refused;
  }

  // A partial result is no complete regeneration, even when every card has a place again.
  const bool complete = !partial && std::all_of(targets.begin(), targets.end(),
                                                [&](const QString& id) { return after.contains(id); });
  if (!complete && !(proposed_key < baseline_key)) {
    RegenerationResult no_plan =
        result(RegenerationStatus::NoPlan, u"Nem készült a kiindulónál jobb alkalmazható terv."_s, explored);
    no_plan.elapsed_ms = elapsed_ms;
    no_plan.advisor = std::move(advice);
    return no_plan;
  }
  PlanningChangeSet change_set = build_planning_change_set(u"regeneration"_s, snapshot, scope, settings, frame,
                                                           baseline, proposal, explored, elapsed_ms);

  const int repaired = baseline_key.tiers[0] - proposed_key.tiers[0];
  const QString emergency_note =
      proposal.quality.emergency_card_ids.isEmpty()
          ? QString()
          : u" Kényszermegoldás: a választott idő alatt nem találtunk megfelelő normál időpontot."_s;
  QString message;
  if (repaired > 0) {
    message = u"%1 kötelező hibát kijavított; minden korábban elhelyezett érintett kártya elhelyezve maradt, a védett "
              u"és a hatókörön kívüli elhelyezések változatlanok."_s.arg(repaired);
  } else if (!scope.swap_partner_card_ids.isEmpty()) {
    message = u"A kijelölt órakártyák helyet kaptak; csak a szükséges cserepartnerek mozdulhattak, a többi elhelyezés "
              u"változatlan maradt."_s;
  } else {
    message = u"Minden korábban elhelyezett érintett kártya elhelyezve maradt; a védett és a hatókörön kívüli "
              u"elhelyezések változatlanok."_s;
  }
  if (partial) {
    message = u"A keresés nem készített teljes, szabályos tervet; az eddig elhelyezett órák ellenőrzött része "
              u"alkalmazható. A korábban elhelyezett, újra nem tervezett órák a helyükön maradnak."_s;
  }
  RegenerationResult improved = result(complete ? RegenerationStatus::Complete : RegenerationStatus::ImprovedScope,
                                       message + emergency_note, explored);
  improved.elapsed_ms = elapsed_ms;
  improved.change_set = std::move(change_set);
  improved.advisor = std::move(advice);
  return improved;
}

}  // namespace zorvek
