// The data center's list models over the largest demonstration school. Target: each page's
// model rebuild (teachers with their weekly loads, classes with group counts and weekly
// loads, groups with their source classes, subjects with their usage summary) under 50 ms;
// the weekly loads are computed once per rebuild, never per row.

#include "application/editing/master_data_service.h"
#include "application/editing/weekly_loads.h"
#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "bench/largest_demo_school.h"
#include "bench/qt_benchmarks.h"
#include "ui/data/classes_model.h"
#include "ui/data/groups_model.h"
#include "ui/data/subjects_model.h"
#include "ui/data/teacher_table_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace zorvek {
namespace {

struct LargestSchoolData {
  LargestSchoolData()
      : service(nullptr, std::make_shared<RecoveryStore>(nullptr, QStringLiteral("/nonexistent")), largest_demo_school()),
        owner(service),
        data(owner) {}

  ProjectService service;
  ProjectServiceWriter owner;
  MasterDataService data;
};

// The rebuild of the teachers page: the listing and the loads of one pass over the cards.
void BM_TeachersModelRebuild(benchmark::State& state) {
  LargestSchoolData school;
  TeacherTableModel model;
  for (auto _ : state) model.set_teachers(school.data.teachers(), teacher_weekly_loads(school.service.project()));
  state.counters["rows"] = model.rowCount();
}

template <typename Model>
void rebuild(benchmark::State& state) {
  LargestSchoolData school;
  Model model(school.data);
  for (auto _ : state) model.refresh();
  state.counters["rows"] = model.rowCount();
}

void BM_ClassesModelRebuild(benchmark::State& state) { rebuild<ClassesModel>(state); }
void BM_GroupsModelRebuild(benchmark::State& state) { rebuild<GroupsModel>(state); }
void BM_SubjectsModelRebuild(benchmark::State& state) { rebuild<SubjectsModel>(state); }

BENCHMARK(BM_TeachersModelRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassesModelRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupsModelRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubjectsModelRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) { return zorvek::bench::run_benchmarks_in<QCoreApplication>(argc, argv); }
