#include "application/planning/exact/global_placement_solver.h"

#include "application/checks/check_service.h"
#include "application/planning/cpsat/cp_solver.h"
#include "application/planning/exact/global_placement_model.h"
#include "application/planning/exact/global_solve_watcher.h"
#include "application/planning/exact/solver_worker_allowance.h"
#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/global_candidate_domains.h"
#include "domain/sorted_texts.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// The workers a solve asks the process's allowance for: no more than the processors leave
// beside the planner's own thread.
int requested_workers(int requested) {
  const unsigned processors = std::thread::hardware_concurrency();
  const int known = processors == 0 ? 2 : static_cast<int>(processors);
  return std::min(std::max(1, requested), std::max(1, known - 1));
}

CpSolverParameters solver_parameters(const GlobalPlacementOptions& options, std::int64_t coverage_weight, int workers,
                                     double time_limit_s) {
  // One placed card outweighs every compactness term together, so a bound within less than
  // one card's weight of the best answer says that no answer places more cards.
  std::optional<double> coverage_gap;
  if (options.allow_partial && options.stop_at_best_coverage) coverage_gap = static_cast<double>(coverage_weight) - 0.5;
  return {.num_workers = workers,
          .random_seed = 0,
          .search_branching = options.allow_partial || options.hinted_exact_search ? CpSearchBranching::AutomaticSearch
                                                                                   : CpSearchBranching::FixedSearch,
          .max_time_in_seconds = std::max(0.1, time_limit_s),
          .max_deterministic_time = options.deterministic_time_limit,
          .stop_after_first_solution = options.first_complete_only,
          .absolute_gap_limit = coverage_gap,
          // The exact model has no objective: presolve's dual reductions would be free to drop
          // the solutions the domain order leads to, and the fixed search would miss them.
          .keep_all_feasible_solutions_in_presolve = !options.allow_partial,
          // The partial model carries the compactness terms: tens of thousands of auxiliary
          // Booleans, on which the presolve's probing and symmetry search alone outlast a
          // construction attempt's limit on the largest schools, and the search that finds
          // the placements never starts. A trivial solution always exists and the greedy hint
          // is a good one, so a light presolve loses little. The exact model is smaller and
          // keeps the full presolve, whose symmetry search proves an overfull room at once.
          .max_presolve_iterations = options.allow_partial ? std::optional<int>(1) : std::nullopt,
          .probing_level = options.allow_partial ? std::optional<int>(0) : std::nullopt,
          .symmetry_level = options.allow_partial ? std::optional<int>(0) : std::nullopt};
}

// The distinct check types of the errors that name a frontier card, sorted.
QStringList frontier_error_types(const ProjectAggregate& project, const std::vector<CheckIssue>& issues,
                                 const QSet<QString>& frontier) {
  QHash<QString, QString> card_of_placement;
  for (const auto& [card_id, placement] : project.placements) card_of_placement.insert(placement.id, card_id);
  QStringList types;
  for (const CheckIssue& issue : issues) {
    if (issue.severity != u"error") continue;
    bool names_frontier = std::any_of(issue.lesson_card_ids.begin(), issue.lesson_card_ids.end(),
                                      [&](const QString& id) { return frontier.contains(id); });
    for (const QString& placement_id : issue.placement_ids) {
      names_frontier = names_frontier || frontier.contains(card_of_placement.value(placement_id));
    }
    if (names_frontier) types.push_back(issue.check_type);
  }
  return sorted_distinct(types);
}

}  // namespace

QString global_search_progress_text(int elapsed_seconds) {
  return u"A legnagyobb elhelyezhető órarend keresése folyamatban (%1 másodperc); szükség esetén a tervezés "
         u"automatikusan gyorsabb módszerre vált"_s.arg(elapsed_seconds);
}

GlobalPlacementResult solve_global_placement(PlanningWorkspace& session, const QStringList& lesson_ids,
                                             const std::function<bool()>& is_cancelled,
                                             const GlobalPlacementOptions& options) {
  const QStringList frontier = sorted_distinct(lesson_ids);
  const auto cancelled = [&] { return is_cancelled && is_cancelled(); };
  if (frontier.size() < GLOBAL_FRONTIER_MIN_SIZE || cancelled()) return {};
  const int total = static_cast<int>(frontier.size());
  const QSet<QString> frontier_set(frontier.begin(), frontier.end());
  GuardedProgress progress(options.progress);
  const OrderedMap<QString, Placement> entry = session.placements();
  // Every outcome but success leaves the session as it was found.
  const auto restored = [&](GlobalPlacementResult result) {
    session.restore_placements(entry);
    result.used = true;
    result.complete = false;
    result.candidates.clear();
    return result;
  };
  progress(0, total, u"A teljes órarend lehetőségeinek összeállítása"_s);

  try {
    const TimetablePrinciplesEvaluator principles(session.project());
    const int limit = std::max(GLOBAL_MINIMUM_CANDIDATE_LIMIT, options.candidate_limit);
    GlobalCandidateDomains built;
    const std::vector<GlobalLessonAtom>* atoms = &built.atoms;
    const QStringList* domainless = &built.domainless_lesson_ids;
    if (options.prepared_domains &&
        options.prepared_domains->matches(session.project(), frontier, limit, options.preferred_placements)) {
      atoms = &options.prepared_domains->atoms;
      domainless = &options.prepared_domains->domainless_lesson_ids;
    } else {
      built = global_candidate_domains(session, frontier, limit, options.preferred_placements, is_cancelled,
                                       &principles);
    }
    if ((!options.allow_partial && !domainless->isEmpty()) || atoms->empty() || cancelled()) {
      return restored({.domainless_lesson_ids = *domainless, .diagnostic = u"domainless"_s});
    }

    GlobalPlacementModel model(session, principles,
                               {.allow_partial = options.allow_partial,
                                .require_first_period_start = options.require_first_period_start,
                                .allowed_student_gap_positions = options.allowed_student_gap_positions,
                                .maximum_student_daily_load_spread = options.maximum_student_daily_load_spread,
                                .include_non_core_student_compactness = options.include_non_core_student_compactness,
                                .bound_coverage = options.stop_at_best_coverage});
    const std::optional<GlobalPlacementModel::BuildFailure> failure =
        model.build(*atoms, *domainless, frontier, options.required_lesson_ids, options.preferred_placements,
                    is_cancelled);
    if (options.statistics != nullptr) *options.statistics = model.statistics();
    if (failure) return restored({.domainless_lesson_ids = failure->domainless_lesson_ids, .diagnostic = failure->diagnostic});

    CpSolver solver;
    CpSolverResult answer;
    bool watcher_saw_cancellation = false;
    const auto waiting_since = std::chrono::steady_clock::now();
    const auto waited_s = [&] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now() - waiting_since).count();
    };
    const GlobalModelStatistics statistics = model.statistics();
    // The wait for its turn counts against the solve's time limit, as the wait for workers does.
    if (options.before_search && !options.before_search()) {
      return restored({.domainless_lesson_ids = model.domainless_lesson_ids(), .diagnostic = u"not-searched"_s});
    }
    {
      GlobalSolveWatcher watcher({.is_cancelled = is_cancelled,
                                  .hard_stop = options.hard_stop,
                                  .stop_search = [&solver] { solver.stop_search(); },
                                  .progress = &progress,
                                  .progress_text = global_search_progress_text,
                                  .total = total,
                                  .poll = std::chrono::duration<double>(options.watcher_poll_s),
                                  .report_interval = std::chrono::duration<double>(options.progress_interval_s)});
      // Beside the other searches' solves the model may wait for its share of the workers; the
      // wait counts against its time limit, and a run that ends or a limit spent meanwhile
      // ends it as a solve without an answer.
      const std::optional<SolverWorkerAllowance::Share> share = SolverWorkerAllowance::shared().take(
          requested_workers(options.search_workers), std::int64_t{statistics.variables} + statistics.constraints,
          [&] {
            return cancelled() || (options.hard_stop && options.hard_stop()) ||
                   waited_s() >= options.construction_time_limit_s;
          },
          std::chrono::duration<double>(options.watcher_poll_s));
      if (share) {
        answer = solver.solve(model.model(), solver_parameters(options, model.coverage_weight(), share->workers(),
                                                               options.construction_time_limit_s - waited_s()));
      }
      watcher.finish();
      watcher_saw_cancellation = watcher.saw_cancellation();
    }
    const QString status = cp_solver_status_name(answer.status);
    const bool optimal = answer.status == CpSolverStatus::Optimal;
    if (answer.status == CpSolverStatus::ModelInvalid) {
      return restored({.diagnostic = u"model-invalid:"_s + answer.solution_info.left(500)});
    }
    if (!answer.has_solution() || watcher_saw_cancellation || cancelled()) {
      return restored({.domainless_lesson_ids = model.domainless_lesson_ids(),
                       .branches = answer.num_branches,
                       .conflicts = answer.num_conflicts,
                       .diagnostic = status,
                       .optimal = optimal});
    }

    std::vector<GlobalCandidate> chosen = model.chosen_candidates(answer);
    const std::vector<CheckIssue> baseline = session.checks().preview_baseline_issues(&session.placement_facts());
    int placed = 0;
    for (const GlobalCandidate& candidate : chosen) {
      for (const GlobalMemberAssignment& member : candidate.members) {
        if (!session.move_lesson(member.lesson_id, member.target, member.profile_id, member.teaching_period_id)) {
          return restored({.domainless_lesson_ids = model.domainless_lesson_ids(),
                           .branches = answer.num_branches,
                           .conflicts = answer.num_conflicts,
                           .diagnostic = u"apply-rejected:"_s + member.lesson_id});
        }
        ++placed;
      }
      progress(std::min(total, placed), total, u"A legjobb globális órarend összeállítása"_s);
    }

    const std::vector<CheckIssue> introduced = session.checks().introduced_or_worsened_issues(
        baseline, session.checks().preview_baseline_issues(&session.placement_facts()));
    const QStringList error_types = frontier_error_types(session.project(), introduced, frontier_set);
    if (!error_types.isEmpty()) {
      return restored({.domainless_lesson_ids = model.domainless_lesson_ids(),
                       .branches = answer.num_branches,
                       .conflicts = answer.num_conflicts,
                       .diagnostic = u"authoritative:"_s + error_types.join(u','),
                       .optimal = optimal});
    }
    if (!batch_candidate_rooms_feasible(session, session.project(), frontier)) {
      return restored({.domainless_lesson_ids = model.domainless_lesson_ids(),
                       .branches = answer.num_branches,
                       .conflicts = answer.num_conflicts,
                       .diagnostic = u"room-matching-infeasible"_s,
                       .optimal = optimal});
    }

    int bound = placed;
    if (options.allow_partial) {
      // The bound is a large double (the tolerance absorbs its rounding before the ceiling),
      // and it never exceeds the frontier, however loose the solver's own bound still is.
      const double covered = std::min(static_cast<double>(total),
                                      answer.best_objective_bound / static_cast<double>(model.coverage_weight()));
      bound = std::max(placed, static_cast<int>(std::ceil(covered - 1e-6)));
    }
    return {.used = true,
            .complete = placed == total,
            .candidates = std::move(chosen),
            .domainless_lesson_ids = model.domainless_lesson_ids(),
            .branches = answer.num_branches,
            .conflicts = answer.num_conflicts,
            .diagnostic = status,
            .optimal = optimal,
            .placed_count = placed,
            .objective_bound = bound};
  } catch (...) {
    // A preview, a move or the solver failed: the caller gets the error and the session as it was.
    session.restore_placements(entry);
    throw;
  }
}

}  // namespace zorvek
