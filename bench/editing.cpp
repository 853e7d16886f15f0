// The writes of the editing services over the largest demonstration school. One move of a
// lesson card (structural tests, stack order, in-place store and one published placement
// batch) and one manual card creation (name lookup, value checks, integrity preflight, copy,
// validation, swap and one published domain change) should each stay under 5 ms.

#include "application/editing/timetable_service.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

// Moves one placed card back and forth between its own cell and another one that fits it.
void BM_MoveLesson(benchmark::State& state) {
  ProjectService service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                         largest_demo_school());
  ProjectServiceWriter owner(service);
  TimetableService timetable(owner);
  QString card_id;
  GridCell cells[2]{};
  for (const auto& [id, placement] : service.project().placements) {
    const LessonCard& card = service.project().lesson_cards.at(id);
    if (card.is_locked || card.week_mode == u"pending") continue;
    for (int row = 0; row < 10 && card_id.isEmpty(); ++row) {
      for (int column = 0; column < 5 && card_id.isEmpty(); ++column) {
        if (timetable.can_place_lesson(id, {row, column}, std::nullopt, placement.teaching_period_id)) {
          card_id = id;
          cells[0] = {row, column};
        }
      }
    }
    if (!card_id.isEmpty()) break;
  }
  if (card_id.isEmpty()) {
    state.SkipWithError("no movable card");
    return;
  }
  const std::optional<QString> period = service.project().placements.at(card_id).teaching_period_id;
  for (int column = 0; column < 5; ++column) {
    if (column != cells[0].column && timetable.can_place_lesson(card_id, {cells[0].row, column}, std::nullopt, period)) {
      cells[1] = {cells[0].row, column};
      break;
    }
  }
  int flip = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(timetable.move_lesson(card_id, cells[flip], std::nullopt, period));
    flip = 1 - flip;
  }
  state.counters["placements"] = static_cast<double>(service.project().placements.size());
}

// Creates one manual card from the names of the first active teacher, subject and class, and
// takes it away again outside the timed part.
void BM_CreateManualCard(benchmark::State& state) {
  ProjectService service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")),
                         largest_demo_school());
  ProjectServiceWriter owner(service);
  TimetableService timetable(owner);
  const auto first_active = [](const auto& records) {
    for (const auto& entry : records) {
      if (entry.second.active) return entry.second.name;
    }
    return QString();
  };
  const LessonCardCreation creation{.subject = first_active(owner.project().subjects),
                                    .class_name = first_active(owner.project().classes),
                                    .teacher = first_active(owner.project().teachers)};
  for (auto _ : state) {
    const LessonCardLifecyclePlan plan = timetable.plan_lesson_creation(creation);
    benchmark::DoNotOptimize(timetable.apply_lesson_card_addition(plan));
    state.PauseTiming();
    timetable.apply_lesson_card_removal(plan);
    state.ResumeTiming();
  }
  state.counters["cards"] = static_cast<double>(owner.project().lesson_cards.size());
}

}  // namespace
}  // namespace zorvek

BENCHMARK(zorvek::BM_MoveLesson)->Unit(benchmark::kMillisecond);
BENCHMARK(zorvek::BM_CreateManualCard)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
