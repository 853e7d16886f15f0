// The answers that colour the grid while a card is dragged, over the largest demonstration
// school. Targets: one single-placement preview under 1 ms (the median over many cells of
// many cards, with the live index as the editing session keeps it) and the whole
// drag-preview matrix of one card under 50 ms (over a fresh clone of the index, as the
// preview worker gets it once per revision). The candidate lists of one neighbourhood of the
// exact coverage repair on the realistic 1,400-lesson school are built from such previews:
// that run shows what they cost the planner.

#include "application/checks/check_service.h"
#include "application/checks/placement_feasibility_index.h"
#include "application/checks/preview_matrix.h"
#include "application/checks/timetable_read_service.h"
#include "application/planning/engine/coverage_neighbourhood.h"
#include "application/planning/exact/global_placement_solver.h"
#include "application/planning/units/global_candidate_domains.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/workspace/planning_workspace.h"
#include "application/timetable/timetable_layout.h"
#include "bench/largest_demo_school.h"
#include "tools/tight_school/tight_school.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace zorvek {
namespace {

const DetachedProjectOwner& largest_demo() {
  static const DetachedProjectOwner owner = [] {
    return DetachedProjectOwner(largest_demo_school(), 1);
  }();
  return owner;
}

QString profile_of(const ProjectAggregate& project, const LessonCard& card) {
  const QString* branch_id = project.class_branch_assignments.find(card.class_id);
  const EducationBranch* branch = branch_id ? project.education_branches.find(*branch_id) : nullptr;
  return branch ? branch->schedule_profile_id : project.selected_schedule_profile_id;
}

// Every 25th placed card of the school, as a dragged card in its own profile.
std::vector<QString> dragged_cards(const ProjectAggregate& project) {
  std::vector<QString> cards;
  int position = 0;
  for (const auto& [id, placement] : project.placements) {
    if (position++ % 25 == 0 && project.lesson_cards.at(id).week_mode != u"pending") cards.push_back(id);
  }
  return cards;
}

// The candidate placements of every placeable cell of the card's grid.
std::vector<Placement> cell_targets(const TimetableReadService& timetable, const QString& card_id) {
  const ProjectAggregate& project = timetable.project();
  const QString profile = profile_of(project, project.lesson_cards.at(card_id));
  const std::vector<TimetableRow> rows = profile_timetable_rows(project, profile).value_or(std::vector<TimetableRow>{});
  std::vector<Placement> targets;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < 7; ++column) {
      if (timetable.can_place_lesson(card_id, {row, column}, profile)) {
        targets.push_back(timetable.preview_placement(card_id, {row, column}, profile));
      }
    }
  }
  return targets;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One preview per cell, the cells of one card after another, as a drag asks them. The
// counters give the median over all cells and over the first cell of each card, which
// computes the card's baselines.
void BM_SinglePlacementPreview(benchmark::State& state) {
  const DetachedProjectOwner& owner = largest_demo();
  const ProjectAggregate& project = owner.project();
  const TimetableReadService timetable(owner);
  const std::vector<PlacementFact> facts = placement_facts(project);
  std::vector<std::pair<QString, std::vector<Placement>>> drags;
  for (const QString& card_id : dragged_cards(project)) drags.emplace_back(card_id, cell_targets(timetable, card_id));
  std::vector<double> all_cells;
  std::vector<double> first_cells;
  for (auto _ : state) {
    state.PauseTiming();
    CheckService checks(owner);
    PlacementFeasibilityIndex index(owner.domain_revision(), facts, &project);
    all_cells.clear();
    first_cells.clear();
    state.ResumeTiming();
    for (const auto& [card_id, targets] : drags) {
      for (std::size_t cell = 0; cell < targets.size(); ++cell) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(checks.preview_placement(card_id, targets[cell], {.existing_facts = &facts, .index = &index}));
        const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        all_cells.push_back(micros);
        if (cell == 0) first_cells.push_back(micros);
      }
    }
  }
  state.counters["cards"] = static_cast<double>(drags.size());
  state.counters["cells"] = static_cast<double>(all_cells.size());
  state.counters["median_cell_us"] = median(all_cells);
  state.counters["median_first_cell_us"] = median(first_cells);
  state.counters["placements"] = static_cast<double>(project.placements.size());
}

// The whole matrix of one card on a fresh clone of the index; each iteration drags another card.
void BM_PreviewMatrix(benchmark::State& state) {
  const DetachedProjectOwner& owner = largest_demo();
  const ProjectAggregate& project = owner.project();
  const std::vector<PlacementFact> facts = placement_facts(project);
  const PlacementFeasibilityIndex live(owner.domain_revision(), facts, &project);
  const std::vector<QString> cards = dragged_cards(project);
  std::size_t next = 0;
  std::size_t cells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString& card_id = cards[next++ % cards.size()];
    PlacementFeasibilityIndex clone = live.clone_for_project(project);
    std::vector<PlacementFact> clone_facts;
    for (const PlacementFact* fact : clone.facts()) clone_facts.push_back(*fact);
    const QString profile = profile_of(project, project.lesson_cards.at(card_id));
    state.ResumeTiming();
    const PreviewMatrixSnapshot snapshot = build_preview_matrix_snapshot(
        project, owner.domain_revision(), card_id, profile, std::nullopt, "week", "2026-09-07", &clone_facts, &clone);
    cells = snapshot.matrix.cells.size();
    benchmark::DoNotOptimize(snapshot);
  }
  state.counters["cells"] = static_cast<double>(cells);
}

// The same matrix with nothing prepared: facts, index and graph built inside.
void BM_PreviewMatrixFromScratch(benchmark::State& state) {
  const DetachedProjectOwner& owner = largest_demo();
  const ProjectAggregate& project = owner.project();
  const std::vector<QString> cards = dragged_cards(project);
  std::size_t next = 0;
  for (auto _ : state) {
    const QString& card_id = cards[next++ % cards.size()];
    const QString profile = profile_of(project, project.lesson_cards.at(card_id));
    benchmark::DoNotOptimize(build_preview_matrix_snapshot(project, owner.domain_revision(), card_id, profile,
                                                           std::nullopt, "week", "2026-09-07"));
  }
}

// The candidate domains of one neighbourhood as the normal budget's coverage repair builds
// them before its solve: six lessons spread over the planted 1,400-lesson school taken out,
// with the placed lessons that compete with them freed up to the neighbourhood limit.
void BM_NeighbourhoodCandidateDomains(benchmark::State& state) {
  constexpr int NEIGHBOURHOOD_LIMIT = 240;
  constexpr int DEFERRED_LESSONS = 6;
  const tight_school::TightSchool school = tight_school::build_tight_school(tight_school::tight_school_1400());
  PlanningWorkspace session(school.planted);
  const ProjectAggregate& project = session.project();
  QStringList placed;
  for (const auto& [id, placement] : project.placements) placed.push_back(id);
  QStringList deferred;
  for (int taken = 0; taken < DEFERRED_LESSONS; ++taken) {
    deferred.push_back(placed[(taken * placed.size()) / DEFERRED_LESSONS]);
  }
  QHash<QString, QStringList> unit_of;
  for (const LinkedPlanningUnit& unit :
       linked_planning_units(project, session.active_rules(), placed, std::nullopt).first) {
    for (const QString& id : unit.lesson_ids) unit_of.insert(id, unit.lesson_ids);
  }
  for (const QString& id : deferred) placed.removeAll(id);
  const auto resources_of = [&project](const QString& id) {
    const LessonCard& card = project.lesson_cards.at(id);
    QStringList classes = card.all_class_ids();
    if (const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr) {
      classes += group->source_class_ids.isEmpty() ? QStringList{group->class_id} : group->source_class_ids;
    }
    return CoverageCardResources{.classes = classes, .teachers = card.all_teacher_ids(), .rooms = card.all_room_ids()};
  };
  const CoverageNeighbourhood neighbourhood = select_coverage_neighbourhood(
      deferred, placed, resources_of, unit_of, NEIGHBOURHOOD_LIMIT, GLOBAL_FRONTIER_MIN_SIZE);
  const QStringList lesson_ids = neighbourhood.deferred_ids + neighbourhood.freed_ids;
  OrderedMap<QString, Placement> remaining = session.placements();
  for (const QString& id : lesson_ids) remaining.erase(id);
  session.restore_placements(remaining);
  std::size_t candidates = 0;
  for (auto _ : state) {
    const PreparedGlobalPlacementDomains domains = prepare_global_placement_domains(session, lesson_ids);
    candidates = 0;
    for (const GlobalLessonAtom& atom : domains.atoms) candidates += atom.candidates.size();
  }
  state.counters["lessons"] = static_cast<double>(lesson_ids.size());
  state.counters["candidates"] = static_cast<double>(candidates);
}

BENCHMARK(BM_SinglePlacementPreview)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreviewMatrix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreviewMatrixFromScratch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighbourhoodCandidateDomains)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
