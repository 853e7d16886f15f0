/*
 * Runs one planning pass on the open project, prints its outcome as "name: value" lines and, on
 * request, saves the resulting timetable under another path. The request becomes a scope, the
 * scope a snapshot, and one of two services works on that snapshot; both results are folded into a
 * single shape so that the rest is shared. The timetables before and after are then scored against
 * the same frame and baseline. Applying comes last, after the report is printed, and publishes a
 * changed copy of the project only if the change set is still acceptable.
 */
#include "tools/devtool/plan_modes.h"

#include "application/checks/check_service.h"
#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/optimization_service.h"
#include "application/planning/services/partial_regeneration_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "domain/errors.h"
#include "tools/devtool/devtool_command.h"

namespace zorvek::devtool {

using namespace Qt::StringLiterals;

namespace {

// Splits at the first colon: "class:a,b" gives the kind "class" and the ids a and b. Text without
// a colon yields index -1, so `left` returns the whole text and the later test on `colon` has to
// refuse it; "cards:,," is refused too, because empty parts are skipped and no id remains.
PlanningScope regeneration_scope(const QString& text) {
  if (text == u"all") return make_planning_scope({.whole_project = true, .unplaced_only = false});
  const qsizetype colon = text.indexOf(u':');
  const QString kind = text.left(colon);
  const QStringList ids = text.mid(colon + 1).split(u',', Qt::SkipEmptyParts);
  if (colon < 0 || ids.isEmpty() || !(kind == u"cards" || kind == u"class" || kind == u"teacher")) {
    throw ValidationError(
        u"Ismeretlen újratervezési kör: %1 (all, cards:ID,…, class:ID,… vagy teacher:ID,…)."_s.arg(text));
  }
  // The conditional below picks one of the three lists to assign to, so the other two keep their
  // defaults.
  PlanningScope scope{.whole_project = true, .unplaced_only = false};
  (kind == u"cards" ? scope.card_ids : kind == u"class" ? scope.class_ids : scope.teacher_ids) = ids;
  return make_planning_scope(scope);
}

// Keyed by lesson card, so if a card occurs twice the later placement replaces the earlier one.
OrderedMap<QString, Placement> placement_map(const std::vector<Placement>& placements) {
  OrderedMap<QString, Placement> map;
  for (const Placement& placement : placements) map.insert_or_assign(placement.lesson_card_id, placement);
  return map;
}

// The ten tiers of the objective's key, then its change pair in brackets.
QString objective_text(const OptimizationObjectiveVector& objective) {
  const OptimizationObjectiveKey key = objective.key();
  QStringList tiers;
  for (const int tier : key.tiers) tiers.push_back(QString::number(tier));
  return u"%1 (%2,%3)"_s.arg(tiers.join(u','), QString::number(key.change.first), QString::number(key.change.second));
}

}  // namespace

int run_plan_mode(ProjectService& projects, const PlanModeRequest& request) {
  const ProjectAggregate& project = projects.project();
  // An empty optional compares unequal to the text, so this is false when no regeneration was
  // requested.
  const bool full = request.regenerate == u"all";
  // Without `optimise` the request must carry a regeneration text, because it is dereferenced here
  // unchecked.
  const PlanningScope scope = request.optimise ? make_planning_scope({.whole_project = true, .unplaced_only = false})
                                               : regeneration_scope(*request.regenerate);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, scope, PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  // Scope closure is accepted for regeneration only. The apply step reuses this same setting when
  // it recomputes the scope, which keeps the two computations comparable.
  const OptimisationSettings settings =
      make_optimisation_settings({.budget = request.budget, .accept_scope_closure = !request.optimise,
                                  .full_regeneration = full});
  const PlanningModeRunOptions options{.settings = settings};

  // What either mode's result says, in one shape.
  struct Outcome {
    QString status;
    QString message;
    MaterializedMovableScope movable;
    std::optional<PlanningChangeSet> change_set;
    double elapsed_ms = 0.0;
    int explored = 0;
  };
  // Called on the spot so that the outcome can be const whichever service ran; the values are
  // copied out because the service's own result ends with the lambda.
  const Outcome outcome = [&] {
    if (request.optimise) {
      const OptimizationResult result = OptimizationService().run(snapshot, options);
      return Outcome{u"%1 (%2)"_s.arg(optimisation_status_value(result.status), optimisation_status_label(result.status)),
                     result.message_hu, result.movable_scope, result.change_set, result.elapsed_ms,
                     result.explored_states};
    }
    const RegenerationResult result = PartialRegenerationService().run(snapshot, options);
    return Outcome{u"%1 (%2)"_s.arg(regeneration_status_value(result.status), regeneration_status_label(result.status)),
                   result.message_hu, result.movable_scope, result.change_set, result.elapsed_ms,
                   result.explored_states};
  }();
  const std::optional<PlanningChangeSet>& change_set = outcome.change_set;

  // Both timetables judged as the services judge a proposal.
  PlanningWorkspace judged(project);
  const TimetablePrinciplesEvaluator principles(judged.project());
  // One frame and one baseline serve both scores below, so a difference between them comes from
  // the placements alone.
  const ObjectiveFrame frame(judged.project(), outcome.movable);
  const OrderedMap<QString, Placement> before = project.placements;
  // Without a change set the two timetables are equal, and the report shows the unchanged
  // timetable on both objective lines.
  const OrderedMap<QString, Placement> after = change_set ? placement_map(change_set->after_placements) : before;
  const OptimizationObjectiveVector objective_before =
      optimisation_objective(frame, before, judge_timetable(judged, principles, before));
  const OptimizationObjectiveVector objective_after =
      optimisation_objective(frame, before, judge_timetable(judged, principles, after));

  print_line(u"mode: %1"_s.arg(request.optimise ? u"optimisation"_s : full ? u"full_regeneration"_s : u"regeneration"_s));
  print_line(u"status: %1"_s.arg(outcome.status));
  print_line(u"message: %1"_s.arg(outcome.message));
  print_line(u"scope_cards: %1"_s.arg(outcome.movable.scope_card_ids.size()));
  print_line(u"objective_before: %1"_s.arg(objective_text(objective_before)));
  print_line(u"objective_after: %1"_s.arg(objective_text(objective_after)));
  print_line(u"changed: %1"_s.arg(change_set ? change_set->changed_card_ids.size() : 0));
  print_line(u"explored: %1"_s.arg(outcome.explored));
  print_line(u"elapsed_s: %1"_s.arg(outcome.elapsed_ms / 1000.0, 0, 'f', 1));

  // The report is already printed here, so a refusal still leaves the status and message on the
  // output.
  if (request.apply_to) {
    // Applied as the planning page applies it: against the scope, protection and settings
    // that the page would compute now.
    const MaterializedMovableScope current = materialize_movable_scope(snapshot, {}, settings.accept_scope_closure);
    CheckService checks(projects);
    const ChangeSetFingerprints fingerprints{.scope = current.scope_fingerprint,
                                             .protection = current.protection_fingerprint,
                                             .settings = settings.fingerprint()};
    // The presence test must stay first, since the second operand dereferences the change set.
    if (!change_set || !planning_change_set_acceptable(checks, project, *change_set, fingerprints)) {
      throw ValidationError(u"Nincs alkalmazható javított terv; a célfájl nem készült el."_s);
    }
    // Works on a copy because `project` refers to the service's own project. `save_as` receives
    // only a path, so the new placements have to be published before it is called.
    ProjectAggregate changed = project;
    changed.placements = after;
    projects.publish_candidate(std::move(changed));
    print_line(u"applied: %1"_s.arg(projects.save_as(*request.apply_to)));
  }
  return 0;
}

}  // namespace zorvek::devtool
