// The lesson-card forms over the largest demonstration school.
// Target: the teaching-task dialog opens (every list filled, the structure detected) within
// 100 ms of the user's click; the card form is measured beside it.

#include "bench/largest_demo_school.h"
#include "bench/widget_benchmarks.h"
#include "ui/lesson_cards/create_lesson_dialog.h"
#include "ui/lesson_cards/teaching_task_edit_dialog.h"


#include <benchmark/benchmark.h>

namespace zorvek {
namespace {

void BM_TeachingTaskDialogOpensForANewTask(benchmark::State& state) {
  const ProjectAggregate project = largest_demo_school();
  for (auto _ : state) {
    TeachingTaskEditDialog dialog(project, {}, nullptr, {.create_mode = true});
    benchmark::DoNotOptimize(&dialog);
  }
  state.counters["teachers"] = static_cast<double>(project.teachers.size());
}

// Editing an existing task: the dialog also reads the task's cards and their structure.
void BM_TeachingTaskDialogOpensForAnExistingTask(benchmark::State& state) {
  const ProjectAggregate project = largest_demo_school();
  const QStringList card_ids{project.lesson_cards.begin()->first};
  for (auto _ : state) {
    TeachingTaskEditDialog dialog(project, card_ids, nullptr, {});
    benchmark::DoNotOptimize(&dialog);
  }
}

void BM_CardFormOpens(benchmark::State& state) {
  const ProjectAggregate project = largest_demo_school();
  for (auto _ : state) {
    CreateLessonDialog dialog(nullptr, project);
    benchmark::DoNotOptimize(&dialog);
  }
}

BENCHMARK(BM_TeachingTaskDialogOpensForANewTask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TeachingTaskDialogOpensForAnExistingTask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardFormOpens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
