// The planner's hot path on the three shipped demonstration files: the principles verdict of
// one lesson card on every cell of its profile's grid, the plan quality of the whole
// timetable, and building the evaluator itself. The card is the one with the most lessons of
// its subject, the heaviest subject-run context of the file.
#include "application/checks/timetable_principles_evaluator.h"
#include "application/project/demo_catalog.h"
#include "application/timetable/timetable_layout.h"
#include "application/timetable/timetable_view_state.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/built_demo_folder.h"

#include <QHash>

#include <benchmark/benchmark.h>

#include <map>

namespace zorvek {
namespace {

// Loads a demonstration project on the first request for its index and keeps it in a static map,
// so later calls return the same object without touching the file. The map never moves its stored
// values when another index is added, so references handed out earlier stay valid. An index beyond
// the catalogue throws from at().
const ProjectAggregate& demo(std::size_t index) {
  static std::map<std::size_t, ProjectAggregate> loaded;
  if (!loaded.contains(index)) {
    const QString path = testing::built_demo_file(DEMO_CATALOG.at(index));
    loaded.emplace(index, SQLiteProjectRepository().load(path));
  }
  return loaded.at(index);
}

// Counts the cards of each subject first, then picks a card whose subject has the highest count.
// With subjects of 5 and 7 cards, a card of the second wins.
QString busiest_card(const ProjectAggregate& project) {
  QHash<QString, int> per_subject;
  for (const auto& [id, card] : project.lesson_cards) ++per_subject[card.subject_id];
  QString chosen;
  int most = -1;
  for (const auto& [id, card] : project.lesson_cards) {
    const int count = per_subject.value(card.subject_id);
    // A card without a profile has no grid to test, so it cannot be chosen, though it still counts
    // towards its subject's total.
    if (card_profile_id(project, card).isEmpty()) continue;
    // Equal counts go to the smaller id, which keeps the choice independent of the iteration
    // order. Starting from -1 lets the first card with a profile win.
    if (count > most || (count == most && id < chosen)) {
      most = count;
      chosen = id;
    }
  }
  return chosen;
}

std::vector<GridCell> every_cell(const ProjectAggregate& project, const QString& profile_id) {
  int days = 0;
  // The condition adds 1 for an active day of this profile and 0 otherwise, so inactive days get
  // no column.
  for (const auto& [id, day] : project.teaching_days) days += day.active && day.schedule_profile_id == profile_id;
  const int rows = static_cast<int>(profile_timetable_rows(project, profile_id).value().size());
  std::vector<GridCell> cells;
  // Cells are listed column by column; 5 days with 7 rows give 35 cells.
  for (int column = 0; column < days; ++column) {
    for (int row = 0; row < rows; ++row) cells.push_back({.row = row, .column = column});
  }
  return cells;
}

// The evaluator, the card and the cells are prepared before the loop, so one iteration costs
// exactly one classification of the whole cell list.
void BM_ClassifyCandidatesEveryCellOfOneCard(benchmark::State& state) {
  const ProjectAggregate& project = demo(static_cast<std::size_t>(state.range(0)));
  const TimetablePrinciplesEvaluator evaluator(project);
  const QString card_id = busiest_card(project);
  const std::vector<GridCell> cells = every_cell(project, card_profile_id(project, project.lesson_cards.at(card_id)));
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.classify_candidates(card_id, cells));
  state.counters["cells"] = static_cast<double>(cells.size());
  state.counters["cards"] = static_cast<double>(project.lesson_cards.size());
}
// Runs once for each of the arguments 0, 1 and 2, which demo() takes as catalogue indexes.
BENCHMARK(BM_ClassifyCandidatesEveryCellOfOneCard)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_PlanQualityOfTheWholeTimetable(benchmark::State& state) {
  const ProjectAggregate& project = demo(static_cast<std::size_t>(state.range(0)));
  const TimetablePrinciplesEvaluator evaluator(project);
  evaluator.compound_graph();  // compiled once per evaluator, outside the measured loop
  for (auto _ : state) benchmark::DoNotOptimize(evaluator.plan_quality(project.placements));
  state.counters["placements"] = static_cast<double>(project.placements.size());
}
BENCHMARK(BM_PlanQualityOfTheWholeTimetable)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The evaluator is created inside the loop, so its construction, its graph and its destruction are
// all timed.
void BM_BuildEvaluator(benchmark::State& state) {
  const ProjectAggregate& project = demo(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const TimetablePrinciplesEvaluator evaluator(project);
    benchmark::DoNotOptimize(evaluator.compound_graph());
  }
}
BENCHMARK(BM_BuildEvaluator)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
