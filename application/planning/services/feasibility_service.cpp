#include "application/planning/services/feasibility_service.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/feasibility_breakdown.h"
#include "application/planning/services/final_validation_recovery.h"
#include "application/planning/services/free_cell_sweep.h"
#include "application/planning/services/placement_quarantine.h"
#include "application/planning/services/planning_advisor.h"
#include "application/planning/services/planning_deferral_categories.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/proven_contradiction.h"
#include "domain/errors.h"
#include "domain/sorted_texts.h"

#include <QSet>

#include <algorithm>
#include <map>
#include <memory>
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
std::optional<PlanningPreflightReport> preflight_for(const PlanningSnapshot& snapshot, const QStringList& expected) {
  if (snapshot.prepared_preflight && snapshot.prepared_preflight->selected_card_ids == expected) {
    return snapshot.prepared_preflight;
  }
  try {
    return run_planning_preflight(snapshot.project, expected);
  } catch (const ZorvekError&) {
    return std::nullopt;
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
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

FeasibilityResult FeasibilityService::run(const PlanningSnapshot& snapshot,
                                          const FeasibilityRunOptions& options) const {
  const std::optional<SearchBudget> shallower = shallower_stage_budget(options.budget);
  if (!shallower) return run_stage(snapshot, options);
  const double started = options.clock();
  // The first complete plan is announced once, whichever stage reaches it.
  const auto announced = std::make_shared<bool>(false);
  FeasibilityRunOptions staged = options;
  staged.timed_phase_started = [announced, callback = options.timed_phase_started] {
    if (*announced) return;
    *announced = true;
    if (callback) callback();
  };
  staged.budget = *shallower;
  FeasibilityResult first = run(snapshot, staged);
  if (!continues_after(first)) return first;
  staged.budget = budget_after_stage(options.budget, options.clock() - started);
  FeasibilityResult second = run_stage(snapshot, staged);
  if (second.status == FeasibilityStatus::Cancelled) return second;
  FeasibilityResult kept = ends_better(second, first, snapshot.project) ? std::move(second) : std::move(first);
  kept.elapsed_ms = (options.clock() - started) * 1000.0;
  return kept;
}

FeasibilityResult FeasibilityService::run_stage(const PlanningSnapshot& snapshot,
                                                const FeasibilityRunOptions& options) const {
  const SearchBudget& budget = options.budget;
  const CancellationEvent& event = options.cancel_event;
  SearchControl control(budget, event, options.clock, /*timing_active_immediately=*/false);
  const ProjectAggregate& project = snapshot.project;
  const auto report = [&](int done, int total, const QString& stage) {
    if (options.progress) options.progress(done, total, stage);
  };

  QStringList unplaced;
  for (const QString& id : snapshot.scope.unplaced_card_ids) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (!(card && card->is_locked)) unplaced.push_back(id);
  }
  const QSet<QString> unplaced_set(unplaced.begin(), unplaced.end());
  const FeasibilityBreakdown initial = feasibility_breakdown(snapshot);
  const int total = static_cast<int>(unplaced.size());
  report(0, total, u"Az órarendi adatok ellenőrzése"_s);
  if (event.is_set()) return cancelled(snapshot, control);

  const QStringList expected = sorted_distinct(unplaced.isEmpty() ? snapshot.scope.card_ids : unplaced);
  const std::optional<PlanningPreflightReport> preflight = preflight_for(snapshot, expected);
  if (!preflight) {
    return early_result(snapshot, control, FeasibilityStatus::InvalidConfiguration,
                        u"A kapcsolatok ellenőrzése nem fejezhető be. Nyisd meg a Kapcsolatok oldalt, és ellenőrizd a "
                        u"kijelölt órákat."_s,
                        initial);
  }
  const CompoundPlanningGraph& graph = preflight->graph;

  if (unplaced.isEmpty()) {
    const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(project, snapshot.context);
    const PlacementPreview check = workspace->checks().evaluate_placement_snapshot(workspace->ordered_placements());
    if (!preflight->issues.empty() || !check.errors.empty()) {
      std::vector<BottleneckEvidence> evidence;
      for (const PlanningPreflightIssue& issue : preflight->issues) evidence.push_back(preflight_evidence(issue));
      for (const CheckIssue& error : check.errors) {
        evidence.push_back(error_evidence(error, u"A jelenlegi elhelyezés megsérti a szabályt"_s));
      }
      return refusal(snapshot, control, std::move(evidence),
                     u"Nincs elhelyezetlen órakártya, de a jelenlegi helyek már nem felelnek meg az új kapcsolatoknak. "
                     u"Indíts Újratervezést; a teljes érintett kapcsolati kört a rendszer együtt kezeli."_s,
                     initial);
    }
    return early_result(snapshot, control, FeasibilityStatus::Feasible,
                        u"A hatókörben nincs elhelyezetlen órakártya."_s, initial);
  }

  if (budget.state_limit <= 0 || budget.max_cards <= 0 || total > budget.max_cards) {
    const bool over = budget.max_cards > 0 && total > budget.max_cards;
    return early_result(snapshot, control, FeasibilityStatus::NotProven,
                        over ? u"A kijelölt órakártyák száma meghaladja a választott tervezési mód ajánlott méretét."_s
                             : u"A tervezéshez nem áll rendelkezésre idő. Ettől még lehet megfelelő órarend."_s,
                        initial);
  }
  if (control.finalization_should_abort()) return stopped(snapshot, control);

  // Broken cards stay out; linked units already placed around a new card are planned again
  // as a whole together with it.
  const PlacementQuarantine quarantine = quarantine_broken_cards(project, *preflight, unplaced);
  QStringList searchable;
  for (const QString& id : unplaced) {
    if (!quarantine.card_ids.contains(id)) searchable.push_back(id);
  }
  const QSet<QString> searchable_set(searchable.begin(), searchable.end());
  std::vector<const CompoundPlanningComponent*> repair_components;
  for (const CompoundPlanningComponent& component : graph.components) {
    if (!component.ready()) continue;
    bool touches = false;
    bool placed = false;
    bool locked = false;
    for (const QString& id : component.card_ids) {
      touches = touches || searchable_set.contains(id);
      placed = placed || project.placements.contains(id);
      const LessonCard* card = project.lesson_cards.find(id);
      locked = locked || (card && card->is_locked);
    }
    if (touches && placed && !locked) repair_components.push_back(&component);
  }
  QStringList frontier = searchable;
  for (const CompoundPlanningComponent* component : repair_components) frontier += component->card_ids;
  frontier = sorted_distinct(frontier);
  const QSet<QString> frontier_set(frontier.begin(), frontier.end());

  const std::unique_ptr<PlanningWorkspace> workspace = detached_planning_workspace(project, snapshot.context);
  if (control.finalization_should_abort()) return stopped(snapshot, control);

  const std::vector<Placement> before = workspace->ordered_placements();
  std::map<QString, Placement> before_by_card;
  for (const Placement& placement : before) before_by_card.emplace(placement.lesson_card_id, placement);
  const PlacementPreview baseline = workspace->checks().evaluate_placement_snapshot(before);
  if (control.finalization_should_abort()) return stopped(snapshot, control);

  // A starting error is left in place when the run cannot make it worse than the final check
  // allows: away from the frontier, an overlap, a daily minimum, or a relation of a linked
  // unit that is planned again as a whole.
  QSet<QString> planned_compound_rules;
  for (const CompoundPlanningComponent& component : graph.components) {
    if (std::all_of(component.card_ids.begin(), component.card_ids.end(),
                    [&](const QString& id) { return frontier_set.contains(id); })) {
      for (const QString& rule_id : component.rule_ids) planned_compound_rules.insert(rule_id);
    }
  }
  int preserved = 0;
  std::vector<BottleneckEvidence> blocking;
  for (const CheckIssue& error : baseline.errors) {
    const bool away = std::none_of(error.lesson_card_ids.begin(), error.lesson_card_ids.end(),
                                   [&](const QString& id) { return frontier_set.contains(id); });
    const bool relation = error.check_type == u"lesson_relation_violation" ||
                          error.check_type == u"parallel_groups_same_time" ||
                          error.check_type == u"consecutive_lessons_required";
    if (away || PRESERVABLE_BASELINE_OVERLAP_TYPES.contains(error.check_type) ||
        error.check_type == u"teacher_daily_min" ||
        (relation && error.rule_id && planned_compound_rules.contains(*error.rule_id))) {
      ++preserved;
    } else {
      blocking.push_back(error_evidence(error, u"Kiinduló kötelező szabálysértés"_s));
    }
  }
  if (!blocking.empty()) {
    return refusal(snapshot, control, std::move(blocking),
                   u"A kiinduló órarend kötelező szabálysértést tartalmaz; előbb ezeket kell javítani."_s, initial);
  }

  if (!repair_components.empty()) {
    OrderedMap<QString, Placement> freed = workspace->placements();
    for (const CompoundPlanningComponent* component : repair_components) {
      for (const QString& id : component->card_ids) freed.erase(id);
    }
    workspace->restore_placements(freed);
  }

  // A contradiction that the exact resource core proves ends the run before the search, with
  // its rules named: the search could only spend its time on it.
  try {
    const std::optional<ProvenContradiction> contradiction = proven_resource_contradiction(
        workspace->project(), frontier, graph, [&control] { return control.finalization_should_abort(); });
    if (contradiction) {
      FeasibilityResult result =
          early_result(snapshot, control, FeasibilityStatus::Infeasible, contradiction->message_hu, initial);
      result.evidence = {contradiction->evidence};
      result.advisor = rank_advisor_suggestions(result.evidence);
      return result;
    }
  } catch (const BatchPlanningCancelled&) {
    return stopped(snapshot, control);
  }

  const PlanningDepthSettings depth = planning_depth_settings(budget);
  // The search leaves the end of the budget to the final check and the free-cell sweep, which
  // places what the search could not without moving anything.
  const double reserve_s = finalization_reserve_s(budget);
  const auto search_remaining_s = [&control, reserve_s]() -> std::optional<double> {
    const std::optional<double> remaining = control.remaining_s();
    if (!remaining) return std::nullopt;
    return std::max(0.0, *remaining - reserve_s);
  };
  PlannerOptions planner_options{
      .should_stop =
          [&control, search_remaining_s] {
            const std::optional<double> remaining = search_remaining_s();
            return control.search_should_stop() || (remaining && *remaining <= 0.0);
          },
      .is_cancelled = [event] { return event.is_set(); },
      .remaining_time_s = search_remaining_s,
      .progress = options.progress,
      .max_explored_targets = budget.state_limit,
      .improve_quality = true,
      .begin_quality_phase =
          [&control, &options] {
            control.start_timed_phase();
            if (options.timed_phase_started) options.timed_phase_started();
          },
      .prepared_global_domains = snapshot.prepared_global_domains,
      .large_global_construction = depth.large_global_construction,
      .global_construction_time_limit_s = depth.global_construction_time_limit_s,
  };
  IncrementalPlacementPlanner planner(*workspace, depth.strategy, std::move(planner_options));
  const IncrementalPlanOutcome outcome = planner.run(frontier);
  if (event.is_set()) return cancelled(snapshot, control);

  // A linked unit that the planner could not complete goes back exactly where it was.
  QSet<QString> assigned;
  for (const PlannedAssignment& assignment : outcome.assignments) assigned.insert(assignment.lesson_id);
  QSet<QString> failed_cards;
  for (const CompoundPlanningComponent* component : repair_components) {
    if (std::all_of(component->card_ids.begin(), component->card_ids.end(),
                    [&](const QString& id) { return assigned.contains(id); })) {
      continue;
    }
    for (const QString& id : component->card_ids) failed_cards.insert(id);
  }
  if (!failed_cards.isEmpty()) {
    OrderedMap<QString, Placement> restored = workspace->placements();
    for (const QString& id : failed_cards) {
      const auto kept = before_by_card.find(id);
      if (kept != before_by_card.end()) {
        restored.insert_or_assign(id, kept->second);
      } else {
        restored.erase(id);
      }
    }
    workspace->restore_placements(restored);
  }

  std::vector<BatchPlacementItem> items;
  for (const PlannedAssignment& assignment : outcome.assignments) {
    if (failed_cards.contains(assignment.lesson_id)) continue;
    items.push_back({.lesson_id = assignment.lesson_id,
                     .profile_id = assignment.profile_id,
                     .target = assignment.target,
                     .status = assignment.status,
                     .message = assignment.message,
                     .connection_label = assignment.connection_label,
                     .connection_id = assignment.connection_id,
                     .teaching_period_id = assignment.teaching_period_id});
  }

  const bool bounded = outcome.timed_out || outcome.state_exhausted;
  std::vector<BatchPlacementSkip> skipped = quarantine.skips;
  bool any_deferral = false;
  bool all_no_target = true;
  for (const PlanningDeferral& deferral : outcome.deferrals) {
    if (!unplaced_set.contains(deferral.lesson_id)) continue;
    any_deferral = true;
    const bool no_target = classify_planning_deferral(deferral.reason_code) == DEFERRAL_NO_TARGET;
    all_no_target = all_no_target && no_target;
    BatchPlacementSkip skip{.lesson_id = deferral.lesson_id,
                            .profile_id = deferral.profile_id,
                            .reason = deferral.reason,
                            .reason_code = deferral.reason_code,
                            .title = deferral.title,
                            .guidance = deferral.guidance,
                            .detail = deferral.detail,
                            .related_rule_ids = deferral.related_rule_ids,
                            .related_lesson_ids = deferral.related_lesson_ids};
    if (bounded && no_target) {
      reword_as_search_limit(skip);
    }
    skipped.push_back(std::move(skip));
  }

  report(total, total, u"Hiteles végellenőrzés"_s);
  const FinalValidationOutcome validation =
      recover_final_validation_conflicts(*workspace, baseline.errors, before_by_card, items, unplaced, graph);
  skipped.insert(skipped.end(), validation.validation_skips.begin(), validation.validation_skips.end());
  if (event.is_set()) return cancelled(snapshot, control);

  if (!validation.introduced_errors.empty()) {
    FeasibilityResult result = early_result(
        snapshot, control, FeasibilityStatus::NotProven,
        u"A végső ellenőrzés olyan ütközést talált, amelyet nem lehetett egyetlen érintett órához kötni. A kiinduló "
        u"órarend változatlan maradt."_s,
        feasibility_breakdown(snapshot, {}, skipped));
    result.evidence = evidence_from_plan(BatchPlacementPlan{.skipped = skipped});
    result.advisor = rank_advisor_suggestions(result.evidence);
    copy_counters(outcome, result);
    return result;
  }

  // A card is reported as having no place only after every free legal cell of the finished
  // plan was tried for it.
  std::vector<BatchPlacementItem> retained = validation.retained_items;
  std::vector<Placement> after_placements = validation.after_placements;
  std::vector<CheckIssue> final_warnings = validation.final_check.warnings;
  QSet<QString> linked_ids;
  for (const CompoundPlanningComponent& component : graph.components) {
    for (const QString& id : component.card_ids) linked_ids.insert(id);
  }
  const auto placeless = [](const BatchPlacementSkip& skip) {
    const QString category = classify_planning_deferral(skip.reason_code);
    return category == DEFERRAL_NO_TARGET || category == DEFERRAL_SEARCH_LIMIT;
  };
  std::vector<FreeCellSweepCard> sweep_cards;
  for (const BatchPlacementSkip& skip : skipped) {
    if (unplaced_set.contains(skip.lesson_id) && !quarantine.card_ids.contains(skip.lesson_id) &&
        !linked_ids.contains(skip.lesson_id) && !skip.profile_id.isEmpty() && placeless(skip)) {
      sweep_cards.push_back({.lesson_id = skip.lesson_id, .profile_id = skip.profile_id});
    }
  }
  bool sweep_finished = true;
  if (!sweep_cards.empty()) {
    const FreeCellSweepOutcome sweep = place_on_free_legal_cells(
        *workspace, sweep_cards, baseline.errors, [&control] { return control.finalization_should_abort(); });
    if (event.is_set()) return cancelled(snapshot, control);
    sweep_finished = sweep.finished;
    QSet<QString> swept;
    for (const BatchPlacementItem& item : sweep.items) swept.insert(item.lesson_id);
    std::erase_if(skipped, [&](const BatchPlacementSkip& skip) { return swept.contains(skip.lesson_id); });
    retained.insert(retained.end(), sweep.items.begin(), sweep.items.end());
    if (!sweep.items.empty()) {
      after_placements = workspace->ordered_placements();
      final_warnings = workspace->checks().evaluate_placement_snapshot(after_placements).warnings;
    }
    if (!sweep_finished) {
      for (BatchPlacementSkip& skip : skipped) {
        if (classify_planning_deferral(skip.reason_code) == DEFERRAL_NO_TARGET && unplaced_set.contains(skip.lesson_id)) {
          reword_as_search_limit(skip);
        }
      }
    }
  }

  BatchPlacementPlan plan{.before_placements = before,
                          .after_placements = after_placements,
                          .items = retained,
                          .skipped = skipped,
                          .profile_id = snapshot.context.profile_id,
                          .scope = u"project"_s,
                          .issues = final_warnings,
                          .snapshot_fingerprint = snapshot.fingerprint,
                          .resolved_scope = snapshot.scope};
  for (const QString& id : frontier) plan.expected_cards.push_back(project.lesson_cards.at(id));

  int planned_unplaced = 0;
  for (const BatchPlacementItem& item : plan.items) planned_unplaced += unplaced_set.contains(item.lesson_id);
  const bool timed_out = outcome.timed_out || control.timed_out();
  const bool has_configuration_skips = !quarantine.skips.empty();
  StatusAndMessage verdict{FeasibilityStatus::NotProven, u"A rendelkezésre álló időben nem készült alkalmazható terv."_s};
  if (planned_unplaced == total) {
    verdict = {FeasibilityStatus::Feasible, u"Minden vizsgált órakártyához készült ellenőrzött elhelyezési terv."_s};
  } else if (planned_unplaced > 0) {
    QString message;
    if (!validation.validation_skips.empty()) {
      message = u"A végső ellenőrzésben ütköző órák kimaradtak, a terv többi része szabályos és alkalmazható."_s;
    } else if (has_configuration_skips && std::all_of(searchable.begin(), searchable.end(), [&](const QString& id) {
                 return std::any_of(plan.items.begin(), plan.items.end(),
                                    [&](const BatchPlacementItem& item) { return item.lesson_id == id; });
               })) {
      message = u"A hibásan összekapcsolt órák kimaradtak, a többi órához elkészült a használható terv."_s;
    } else if (timed_out) {
      message = u"A választott tervezési idő lejárt. Az eddig elkészült szabályos terv használható, néhány óra még "
                u"kimaradt."_s;
    } else if (outcome.state_exhausted) {
      message = u"A tervező elérte a választott mód határát; az eddig elkészült szabályos terv használható."_s;
    } else {
      message = u"Elkészült az eddigi legjobb szabályos terv. A kimaradó óráknál látható, mi akadályozta az "
                u"elhelyezést."_s;
    }
    verdict = {FeasibilityStatus::PartiallyFeasible, message};
  } else if (has_configuration_skips && searchable.isEmpty()) {
    verdict = {FeasibilityStatus::InvalidConfiguration,
               u"A vizsgált órák kapcsolati beállítása hiányos, ezért ezekhez még nem készíthető elhelyezési terv."_s};
  } else if (bounded || control.timed_out() || !sweep_finished) {
    verdict = {FeasibilityStatus::NotProven,
               u"A rendelkezésre álló idő nem volt elég annak biztos eldöntésére, hogy minden óra elhelyezhető-e."_s};
  } else if (any_deferral && all_no_target) {
    verdict = {FeasibilityStatus::Infeasible, u"A kötelező feltételek mellett nincs megfelelő időpont."_s};
  }
  if (preserved > 0) {
    verdict.message += u" A kiinduló órarend %1 már meglévő ütközése változatlanul megmarad, és az Ellenőrzésekben "
                       u"továbbra is látható."_s.arg(preserved);
  }

  FeasibilityResult result = early_result(snapshot, control, verdict.status, verdict.message,
                                          feasibility_breakdown(snapshot, plan.items, plan.skipped));
  result.evidence = evidence_from_plan(plan);
  result.advisor = rank_advisor_suggestions(result.evidence);
  copy_counters(outcome, result);
  if (!plan.items.empty()) result.witness_plan = std::move(plan);
  return result;
}

}  // namespace zorvek
