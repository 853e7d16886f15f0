// The placement mode of automatic planning on real schools' project files, every unlocked
// placement cleared, as the planning page runs it: per depth and run the placed cards of the
// total, the time of the first complete plan (when the run reaches its quality phase, "-" when
// it never does) and of the whole run, the teacher and class gaps of the result and the run's
// resident peak; with --stages also each depth's timeline (the phases of its pipeline as they
// ran, with the share of the run's time each took) and what each depth of a staged run had
// placed when it ended.
//
//   bench_real_school_planning [--depth quick|normal|thorough|very_thorough]... [--runs N]
//                              [--stages] [FILE...]
//
// Without files it plans the real schools' solvable files when ../shared/real-schools/ is
// there (run it from the repository root); without --depth it makes five quick and two normal
// runs of each file. Targets: quick places every card of each school in every run, and the
// first complete plan comes within 5 s.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/phase_timeline.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "bench/timed_planning_run.h"
#include "bench/unlocked_placements.h"
#include "persistence/sqlite_project_repository.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <vector>

namespace zorvek {
namespace {

// The real schools' files of which a complete plan exists: the Hungarian school's three, and
// seven schools of other countries with other mixtures of mandatory rules.
const char* const REAL_SCHOOL_FILES[] = {"../shared/real-schools/vmg/planning/free-nodays.zorvek",
                                         "../shared/real-schools/vmg/planning/free.zorvek",
                                         "../shared/real-schools/vmg/planning/like-for-like.zorvek",
                                         "../shared/real-schools/tg-mures/planning/like-for-like.zorvek",
                                         "../shared/real-schools/oradea/planning/like-for-like.zorvek",
                                         "../shared/real-schools/dgs-pro/planning/like-for-like.zorvek",
                                         "../shared/real-schools/brazil-1/planning/like-for-like.zorvek",
                                         "../shared/real-schools/eeblj/planning/like-for-like.zorvek",
                                         "../shared/real-schools/spain-1/planning/like-for-like.zorvek",
                                         "../shared/real-schools/le-qui-don/planning/like-for-like.zorvek"};

struct DepthRuns {
  QString depth;
  int runs = 0;
};

struct BenchRequest {
  std::vector<DepthRuns> depths{};
  std::optional<int> runs{};
  bool stages = false;
  QStringList files{};
};

std::optional<BenchRequest> parse_request(int argc, char** argv) {
  BenchRequest request;
  for (int index = 1; index < argc; ++index) {
    const QString argument = QString::fromLocal8Bit(argv[index]);
    if (argument == u"--stages") {
      request.stages = true;
    } else if ((argument == u"--depth" || argument == u"--runs") && index + 1 < argc) {
      const QString value = QString::fromLocal8Bit(argv[++index]);
      if (argument == u"--depth") {
        if (!parse_planning_depth_key(value)) return std::nullopt;
        request.depths.push_back({.depth = value});
      } else {
        bool number = false;
        request.runs = value.toInt(&number);
        if (!number || *request.runs < 1) return std::nullopt;
      }
    } else if (argument.startsWith(u"--")) {
      return std::nullopt;
    } else {
      request.files.push_back(argument);
    }
  }
  if (request.depths.empty()) {
    request.depths = {{.depth = QStringLiteral("quick"), .runs = 5}, {.depth = QStringLiteral("normal"), .runs = 2}};
  }
  for (DepthRuns& depth : request.depths) depth.runs = request.runs.value_or(depth.runs > 0 ? depth.runs : 1);
  if (request.files.isEmpty()) {
    for (const char* file : REAL_SCHOOL_FILES) {
      if (QFileInfo::exists(QString::fromUtf8(file))) request.files.push_back(QString::fromUtf8(file));
    }
  }
  return request;
}

// Every school's file has the same base name: the school's folder names its runs.
QString run_name(const QString& file) {
  const QFileInfo info(file);
  QDir folder = info.dir();
  if (folder.dirName() == u"planning" && folder.cdUp()) return folder.dirName() + u'/' + info.completeBaseName();
  return info.completeBaseName();
}

TimetablePlanQuality judged_quality(const ProjectAggregate& project) {
  PlanningWorkspace judged(project);
  const PlacementPreview check = judged.checks().evaluate_placement_snapshot(judged.ordered_placements());
  return TimetablePrinciplesEvaluator(project).plan_quality(project.placements, check.warnings);
}

void run_file(const QString& file, const BenchRequest& request) {
  ProjectAggregate project = SQLiteProjectRepository().load(file);
  remove_unlocked_placements(project);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(project, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = project.selected_schedule_profile_id});
  const std::string name = run_name(file).toStdString();
  for (const DepthRuns& depth : request.depths) {
    for (int run = 1; run <= depth.runs; ++run) {
      std::vector<std::string> depth_endings;
      std::vector<std::pair<QString, PhaseRun>> phases;
      const bench::TimedPlanningRun timed = bench::run_timed_planning(
          snapshot, depth_preset(*parse_planning_depth_key(depth.depth)),
          [&](const SearchBudget& budget, const FeasibilityResult& ending, double seconds) {
            for (const PhaseRun& phase : ending.timeline) phases.emplace_back(budget.strategy, phase);
            char line[200];
            std::snprintf(line, sizeof line, "%s %s run %d depth %s placed %d/%d at %.2f s  searches %d won %d",
                          name.c_str(), qPrintable(depth.depth), run, qPrintable(budget.strategy),
                          ending.breakdown.planned_now, ending.breakdown.eligible_total, seconds,
                          ending.parallel_searches, ending.winning_search);
            depth_endings.emplace_back(line);
          });
      const FeasibilityResult& result = timed.result;
      std::optional<TimetablePlanQuality> quality;
      if (result.witness_plan) quality = judged_quality(batch_plan_candidate(project, *result.witness_plan));
      std::printf("%s %s run %d: placed %d/%d  first_complete %s  total %.2f s  teacher_gaps %d  class_gaps %d  "
                  "peak_memory_mb %.0f  searches %d won %d\n",
                  name.c_str(), qPrintable(depth.depth), run, result.breakdown.planned_now,
                  result.breakdown.eligible_total, timed.first_complete_text(" s").c_str(), timed.total_s,
                  quality ? quality->teacher_gap_period_count : -1, quality ? quality->class_gap_period_count : -1,
                  timed.peak_mb, result.parallel_searches, result.winning_search);
      if (request.stages) {
        for (const auto& [stage, phase] : phases) {
          std::printf("%s %s run %d phase %-8s %s  %4.1f %%\n", name.c_str(), qPrintable(depth.depth), run,
                      qPrintable(stage), qPrintable(phase_timeline_line(phase)),
                      timed.total_s > 0.0 ? 100.0 * phase.seconds / timed.total_s : 0.0);
        }
        for (const std::string& line : depth_endings) std::printf("%s\n", line.c_str());
      }
      std::fflush(stdout);
    }
  }
}

void run_files(const BenchRequest& request) {
  if (request.files.isEmpty()) {
    std::printf("No project file given and ../shared/real-schools/ is not here: nothing to plan.\n");
  }
  for (const QString& file : request.files) run_file(file, request);
}

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_request<zorvek::BenchRequest>(
      zorvek::parse_request(argc, argv),
      "bench_real_school_planning [--depth quick|normal|thorough|very_thorough]... [--runs N] [--stages] [FILE...]",
      zorvek::run_files);
}
