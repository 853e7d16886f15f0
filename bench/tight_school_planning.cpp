// The placement mode of automatic planning on the generated realistic secondary schools (760
// cards in 25 classes, 1,400 in 44, and the largest Hungarian schools' 2,100 in 66 and 2,800 in
// 90; every placement cleared; a planted timetable that
// passes the full check proves that all of them fit), at the quick, normal and thorough
// budgets, as the planning page runs it: the placed cards of the total, the time of the first
// complete plan (when the run reaches its quality phase) and of the whole run, the run's own
// resident peak, and the class gaps, teacher gaps and mandatory findings of the result beside
// the planted timetable's; after each run the time of each stage the run reported, the cards
// that each depth of a staged run had placed when it ended with its teacher and class gaps, and
// the reasons the run gives for the cards it left out. The "plain" 760 variant has none of the
// real school's structure (no grade blocks, splits, closed hours, gap limit or load limits):
// the old benchmark's kind of school, for comparison. The "teacher-gaps" 760 variant adds the
// teachers' mandatory daily gap limit. At the end the four sizes stand side by side per depth,
// so that the growth of the cost with the school is visible.
// Targets: at normal every card placed and the first complete plan within 5 s on 760 cards,
// within 30 s on 1,400 and within 20 s on 2,800; quick at least 95 % (every card at 2,800); thorough never below normal; teacher gaps no
// worse than planted; peak memory under 1 GB at every depth.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "bench/depth_runs.h"
#include "bench/resident_peak.h"
#include "bench/stage_clock.h"
#include "tools/tight_school/tight_school.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvek {
namespace {

using bench::Clock;
using bench::StageClock;

// The highest resident peak of any run so far.
double highest_peak_mb = 0.0;

// One run's figures for the side-by-side table of the sizes.
struct SizeRow {
  std::string size;
  std::string depth;
  int placed = 0;
  int cards = 0;
  double first_complete_s = -1.0;
  double total_s = 0.0;
  int teacher_gaps = -1;
  int planted_teacher_gaps = 0;
  int class_gaps = -1;
  int planted_class_gaps = 0;
  double peak_mb = 0.0;
};
std::vector<SizeRow> size_rows;

void print_sizes_side_by_side() {
  if (size_rows.empty()) return;
  std::printf("\n%-18s %-9s %11s %9s %8s %15s %13s %8s\n", "size", "depth", "placed", "first_s", "total_s",
              "teacher_gaps", "class_gaps", "peak_mb");
  for (const char* depth : {"quick", "normal", "thorough"}) {
    for (const SizeRow& row : size_rows) {
      if (row.depth != depth) continue;
      std::printf("%-18s %-9s %5d/%-5d %9.2f %8.2f %7d/%-7d %6d/%-6d %8.0f\n", row.size.c_str(), row.depth.c_str(),
                  row.placed, row.cards, row.first_complete_s, row.total_s, row.teacher_gaps, row.planted_teacher_gaps,
                  row.class_gaps, row.planted_class_gaps, row.peak_mb);
    }
  }
}

struct Judged {
  TimetablePlanQuality quality;
  int mandatory_errors = 0;
};

Judged judge(const ProjectAggregate& project) {
  PlanningWorkspace judged(project);
  const PlacementPreview check = judged.checks().evaluate_placement_snapshot(judged.ordered_placements());
  return {.quality = TimetablePrinciplesEvaluator(project).plan_quality(project.placements, check.warnings),
          .mandatory_errors = static_cast<int>(check.errors.size())};
}

tight_school::TightSchoolSpec plain(tight_school::TightSchoolSpec spec) {
  spec.key += QStringLiteral("-plain");
  spec.options = {.grade_blocks = false,
                  .class_splits = false,
                  .co_teaching_percent = 0,
                  .roomless_percent = 0,
                  .part_time_percent = 0,
                  .limited_days_percent = 0,
                  .half_day_percent = 0,
                  .closed_hours = false,
                  .no_class_gaps = false,
                  .load_limits = false,
                  .room_closures = false};
  return spec;
}

// The real school's structure with the teachers' daily gap limit of two lessons as well: a
// closing of the students' gaps that opens a teacher's third has the first check take whole
// class-days back from a construction that placed every card.
tight_school::TightSchoolSpec with_teacher_gap_limit(tight_school::TightSchoolSpec spec) {
  spec.key += QStringLiteral("-teacher-gaps");
  spec.options.teacher_daily_gaps_max = 2;
  return spec;
}

// The same shape drawn with another seed: a school of the same size whose classes, teachers and
// blocks fall differently, so that a figure does not rest on one draw of the generator.
tight_school::TightSchoolSpec with_seed(tight_school::TightSchoolSpec spec, std::uint64_t seed) {
  spec.key += QStringLiteral("-seed-%1").arg(static_cast<qulonglong>(seed), 0, 16);
  spec.seed = seed;
  return spec;
}

void run_tight_school(benchmark::State& state, const std::string& name, const std::string& size,
                      const std::string& depth_name, const tight_school::TightSchoolSpec& spec, const SearchBudget& budget) {
  const tight_school::TightSchool school = tight_school::build_tight_school(spec);
  const Judged planted = judge(school.planted);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(school.cleared, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = school.cleared.selected_schedule_profile_id});
  FeasibilityResult result;
  std::vector<std::string> depth_endings;
  std::optional<double> first_complete_s;
  double total_s = 0;
  StageClock stages;
  bench::reset_resident_peak();
  for (auto _ : state) {
    const Clock::time_point started = Clock::now();
    first_complete_s.reset();
    depth_endings.clear();
    stages.start();
    result = FeasibilityService().run(
        snapshot, {.budget = budget,
                   .progress = [&](int done, int total, const QString& stage) { stages.enter(stage, done, total); },
                   .timed_phase_started =
                       [&] { first_complete_s = std::chrono::duration<double>(Clock::now() - started).count(); },
                   .depth_ended =
                       [&](const SearchBudget& depth, const FeasibilityResult& ending) {
                         stages.end_depth(depth.strategy);
                         const double at_s = std::chrono::duration<double>(Clock::now() - started).count();
                         // The quality each depth hands on: a deeper depth never ends worse.
                         std::optional<Judged> judged;
                         if (ending.witness_plan) judged = judge(batch_plan_candidate(school.cleared, *ending.witness_plan));
                         char line[240];
                         std::snprintf(line, sizeof line,
                                       "%s depth %-7s placed %d/%d at %.2f s  teacher_gaps %d  class_gaps %d  "
                                       "searches %d won %d",
                                       name.c_str(), qPrintable(depth.strategy), ending.breakdown.planned_now,
                                       ending.breakdown.eligible_total, at_s,
                                       judged ? judged->quality.teacher_gap_period_count : -1,
                                       judged ? judged->quality.class_gap_period_count : -1, ending.parallel_searches,
                                       ending.winning_search);
                         depth_endings.emplace_back(line);
                       }});
    total_s = std::chrono::duration<double>(Clock::now() - started).count();
  }
  stages.print(name);
  for (const std::string& line : depth_endings) std::printf("%s\n", line.c_str());
  // Why the cards left out stay out, as the run's own evidence tells, by reason.
  std::map<std::pair<QString, QString>, int> reasons;
  for (const BottleneckEvidence& evidence : result.evidence) {
    reasons[{evidence.category, evidence.title_hu}] += static_cast<int>(evidence.affected_card_ids.size());
  }
  for (const auto& [reason, cards] : reasons) {
    std::printf("%s left out: %-30s %4d cards  %s\n", name.c_str(), qPrintable(reason.first), cards,
                qPrintable(reason.second));
  }
  const double peak = bench::resident_peak_mb();
  highest_peak_mb = std::max(highest_peak_mb, peak);
  state.counters["cards"] = static_cast<double>(result.breakdown.eligible_total);
  state.counters["placed"] = static_cast<double>(result.breakdown.planned_now);
  // -1: the run never had a complete plan.
  state.counters["first_complete_s"] = first_complete_s.value_or(-1.0);
  state.counters["total_s"] = total_s;
  state.counters["peak_mb"] = peak;
  // How many searches the last stage ran side by side, and which one's plan it kept.
  state.counters["searches"] = result.parallel_searches;
  state.counters["winner"] = result.winning_search;
  state.counters["remedial"] = static_cast<double>(school.remedial_lessons);
  state.counters["planted_class_gaps"] = planted.quality.class_gap_period_count;
  state.counters["planted_teacher_gaps"] = planted.quality.teacher_gap_period_count;
  state.counters["planted_mandatory"] = planted.mandatory_errors;
  SizeRow row{.size = size,
              .depth = depth_name,
              .placed = result.breakdown.planned_now,
              .cards = result.breakdown.eligible_total,
              .first_complete_s = first_complete_s.value_or(-1.0),
              .total_s = total_s,
              .planted_teacher_gaps = planted.quality.teacher_gap_period_count,
              .planted_class_gaps = planted.quality.class_gap_period_count,
              .peak_mb = peak};
  if (result.witness_plan) {
    const Judged planned = judge(batch_plan_candidate(school.cleared, *result.witness_plan));
    state.counters["class_gaps"] = planned.quality.class_gap_period_count;
    state.counters["teacher_gaps"] = planned.quality.teacher_gap_period_count;
    state.counters["mandatory"] = planned.mandatory_errors;
    row.teacher_gaps = planned.quality.teacher_gap_period_count;
    row.class_gaps = planned.quality.class_gap_period_count;
  }
  size_rows.push_back(std::move(row));
}

}  // namespace

void register_runs() {
  const std::pair<const char*, tight_school::TightSchoolSpec> schools[] = {
      {"760", tight_school::tight_school_760()},
      {"1400", tight_school::tight_school_1400()},
      {"2100", tight_school::tight_school_2100()},
      {"2800", tight_school::tight_school_2800()},
      {"2800-b", with_seed(tight_school::tight_school_2800(), 0xb0a7)},
      {"2800-c", with_seed(tight_school::tight_school_2800(), 0xc1a55)},
      {"1400-b", with_seed(tight_school::tight_school_1400(), 0xb0a7)},
      {"760-plain", plain(tight_school::tight_school_760())},
      {"760-teacher-gaps", with_teacher_gap_limit(tight_school::tight_school_760())}};
  for (const auto& [size, spec] : schools) {
    for (const SearchBudget& budget : {SearchBudget::quick(), SearchBudget::normal(), SearchBudget::thorough()}) {
      const QString identifier = budget.strategy == u"deep" ? QStringLiteral("thorough") : budget.strategy;
      const std::string name = std::string("BM_TightSchoolPlanning/") + size + "/" + identifier.toStdString();
      benchmark::RegisterBenchmark(name.c_str(), [name, size, identifier, spec, budget](benchmark::State& state) {
        run_tight_school(state, name, size, identifier.toStdString(), spec, budget);
      })->Unit(benchmark::kSecond)->Iterations(1);
    }
  }
}

}  // namespace zorvek

int main(int argc, char** argv) {
  const int status = zorvek::bench::run_planning_benchmarks(argc, argv, zorvek::register_runs, zorvek::highest_peak_mb);
  zorvek::print_sizes_side_by_side();
  return status;
}
