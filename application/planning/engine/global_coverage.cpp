#include "application/planning/engine/global_coverage.h"

#include "application/planning/cpsat/cp_solver_result.h"
#include "application/planning/engine/assignment_records.h"
#include "application/planning/engine/coverage_neighbourhood.h"
#include "application/planning/engine/deferred_card_repair.h"
#include "application/planning/engine/incremental_planner.h"
#include "application/planning/engine/plan_errors.h"
#include "application/planning/engine/quality_move_support.h"
#include "application/planning/engine/stage_texts.h"
#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace zorvek {

using namespace Qt::StringLiterals;
using quality_moves::shown_count;

namespace {

// A neighbourhood whose deferred cards found no place may find one after another
// neighbourhood moved their competitors; the passes stop when one places nothing.
constexpr int NEIGHBOURHOOD_PASSES = 3;
// After the exact model found no timetable that places every card of a neighbourhood, the
// partial model seldom places one more of them, however long it searches; a short search
// keeps the few it does place and leaves the time to the next neighbourhoods.
constexpr double PARTIAL_AFTER_EXACT_FAILURE_S = 0.5;
// A solve shorter than this seldom finds anything: the repair stops rather than start one.
constexpr double SHORTEST_COVERAGE_SOLVE_S = 0.25;
// The largest frontier modelled whole by the coverage repair: its candidate domains and
// model still build in seconds and fit in memory.
constexpr qsizetype WHOLE_TIMETABLE_MODEL_LIMIT = 1500;
// The whole timetable is modelled only when at least one card in this many is missing.
constexpr qsizetype WHOLE_TIMETABLE_MISSING_SHARE = 20;

// A neighbourhood as a solve sees it: its cards and where the freed ones stand. A later pass
// that meets the same neighbourhood unchanged would repeat a failed solve, so it skips it.
QString neighbourhood_key(const CoverageNeighbourhood& neighbourhood,
                          const OrderedMap<QString, Placement>& placements) {
  QStringList parts = neighbourhood.deferred_ids;
  parts.push_back(QString());
  for (const QString& id : neighbourhood.freed_ids) {
    const Placement* placement = placements.find(id);
    parts.push_back(placement == nullptr ? id
                                         : id + u'@' + placement->teaching_day_id + u'/' + placement->bell_period_id);
  }
  return parts.join(u'\x1f');
}

}  // namespace

// The state one coverage repair shares between its whole-timetable solve and its
// neighbourhoods: the run's lists, the clock that leaves the phases after it their share,
// the linked units, and the neighbourhoods that failed unchanged.
struct CoverageRun {
  std::vector<PlannedAssignment>& assignments;
  std::vector<PlanningDeferral>& deferrals;
  DeferredByProfile& deferred_by_profile;
  QSet<QString>& completed;
  int total = 0;
  // The time the repair leaves for the phases after it; none: no deadline runs, only the
  // strategy's limits bound the solves.
  std::optional<double> reserve{};
  std::function<std::optional<double>()> remaining_s{};
  int limit = 0;
  QHash<QString, QStringList> unit_of{};
  std::function<CoverageCardResources(const QString&)> resources_of{};
  std::function<QString(const QString&)> day_of{};
  double time_limit_s = 0.0;
  QSet<QString> failed{};
  bool out_of_time = false;

  QStringList assigned_ids() const {
    QStringList ids;
    for (const PlannedAssignment& assignment : assignments) ids.push_back(assignment.lesson_id);
    return ids;
  }

  // The time a solve may take within the limit given; none: too little is left to start one.
  std::optional<double> solve_time(double limit_s) const {
    if (!reserve) return limit_s;
    const std::optional<double> remaining = remaining_s();
    if (!remaining) return limit_s;
    const double left = *remaining - *reserve;
    if (left < SHORTEST_COVERAGE_SOLVE_S) return std::nullopt;
    return std::min(limit_s, left);
  }

  // The card `id` with those of its linked-unit partners that are deferred too, `id` first
  // when none of them is.
  QStringList deferred_unit(const QString& id, const QStringList& deferred) const {
    QStringList own;
    for (const QString& member : unit_of.value(id, {id})) {
      if (deferred.contains(member)) own.push_back(member);
    }
    if (!own.contains(id)) own.push_front(id);
    return own;
  }
};

void GlobalCoverage::improve_global_coverage(const QStringList& frontier_ids,
                                             std::vector<PlannedAssignment>& assignments,
                                             std::vector<PlanningDeferral>& deferrals,
                                             DeferredByProfile& deferred_by_profile,
                                             QSet<QString>& completed, int total,
                                             double time_share) {
  if (!options_.global_solve || planner_.stop_requested()) return;
  if (static_cast<int>(assignments.size()) < GLOBAL_FRONTIER_MIN_SIZE ||
      static_cast<qsizetype>(assignments.size()) >= frontier_ids.size()) {
    return;
  }
  planner_.report(shown_count(assignments, total), total, stage_texts::COVERAGE_STAGE);
  CoverageRun run{.assignments = assignments,
                  .deferrals = deferrals,
                  .deferred_by_profile = deferred_by_profile,
                  .completed = completed,
                  .total = total};
  if (options_.remaining_time_s) {
    run.remaining_s = options_.remaining_time_s;
    if (const std::optional<double> remaining = options_.remaining_time_s()) {
      run.reserve = *remaining * (1.0 - time_share);
    }
  }
  run.limit = options_.coverage_neighbourhood_limit.value_or(strategy_.coverage_neighbourhood_cards);
  if (frontier_ids.size() <= run.limit) {
    if (const std::optional<double> time_limit = run.solve_time(strategy_.global_repair_time_limit_s)) {
      cover_cards(frontier_ids, run.assigned_ids(), *time_limit, /*exact_first=*/false, assignments, deferrals,
                  deferred_by_profile, completed, total);
    }
    return;
  }
  if (cover_whole_timetable(frontier_ids, run)) return;
  cover_by_neighbourhoods(frontier_ids, run);
}

// Where the whole timetable makes a model of sensible size and the construction left many
// cards out, one exact solve over all of it, hinted with everything the construction placed,
// mostly completes the plan at once, far sooner than the neighbourhoods; its partial
// follow-up stops as soon as it proves that no more cards fit. Whatever it leaves, the
// neighbourhoods still repair. With only a few cards left, building the whole timetable's
// candidates alone takes longer than the neighbourhoods around those few. Whether nothing is
// left for the neighbourhoods to do.
bool GlobalCoverage::cover_whole_timetable(const QStringList& frontier_ids, CoverageRun& run) {
  const qsizetype missing = frontier_ids.size() - static_cast<qsizetype>(run.assignments.size());
  if (!strategy_.whole_timetable_coverage || frontier_ids.size() > WHOLE_TIMETABLE_MODEL_LIMIT ||
      missing * WHOLE_TIMETABLE_MISSING_SHARE < frontier_ids.size()) {
    return false;
  }
  const std::optional<double> time_limit = run.solve_time(strategy_.global_repair_time_limit_s);
  if (!time_limit) return false;
  cover_cards(frontier_ids, run.assigned_ids(), *time_limit, /*exact_first=*/true, run.assignments, run.deferrals,
              run.deferred_by_profile, run.completed, run.total);
  return static_cast<qsizetype>(run.assignments.size()) >= frontier_ids.size() || planner_.stop_requested();
}

// A whole-timetable solve with every placed card required spends its time re-deriving the
// placements it must keep. Around each few deferred cards only the placed cards that compete
// with them are freed; the rest of the timetable is fixed occupancy, so the solves are small,
// quick and light.
void GlobalCoverage::cover_by_neighbourhoods(const QStringList& frontier_ids, CoverageRun& run) {
  const ProjectAggregate& project = session_.project();
  for (const LinkedPlanningUnit& unit :
       linked_planning_units(project, session_.active_rules(), frontier_ids, std::nullopt).first) {
    for (const QString& id : unit.lesson_ids) run.unit_of.insert(id, unit.lesson_ids);
  }
  run.resources_of = [this, &project](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card == nullptr) return CoverageCardResources{};
    return CoverageCardResources{
        .classes = card_class_set(session_.project(), *card),
        .teachers = card->all_teacher_ids(),
        .rooms = card->all_room_ids()};
  };
  run.day_of = [this](const QString& id) {
    const Placement* placement = session_.project().placements.find(id);
    return placement == nullptr ? QString() : placement->teaching_day_id;
  };
  run.time_limit_s = std::min(strategy_.global_repair_time_limit_s, options_.coverage_neighbourhood_time_limit_s);
  for (int pass = 0; pass < NEIGHBOURHOOD_PASSES && !run.out_of_time; ++pass) {
    const QStringList assigned = run.assigned_ids();
    const QSet<QString> assigned_set(assigned.begin(), assigned.end());
    QStringList untried;
    for (const QString& id : frontier_ids) {
      if (!assigned_set.contains(id)) untried.push_back(id);
    }
    bool improved = false;
    while (!untried.isEmpty() && !planner_.stop_requested()) {
      const CoverageNeighbourhood neighbourhood = select_coverage_neighbourhood(
          untried, run.assigned_ids(), run.resources_of, run.unit_of, run.limit, GLOBAL_FRONTIER_MIN_SIZE);
      for (const QString& id : neighbourhood.deferred_ids) untried.removeAll(id);
      if (neighbourhood.deferred_ids.isEmpty()) break;
      const QString key = neighbourhood_key(neighbourhood, session_.placements());
      if (run.failed.contains(key)) continue;
      // Competitors cut at the limit seldom leave room for the card that needed them all: the
      // whole days of its classes and teachers come first.
      bool covered = neighbourhood.cut && make_room_on_a_day(neighbourhood.deferred_ids, run);
      if (run.out_of_time) break;
      if (!covered) {
        covered = solve_neighbourhood(neighbourhood, key, run);
        if (run.out_of_time) break;
      }
      if (!covered && !run.out_of_time) covered = widen_around_each(neighbourhood, run);
      improved = covered || improved;
    }
    if (!improved || planner_.stop_requested()) break;
  }
}

// A deferred card that needs many classes and teachers at once (a grade-wide block) finds no
// common free lesson among its competitors taken across the week and cut at the limit;
// freeing whole days of its classes and teachers lets a solve rebuild a day around it.
// Whether a solve placed the card.
bool GlobalCoverage::make_room_on_a_day(const QStringList& deferred, CoverageRun& run) {
  QSet<QString> tried;
  for (const QString& id : deferred) {
    if (tried.contains(id) || planner_.stop_requested()) continue;
    const QStringList own = run.deferred_unit(id, deferred);
    for (const QString& member : own) tried.insert(member);
    const std::vector<CoverageNeighbourhood> by_day = select_day_neighbourhoods(
        own, run.assigned_ids(), run.resources_of, run.day_of, run.unit_of, run.limit, GLOBAL_FRONTIER_MIN_SIZE);
    for (const CoverageNeighbourhood& around : by_day) {
      const QString key = neighbourhood_key(around, session_.placements());
      if (run.failed.contains(key)) continue;
      if (solve_neighbourhood(around, key, run)) return true;
      if (run.out_of_time || planner_.stop_requested()) return false;
    }
  }
  return false;
}

// A card that its competitors alone cannot make room for: its class's week is full, or its
// teachers' days and gap limits and its subject's distinct days leave it no day, and what
// must give way is a card of another teacher of that class, or of another class of that
// teacher, which a neighbourhood of direct competitors keeps fixed. Each deferred card alone
// gets a neighbourhood widened, within the limit, by the cards that share a teacher with its
// class competitors or a class with its teacher competitors, so that one card that cannot fit
// does not sink the others. Whether a solve placed one.
bool GlobalCoverage::widen_around_each(const CoverageNeighbourhood& failed, CoverageRun& run) {
  const QStringList& deferred = failed.deferred_ids;
  const QSet<QString> solved(failed.freed_ids.begin(), failed.freed_ids.end());
  bool covered = false;
  QSet<QString> tried;
  for (const QString& id : deferred) {
    if (tried.contains(id) || planner_.stop_requested()) continue;
    const QStringList own = run.deferred_unit(id, deferred);
    for (const QString& member : own) tried.insert(member);
    const CoverageNeighbourhood widened =
        select_widened_neighbourhood(own, run.assigned_ids(), run.resources_of, run.unit_of, run.limit);
    const QString key = neighbourhood_key(widened, session_.placements());
    // A widened neighbourhood that frees nothing the failed one did not is the same solve.
    const bool wider = std::any_of(widened.freed_ids.begin(), widened.freed_ids.end(),
                                   [&](const QString& freed) { return !solved.contains(freed); });
    if (!wider || run.failed.contains(key)) continue;
    covered = solve_neighbourhood(widened, key, run) || covered;
    if (run.out_of_time) break;
  }
  return covered;
}

bool GlobalCoverage::solve_neighbourhood(const CoverageNeighbourhood& around, const QString& key, CoverageRun& run) {
  const std::optional<double> solve_limit = run.solve_time(run.time_limit_s);
  if (!solve_limit) {
    run.out_of_time = true;
    return false;
  }
  if (cover_cards(around.deferred_ids + around.freed_ids, around.freed_ids, *solve_limit, /*exact_first=*/true,
                  run.assignments, run.deferrals, run.deferred_by_profile, run.completed, run.total)) {
    return true;
  }
  run.failed.insert(key);
  return false;
}

bool GlobalCoverage::cover_cards(const QStringList& lesson_ids, const QStringList& required,
                                 double time_limit_s, bool exact_first,
                                 std::vector<PlannedAssignment>& assignments,
                                 std::vector<PlanningDeferral>& deferrals,
                                 DeferredByProfile& deferred_by_profile, QSet<QString>& completed,
                                 int total) {
  const ProjectAggregate& project = session_.project();
  const OrderedMap<QString, Placement> baseline = session_.placements();
  // The model checks its own candidates; the whole plan is checked here as well, so that a
  // covered plan never shows an error that the plan before it did not.
  const QSet<QString> allowed = preview_error_fingerprints(planner_.evaluate_whole_plan());
  OrderedMap<QString, Placement> without_required = baseline;
  std::map<QString, Placement> preferred;
  for (const QString& id : required) {
    if (const Placement* placement = baseline.find(id)) preferred.emplace(id, *placement);
    without_required.erase(id);
  }
  session_.restore_placements(without_required);

  const int candidate_limit = global_candidate_limit(strategy_);
  GlobalPlacementResult exact;
  std::shared_ptr<const PreparedGlobalPlacementDomains> domains;
  if (exact_first) {
    // Building the candidate domains costs more than either solve: both models share them.
    try {
      domains = std::make_shared<const PreparedGlobalPlacementDomains>(prepare_global_placement_domains(
          session_, lesson_ids, candidate_limit, preferred, [this] { return planner_.stop_signalled(); }));
    } catch (...) {
      session_.restore_placements(baseline);
      throw;
    }
    // Most neighbourhoods can place every card: the exact model, hinted with the freed cards'
    // placements, finds such a timetable far sooner than the partial model, whose search also
    // weighs the compactness tiers and seldom proves that it cannot place more.
    exact = planner_.solve_globally({.lesson_ids = lesson_ids,
                            .is_cancelled = [this] { return planner_.stop_signalled(); },
                            .candidate_limit = candidate_limit,
                            .preferred_placements = preferred,
                            .construction_time_limit_s = time_limit_s,
                            .allow_partial = false,
                            .search_workers = strategy_.solver_workers,
                            .first_complete_only = true,
                            .hinted_exact_search = true,
                            .prepared_domains = domains},
                           without_required);
  }
  // With one card left out, a model proven to have no timetable for it leaves nothing for the
  // partial model to place: its time goes to a wider neighbourhood.
  const bool none_for_the_one = exact_first && lesson_ids.size() == required.size() + 1 &&
                                exact.diagnostic == cp_solver_status_name(CpSolverStatus::Infeasible);
  const GlobalPlacementResult result =
      exact.complete || none_for_the_one || planner_.stop_signalled()
          ? exact
          : planner_.solve_globally({.lesson_ids = lesson_ids,
                          .is_cancelled = [this] { return planner_.stop_signalled(); },
                          .progress = options_.progress,
                          .candidate_limit = candidate_limit,
                          .preferred_placements = std::move(preferred),
                          .construction_time_limit_s =
                              exact_first ? std::min(time_limit_s, PARTIAL_AFTER_EXACT_FAILURE_S) : time_limit_s,
                          .allow_partial = true,
                          .required_lesson_ids = required,
                          .search_workers = strategy_.solver_workers,
                          .stop_at_best_coverage = true,
                          .prepared_domains = domains},
                         baseline);
  int placed = 0;
  for (const GlobalCandidate& candidate : result.candidates) placed += static_cast<int>(candidate.members.size());
  const bool cancelled = options_.is_cancelled && options_.is_cancelled();
  if (cancelled || result.candidates.empty() || placed <= static_cast<int>(required.size()) ||
      !errors_within(planner_.evaluate_whole_plan(), allowed)) {
    session_.restore_placements(baseline);
    planner_.stop_requested();
    return false;
  }

  const QSet<QString> solved(lesson_ids.begin(), lesson_ids.end());
  std::erase_if(assignments,
                [&](const PlannedAssignment& assignment) { return solved.contains(assignment.lesson_id); });
  QSet<QString> placed_ids;
  for (const GlobalCandidate& candidate : result.candidates) {
    for (const GlobalMemberAssignment& member : candidate.members) {
      assignments.push_back(solved_assignment(candidate, member, stage_texts::COVERAGE_NOTE));
      placed_ids.insert(member.lesson_id);
    }
  }
  QStringList dropped;
  for (const QString& id : required) {
    if (!placed_ids.contains(id)) dropped.push_back(id);
  }
  std::sort(dropped.begin(), dropped.end(), code_point_less);
  for (const QString& id : placed_ids) {
    completed.insert(id);
    deferred_by_profile.remove(id);
  }
  std::erase_if(deferrals, [&](const PlanningDeferral& deferral) { return placed_ids.contains(deferral.lesson_id); });
  for (const QString& id : dropped) {
    completed.remove(id);
    const bool listed = deferred_by_profile.contains(id) ||
                        std::any_of(deferrals.begin(), deferrals.end(),
                                    [&](const PlanningDeferral& deferral) { return deferral.lesson_id == id; });
    const LessonCard* card = project.lesson_cards.find(id);
    if (!listed && card != nullptr) deferred_by_profile.add(card_profile_id(project, *card), id);
  }
  ++planner_.lns_neighborhoods;
  planner_.lns_states += static_cast<int>(std::max<std::int64_t>(0, result.branches));
  ++planner_.lns_improvements;
  planner_.report(shown_count(assignments, total), total,
         u"A globális javítás %1 órát elhelyezett"_s.arg(assignments.size()));
  return true;
}

}  // namespace zorvek
