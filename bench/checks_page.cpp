// The checks page over the largest demonstration school.
// Target: a rerun (the full check and the rebuild of the findings list, its counters and its
// selection) under 100 ms; the page shows its busy overlay only after a run above 300 ms.

#include "application/checks/check_service.h"
#include "bench/largest_demo_school.h"
#include "bench/school_session.h"
#include "bench/widget_benchmarks.h"
#include "editing_session/editing_session.h"
#include "ui/rules/checks_page.h"

#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace zorvek {
namespace {

struct OpenChecksPage : bench::SchoolSession {
  explicit OpenChecksPage(ProjectAggregate project)
      : bench::SchoolSession(std::move(project)), page(session.commands().check_service()) {
    page.set_interactive_prompts(false);
    page.resize(1600, 900);
    page.apply_width_mode(1600);
  }

  ChecksPage page;
};

void run_page(benchmark::State& state, ProjectAggregate project) {
  OpenChecksPage open(std::move(project));
  for (auto _ : state) open.page.rerun();
  state.counters["findings"] = open.page.model->rowCount();
  state.counters["placements"] = static_cast<double>(open.service.project().placements.size());
}

// The school as shipped.
void BM_Rerun(benchmark::State& state) { run_page(state, largest_demo_school()); }

// The same school under a recommended daily maximum of one lesson for every teacher, so that
// the list has a warning for nearly every teacher and day to build.
void BM_RerunWithManyFindings(benchmark::State& state) {
  ProjectAggregate project = largest_demo_school();
  QStringList teachers;
  for (const auto& entry : project.teachers) teachers.push_back(entry.first);
  std::sort(teachers.begin(), teachers.end());
  const TimetableRule rule{.id = QStringLiteral("bench-daily-max"),
                           .name = QStringLiteral("Napi egy óra"),
                           .rule_type = QStringLiteral("teacher_daily_max"),
                           .requirement_level = QStringLiteral("recommended"),
                           .config = QJsonObject{{QStringLiteral("max_lessons_per_day"), 1}},
                           .targets = RuleTargets{.teachers = teachers},
                           .created_at = QStringLiteral("2025-09-01T08:00:00+00:00"),
                           .updated_at = QStringLiteral("2025-09-01T08:00:00+00:00")};
  project.timetable_rules.insert_or_assign(rule.id, rule);
  run_page(state, std::move(project));
}

BENCHMARK(BM_Rerun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RerunWithManyFindings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_widget_benchmarks(argc, argv); }
