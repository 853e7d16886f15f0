// plan FILE [--budget PRESET] [--clear] [--timeline] [--optimise | --regenerate SCOPE] [--apply OUT]: the
// placement service of automatic planning run in this process on every unplaced card of the
// file (after taking every unlocked placement off with --clear), as the planning page would
// run it, with the verdict, the placed share, the categories of the cards left out (and, on
// the error stream, the evidence of why), the quality of the result, the time and the peak
// memory; with --optimise or --regenerate the optimisation or regeneration mode instead
// (plan_modes.h). With --apply the checked result is written to OUT, never to FILE. With
// --timeline each depth's kept search prints its pipeline's phases as they ran, one line a
// phase with its time, the cards placed and the gaps it left.
#include "tools/devtool/devtool_command.h"
#include "tools/devtool/plan_modes.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/phase_timeline.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/project/project_service.h"
#include "domain/errors.h"
#include "tools/devtool/tool_project.h"

#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>

#include <memory>
#include <optional>

namespace zorvek::devtool {

using namespace Qt::StringLiterals;

namespace {

struct PlanRequest {
  QString file{};
  SearchBudget budget = SearchBudget::normal();
  bool clear = false;
  bool timeline = false;
  std::optional<QString> apply_to{};
  bool optimise = false;
  std::optional<QString> regenerate{};
};

PlanRequest parse_request(const QStringList& operands) {
  PlanRequest request{.file = operands.at(0)};
  for (qsizetype index = 1; index < operands.size(); ++index) {
    const QString& option = operands.at(index);
    if (option == u"--clear") {
      request.clear = true;
    } else if (option == u"--timeline") {
      request.timeline = true;
    } else if (option == u"--optimise") {
      request.optimise = true;
    } else if (option == u"--regenerate" && index + 1 < operands.size()) {
      request.regenerate = operands.at(++index);
    } else if ((option == u"--budget" || option == u"--apply") && index + 1 < operands.size()) {
      const QString& value = operands.at(++index);
      if (option == u"--apply") {
        request.apply_to = value;
      } else if (const std::optional<PlanningDepth> depth = parse_planning_depth_key(value)) {
        request.budget = depth_preset(*depth);
      } else {
        throw ValidationError(u"Ismeretlen tervezési mód: %1 (quick, normal, thorough vagy very_thorough)."_s.arg(value));
      }
    } else {
      throw ValidationError(u"Ismeretlen kapcsoló: %1."_s.arg(option));
    }
  }
  if (request.optimise && request.regenerate) {
    throw ValidationError(u"Az --optimise és a --regenerate kapcsoló közül csak az egyik adható meg."_s);
  }
  if (request.apply_to && ProjectService::normalized_path(*request.apply_to) == ProjectService::normalized_path(request.file)) {
    throw ValidationError(u"Az eredmény nem írható a tervezett projektfájlra; adj meg másik célfájlt."_s);
  }
  return request;
}

double peak_memory_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

QString joined(const ChangeSetQualityKey& key) {
  QStringList parts;
  for (const int value : key) parts.push_back(QString::number(value));
  return parts.join(u',');
}

}  // namespace

int run_plan(const QStringList& operands) {
  return report_failures([&] {
    const PlanRequest request = parse_request(operands);
    ToolProject tool_project;
    ProjectService& projects = tool_project.service();
    projects.open(request.file);
    if (request.clear) {
      ProjectAggregate cleared = projects.project();
      QStringList unlocked;
      for (const auto& [id, placement] : cleared.placements) {
        const LessonCard* card = cleared.lesson_cards.find(id);
        if (!(card && card->is_locked)) unlocked.push_back(id);
      }
      for (const QString& id : unlocked) cleared.placements.erase(id);
      projects.publish_candidate(std::move(cleared));
    }

    if (request.optimise || request.regenerate) {
      return run_plan_mode(projects, {.optimise = request.optimise, .regenerate = request.regenerate,
                                      .budget = request.budget, .apply_to = request.apply_to});
    }

    const ProjectAggregate& project = projects.project();
    const PlanningSnapshot snapshot =
        build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                                PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
    // A deeper run stages the shallower depths first: each depth's timeline is its own.
    QStringList timeline;
    FeasibilityRunOptions run_options{.budget = request.budget, .judge_phase_gaps = request.timeline};
    if (request.timeline) {
      run_options.depth_ended = [&](const SearchBudget& budget, const FeasibilityResult& ending) {
        for (const PhaseRun& phase : ending.timeline) {
          timeline.push_back(u"timeline: %1 %2"_s.arg(budget.strategy, phase_timeline_line(phase)));
        }
      };
    }
    const FeasibilityResult result = FeasibilityService().run(snapshot, run_options);

    print_line(u"status: %1 (%2)"_s.arg(feasibility_status_value(result.status),
                                        feasibility_status_label(result.status)));
    print_line(u"message: %1"_s.arg(result.message_hu));
    const FeasibilityBreakdown& counts = result.breakdown;
    print_line(u"placed: %1/%2"_s.arg(counts.planned_now).arg(counts.eligible_total));
    print_line(u"manual_decision_required: %1"_s.arg(counts.manual_decision_required));
    print_line(u"configuration_required: %1"_s.arg(counts.configuration_required));
    print_line(u"dependency_waiting: %1"_s.arg(counts.dependency_waiting));
    print_line(u"no_target_found: %1"_s.arg(counts.no_target_found));
    print_line(u"search_unresolved: %1"_s.arg(counts.search_unresolved));
    print_line(u"locked_excluded: %1"_s.arg(counts.locked_excluded));
    // Why cards were left out, as the planning page explains it; on the error stream, so that
    // the counts above stay one line each for the scripts that read them.
    for (const BottleneckEvidence& evidence : result.evidence) {
      QString text = evidence.title_hu + u' ' + evidence.explanation_hu;
      if (!evidence.guidance_hu.isEmpty() && !evidence.explanation_hu.contains(evidence.guidance_hu)) {
        text += u' ' + evidence.guidance_hu;
      }
      std::fprintf(stderr, "evidence %s (%lld cards): %s\n", evidence.category.toUtf8().constData(),
                   static_cast<long long>(evidence.affected_card_ids.size()), text.toUtf8().constData());
    }

    // The quality of the timetable that applying the plan would leave.
    ProjectAggregate planned = project;
    if (result.witness_plan) planned = batch_plan_candidate(project, *result.witness_plan);
    PlanningWorkspace judged(planned);
    const std::vector<Placement> placements = judged.ordered_placements();
    const PlacementPreview check = judged.checks().evaluate_placement_snapshot(placements);
    const TimetablePrinciplesEvaluator principles(planned);
    print_line(u"quality_key: %1"_s.arg(joined(change_set_quality_key(principles, check, placements))));
    print_line(u"teacher_gaps: %1"_s.arg(principles.plan_quality(planned.placements, check.warnings).teacher_gaps));
    print_line(u"elapsed_s: %1"_s.arg(result.elapsed_ms / 1000.0, 0, 'f', 1));
    print_line(u"peak_memory_mb: %1"_s.arg(peak_memory_mb(), 0, 'f', 0));
    for (const QString& line : timeline) print_line(line);

    if (request.apply_to) {
      CheckService checks(projects);
      const std::optional<BatchPlacementPlan> ready =
          result.witness_plan ? batch_plan_ready_to_apply(checks, project, result.witness_plan->profile_id,
                                                          *result.witness_plan)
                              : std::nullopt;
      if (!ready) throw ValidationError(u"Nincs alkalmazható elhelyezési terv; a célfájl nem készült el."_s);
      projects.publish_candidate(batch_plan_candidate(projects.project(), *ready));
      print_line(u"applied: %1"_s.arg(projects.save_as(*request.apply_to)));
    }
    return 0;
  });
}

}  // namespace zorvek::devtool
