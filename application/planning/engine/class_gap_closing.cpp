#include "application/planning/engine/class_gap_closing.h"

#include "application/checks/check_type_labels.h"
#include "application/planning/engine/class_gap_window.h"
#include "application/planning/engine/compactness_search.h"
#include "application/planning/engine/compiled_problem_cache.h"
#include "application/planning/engine/compiled_planning_problem.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/late_start_knock_on.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/reinsertion_search.h"
#include "application/planning/engine/stage_texts.h"
#include "domain/deterministic_random.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace zorvek {

using namespace Qt::StringLiterals;

namespace {

// Tries: each starts from the plan the last accepted one left, keeps the cards named in the
// earlier tries' new errors in place, and takes an equal share of the time left.
constexpr int CLOSING_ROUNDS = 4;
// Tries of putting the cards that the check takes back in other places: each keeps the cards
// named in the earlier tries' new errors off the grid.
constexpr int MENDING_TRIES = 3;

// How far the plan is from keeping the rules that only the whole plan is judged by: the
// students' empty lessons and the teachers' daily minimums, which a move changes together.
int whole_plan_excess(const PlacementPreview& preview) {
  int excess = 0;
  for (const CheckIssue& issue : preview.errors) {
    if (is_whole_plan_rule_type(issue.check_type)) excess += std::max(1, issue.violation_value);
  }
  return excess;
}

int class_gap_excess(const PlacementPreview& preview) {
  int excess = 0;
  for (const CheckIssue& issue : preview.errors) {
    if (issue.check_type == CLASS_GAP_CHECK_TYPE) excess += std::max(1, issue.violation_value);
  }
  return excess;
}

// What the compiled measures count of the same rules.
int mandatory_measures(const CompactnessMeasures& measures) {
  return measures[HardLimitTier] + measures[TeacherMinimumTier] + measures[ClassGapLimitTier];
}

QSet<QString> other_error_fingerprints(const PlacementPreview& preview) {
  QSet<QString> fingerprints;
  for (const CheckIssue& issue : preview.errors) {
    if (!is_whole_plan_rule_type(issue.check_type)) fingerprints.insert(issue.fingerprint);
  }
  return fingerprints;
}

}  // namespace

void ClassGapClosing::close_whole_plan_rules(const QStringList& frontier_ids,
                                             std::vector<PlannedAssignment>& assignments, int total,
                                             const SearchSlice& slice) {
  const bool ruled = std::any_of(session_.active_rules().begin(), session_.active_rules().end(), [](const TimetableRule& rule) {
    return is_whole_plan_rule_type(rule.rule_type) && rule.requirement_level == u"mandatory";
  });
  if (!ruled || planner_.stop_requested()) return;
  if (whole_plan_excess(planner_.evaluate_whole_plan()) == 0) return;
  planner_.report(quality_moves::shown_count(assignments, total), total, stage_texts::GAP_CLOSING_STAGE);
  const double limit_s = slice.time_limit_s(static_cast<std::size_t>(frontier_ids.size()), time_left_s(planner_));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit_s);
  // Cards named in an error that a try brought: the compiled form does not know that rule,
  // so they keep their place in every later try.
  QSet<QString> kept_in_place;
  for (int round = 0; round < CLOSING_ROUNDS && !planner_.stop_requested(); ++round) {
    const PlacementPreview entry = planner_.evaluate_whole_plan();
    const int excess = whole_plan_excess(entry);
    if (excess == 0) return;
    const CompiledPlanningProblem* compiled = planner_.compiled_problems().problem(planner_, frontier_ids);
    if (compiled == nullptr || planner_.stop_requested()) return;
    const CompiledPlanningProblem& problem = *compiled;
    const CompactnessModel& model = planner_.compiled_problems().model(planner_);
    const RunUnits units = run_units(problem, assignments, kept_in_place);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    const auto round_end = now + (deadline - now) / (CLOSING_ROUNDS - round);
    const CompactnessSearchResult found = compactness_search(
        problem, model,
        {.iteration_limit = slice.iterations,
         .time_limit_s = std::chrono::duration<double>(round_end - now).count(),
         .should_stop = [&] { return planner_.stop_signalled() || std::chrono::steady_clock::now() >= round_end; },
         .frozen = units.frozen,
         .seed = mixed_seed(static_cast<std::uint64_t>(round + 1), planner_.options().search_seed),
         .mandatory_only = true,
         .weigh_late_starts = has_mandatory_late_start_limit(session_.active_rules())});
    ++planner_.lns_neighborhoods;
    planner_.lns_states += found.iterations;
    // A walk that finds nothing better ends the closing: the next try would start from the
    // same plan with only another seed, and on a large school it spends seconds failing again
    // that the check and the repairs after it put to better use.
    if (mandatory_measures(found.after) >= mandatory_measures(found.before)) return;
    const OrderedMap<QString, Placement> baseline = session_.placements();
    const QSet<QString> allowed = other_error_fingerprints(entry);
    const std::vector<const CompiledUnit*> changed = apply_compiled_starts(session_, problem, found.starts);
    const PlacementPreview plan = planner_.evaluate_whole_plan();
    const auto is_new = [&](const CheckIssue& issue) {
      return !is_whole_plan_rule_type(issue.check_type) && !allowed.contains(issue.fingerprint);
    };
    const bool new_error = std::any_of(plan.errors.begin(), plan.errors.end(), is_new);
    for (const QString& id : cards_named_in_errors(session_.project(), plan, is_new)) {
      if (units.unit_of.contains(id)) kept_in_place.insert(id);
    }
    if (!new_error && whole_plan_excess(plan) < excess && class_gap_excess(plan) <= class_gap_excess(entry)) {
      record_compiled_starts(problem, changed, found.starts, stage_texts::GAP_CLOSING_NOTE, assignments);
      ++planner_.lns_improvements;
      planner_.report(quality_moves::shown_count(assignments, total), total, stage_texts::GAP_CLOSING_STAGE);
      continue;
    }
    session_.restore_placements(baseline);
  }
}

std::optional<QSet<QString>> ClassGapClosing::mend_take_backs(const QStringList& frontier_ids,
                                                              const QStringList& leaving,
                                                              const QSet<QString>& mendable,
                                                              const QSet<QString>& waiting,
                                                              std::vector<PlannedAssignment>& assignments) {
  // Finding the cards other places is a search, which the check runs only while the run has
  // time left: at the deadline the check takes them back, and on a loaded machine its
  // repetitions of this search would outlast the deadline several times over.
  if (planner_.stop_signalled()) return std::nullopt;
  // Without a card to keep, the take-backs go through the kept problem only when it is at hand,
  // so that it stays at hand for the next repetition.
  if (mendable.isEmpty() && !planner_.compiled_problems().holds(planner_, frontier_ids)) return std::nullopt;
  const CompiledPlanningProblem* compiled = planner_.compiled_problems().problem(planner_, frontier_ids);
  if (compiled == nullptr) return std::nullopt;
  const CompiledPlanningProblem& problem = *compiled;
  // Built before the take-backs change where the cards outside the problem stand.
  const CompactnessModel& model = planner_.compiled_problems().model(planner_);
  QSet<QString> recorded;
  for (const PlannedAssignment& assignment : assignments) recorded.insert(assignment.lesson_id);
  const QSet<QString> leaving_ids(leaving.begin(), leaving.end());
  // The timetable the take-backs leave, and the units that may go into it: those whose leaving
  // cards are all mendable, then the waiting ones. Only the run's own records move.
  std::vector<int> taken_back;
  std::vector<char> frozen(problem.units.size(), 0);
  std::vector<int> returning;
  std::vector<int> entering;
  QHash<QString, std::size_t> unit_of;
  for (std::size_t u = 0; u < problem.units.size(); ++u) {
    const CompiledUnit& unit = problem.units[u];
    bool leaves = false;
    bool all_mendable = true;
    bool all_waiting = !unit.lesson_ids.isEmpty();
    for (const QString& id : unit.lesson_ids) {
      unit_of.insert(id, u);
      if (!recorded.contains(id)) frozen[u] = 1;
      all_waiting = all_waiting && waiting.contains(id) && !session_.project().placements.contains(id);
      if (leaving_ids.contains(id)) {
        leaves = true;
        all_mendable = all_mendable && mendable.contains(id);
      }
    }
    if (all_waiting && unit.placed_start < 0) {
      frozen[u] = 0;
      entering.push_back(static_cast<int>(u));
    }
    // A unit leaves whole, and the check names whole units; a unit it names in part is
    // left to the take-backs.
    if (leaves && !std::all_of(unit.lesson_ids.begin(), unit.lesson_ids.end(),
                               [&](const QString& id) { return leaving_ids.contains(id); })) {
      return std::nullopt;
    }
    taken_back.push_back(leaves ? -1 : unit.placed_start);
    if (leaves && unit.placed_start >= 0 && all_mendable && frozen[u] == 0) returning.push_back(static_cast<int>(u));
  }
  const OrderedMap<QString, Placement> baseline = session_.placements();
  // Leaving cards outside the compiled problem leave the grid as the check has them.
  const auto take_back = [&](const std::vector<int>& starts) {
    apply_compiled_starts(session_, problem, starts);
    for (const PlannedAssignment& assignment : assignments) {
      if (leaving_ids.contains(assignment.lesson_id) && !unit_of.contains(assignment.lesson_id)) {
        planner_.remove_assignment(assignment);
      }
    }
  };
  take_back(taken_back);
  const OrderedMap<QString, Placement> without = session_.placements();
  const PlacementPreview alone = planner_.evaluate_whole_plan();
  const QSet<QString> allowed = preview_error_fingerprints(alone);
  const int allowed_excess = whole_plan_excess(alone);
  for (int attempt = 0; attempt < MENDING_TRIES && !(returning.empty() && entering.empty()); ++attempt) {
    std::vector<int> candidates = returning;
    candidates.insert(candidates.end(), entering.begin(), entering.end());
    const std::vector<int> starts = reinsert_units(problem, model, taken_back, candidates, frozen);
    if (starts == taken_back) break;
    // The answer is the compiled problem's starts, which are those of the plan before the
    // take-backs.
    session_.restore_placements(baseline);
    take_back(starts);
    const PlacementPreview mended = planner_.evaluate_whole_plan();
    const bool within = whole_plan_excess(mended) <= allowed_excess;
    const QHash<QString, QString> card_of_placement = cards_by_placement(session_.project());
    bool clean = within;
    for (const CheckIssue& issue : mended.errors) {
      if (allowed.contains(issue.fingerprint) || (within && is_whole_plan_rule_type(issue.check_type))) continue;
      clean = false;
      // What the compiled form did not foresee, its moved units are kept from in the next try.
      for (const QString& id : cards_named_in_error(issue, card_of_placement)) {
        const auto found = unit_of.find(id);
        if (found == unit_of.end() || starts[*found] == problem.units[*found].placed_start) continue;
        frozen[*found] = 1;
        std::erase(returning, static_cast<int>(*found));
        std::erase(entering, static_cast<int>(*found));
      }
    }
    if (!clean) continue;
    const std::vector<const CompiledUnit*> changed = [&] {
      std::vector<const CompiledUnit*> units;
      for (std::size_t u = 0; u < problem.units.size(); ++u) {
        if (starts[u] != problem.units[u].placed_start) units.push_back(&problem.units[u]);
      }
      return units;
    }();
    record_compiled_starts(problem, changed, starts, stage_texts::GAP_CLOSING_NOTE, assignments);
    QSet<QString> kept;
    for (const int unit : returning) {
      if (starts[static_cast<std::size_t>(unit)] < 0) continue;
      for (const QString& id : problem.units[static_cast<std::size_t>(unit)].lesson_ids) kept.insert(id);
    }
    for (const int u : entering) {
      const int start = starts[static_cast<std::size_t>(u)];
      if (start < 0) continue;
      const CompiledUnit& unit = problem.units[static_cast<std::size_t>(u)];
      for (qsizetype k = 0; k < unit.lesson_ids.size(); ++k) {
        assignments.push_back({.lesson_id = unit.lesson_ids[k],
                               .profile_id = unit.profile_id,
                               .target = unit.starts[static_cast<std::size_t>(start)].cell,
                               .status = u"allowed"_s,
                               .message = stage_texts::GAP_CLOSING_NOTE,
                               .connection_label = unit.connection_label,
                               .connection_id = unit.identifier,
                               .teaching_period_id = unit.teaching_period_ids[static_cast<std::size_t>(k)]});
        kept.insert(unit.lesson_ids[k]);
      }
    }
    return kept;
  }
  session_.restore_placements(without);
  return QSet<QString>{};
}

}  // namespace zorvek
