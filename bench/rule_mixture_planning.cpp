// The placement mode of automatic planning on generated schools that nobody tuned the engine
// for: each a mixture of mandatory rule kinds (teachers' unavailable times, weekly
// distributions by distinct days and by days apart, teachers' days a week, daily and weekly
// gaps and daily minimum, classes' gaps, late starts, lessons a day) read off a planted
// complete week on the week shapes of real schools (5 × 6, 6 × 5, 5 × 8, 5 × 9), some limits
// as tight as the planted week and some looser; every card cleared, so every school has a
// complete timetable that keeps every mandatory rule. One line per school and run: the
// mixture, the week, the seed, the cards placed of the total, the time of the first complete
// plan ("-" when the run never has one) and of the whole run, the mandatory errors of the
// result, the run's resident peak and the first reasons the run gives for the cards it left
// out; then per depth how many schools ended complete and the median share placed, and per
// mixture how many of its schools ended complete.
//
//   bench_rule_mixture_planning [--depth quick|normal|thorough|very_thorough]... [--runs N]
//                               [--seeds N] [--filter REGEX] [--without KIND]... [--timeline]
//
// Without --depth it makes one quick run of each school; --seeds draws each mixture and week
// that many times (one by default: 28 schools of 180–660 cards); --filter keeps the schools
// whose name ("mixture/week/seed") matches; --without leaves a rule kind out of every mixture
// (unavailable, distinct-days, days-apart, teacher-days, teacher-daily-gaps,
// teacher-weekly-gaps, teacher-daily-min, class-gaps, late-starts, daily-max), to tell which
// kinds a failing mixture fails on; --timeline prints under each run its phases with the cards
// placed when each ended, to tell where a run loses what its construction placed. Target:
// quick places every card of every school.

#include "application/planning/services/batch_plan_currency.h"
#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/phase_timeline.h"
#include "application/planning/services/planning_depth.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/workspace/planning_workspace.h"
#include "bench/timed_planning_run.h"
#include "tools/tight_school/rule_mixture_school.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace zorvek {
namespace {

using tight_school::MixtureSchoolRecipe;
using tight_school::RuleMixture;

// The week shapes of real schools, with as many classes as give 150–700 cards.
struct WeekSize {
  int classes;
  int days;
  int periods;
};
constexpr WeekSize SIZES[] = {{8, 5, 6}, {9, 6, 5}, {12, 5, 8}, {16, 5, 9}};

struct BenchRequest {
  std::vector<QString> depths{};
  int runs = 1;
  int seeds = 1;
  std::optional<QRegularExpression> filter{};
  std::vector<tight_school::MandatoryKind> without{};
  bool timeline = false;
};

std::optional<BenchRequest> parse_request(int argc, char** argv) {
  BenchRequest request;
  for (int index = 1; index < argc; ++index) {
    const QString argument = QString::fromLocal8Bit(argv[index]);
    if (argument == u"--timeline") {
      request.timeline = true;
      continue;
    }
    if (index + 1 >= argc) return std::nullopt;
    const QString value = QString::fromLocal8Bit(argv[++index]);
    bool number = true;
    if (argument == u"--depth") {
      if (!parse_planning_depth_key(value)) return std::nullopt;
      request.depths.push_back(value);
    } else if (argument == u"--runs") {
      request.runs = value.toInt(&number);
    } else if (argument == u"--seeds") {
      request.seeds = value.toInt(&number);
    } else if (argument == u"--without") {
      const std::optional<tight_school::MandatoryKind> kind = tight_school::parse_mandatory_kind(value);
      if (!kind) return std::nullopt;
      request.without.push_back(*kind);
    } else if (argument == u"--filter") {
      request.filter = QRegularExpression(value);
      if (!request.filter->isValid()) return std::nullopt;
    } else {
      return std::nullopt;
    }
    if (!number || request.runs < 1 || request.seeds < 1) return std::nullopt;
  }
  if (request.depths.empty()) request.depths = {QStringLiteral("quick")};
  return request;
}

struct Ending {
  QString mixture;
  QString depth;
  int cards = 0;
  int placed = 0;
};

int mandatory_errors(const ProjectAggregate& project) {
  PlanningWorkspace judged(project);
  return static_cast<int>(judged.checks().evaluate_placement_snapshot(judged.ordered_placements()).errors.size());
}

// The reasons of the cards left out, those that name the most cards first.
QString first_reasons(const FeasibilityResult& result) {
  std::map<QString, int> cards;
  for (const BottleneckEvidence& evidence : result.evidence) {
    cards[QStringLiteral("%1 (%2)").arg(evidence.category, evidence.title_hu)] += static_cast<int>(evidence.affected_card_ids.size());
  }
  std::vector<std::pair<QString, int>> ordered(cards.begin(), cards.end());
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  QStringList reasons;
  for (std::size_t k = 0; k < ordered.size() && k < 3; ++k) {
    reasons.push_back(QStringLiteral("%1 %2").arg(ordered[k].first).arg(ordered[k].second));
  }
  return reasons.isEmpty() ? QStringLiteral("-") : reasons.join(QStringLiteral(", "));
}

void run_school(const MixtureSchoolRecipe& recipe, const QString& name, const BenchRequest& request,
                std::vector<Ending>& endings) {
  const tight_school::MixtureSchool school = tight_school::build_rule_mixture_school(recipe);
  const PlanningSnapshot snapshot =
      build_planning_snapshot(school.cleared, make_planning_scope({.whole_project = true}),
                              PlanningViewContext{.profile_id = school.cleared.selected_schedule_profile_id});
  for (const QString& depth : request.depths) {
    for (int run = 1; run <= request.runs; ++run) {
      const bench::TimedPlanningRun timed =
          bench::run_timed_planning(snapshot, depth_preset(*parse_planning_depth_key(depth)));
      const FeasibilityResult& result = timed.result;
      const int errors = result.witness_plan ? mandatory_errors(batch_plan_candidate(school.cleared, *result.witness_plan)) : -1;
      std::printf("%-26s %-7s run %d  placed %4d/%-4d  first_complete_s %6s  total_s %6.2f  mandatory %3d  "
                  "peak_mb %4.0f  left: %s\n",
                  qPrintable(name), qPrintable(depth), run, result.breakdown.planned_now, result.breakdown.eligible_total,
                  timed.first_complete_text().c_str(), timed.total_s, errors, timed.peak_mb,
                  qPrintable(first_reasons(result)));
      if (request.timeline) {
        for (const PhaseRun& phase : result.timeline) std::printf("    %s\n", qPrintable(phase_timeline_line(phase)));
      }
      std::fflush(stdout);
      endings.push_back({recipe.mixture.name, depth, result.breakdown.eligible_total, result.breakdown.planned_now});
    }
  }
}

void print_summary(const std::vector<Ending>& endings, const BenchRequest& request) {
  std::printf("\n");
  for (const QString& depth : request.depths) {
    std::vector<double> shares;
    int complete = 0;
    std::map<QString, std::pair<int, int>> by_mixture;  // complete, runs
    for (const Ending& ending : endings) {
      if (ending.depth != depth) continue;
      const bool whole = ending.placed == ending.cards;
      complete += whole ? 1 : 0;
      shares.push_back(ending.cards > 0 ? static_cast<double>(ending.placed) / ending.cards : 1.0);
      auto& [done, runs] = by_mixture[ending.mixture];
      done += whole ? 1 : 0;
      ++runs;
    }
    if (shares.empty()) continue;
    std::sort(shares.begin(), shares.end());
    const std::size_t middle = shares.size() / 2;
    const double median = shares.size() % 2 == 1 ? shares[middle] : (shares[middle - 1] + shares[middle]) / 2.0;
    std::printf("%s: complete %d of %zu runs, median share placed %.1f %%\n", qPrintable(depth), complete, shares.size(),
                100.0 * median);
    for (const auto& [mixture, counts] : by_mixture) {
      std::printf("  %-14s complete %d of %d\n", qPrintable(mixture), counts.first, counts.second);
    }
  }
}

// Every mixture on every week shape, once per seed, then the summary.
void run_mixtures(const BenchRequest& request) {
  std::vector<Ending> endings;
  const auto& mixtures = tight_school::rule_mixtures();
  for (int seed = 1; seed <= request.seeds; ++seed) {
    for (std::size_t m = 0; m < mixtures.size(); ++m) {
      for (std::size_t s = 0; s < std::size(SIZES); ++s) {
        const WeekSize& size = SIZES[s];
        const QString name = QStringLiteral("%1/%2x%3/%4").arg(mixtures[m].name).arg(size.days).arg(size.periods).arg(seed);
        if (request.filter && !request.filter->match(name).hasMatch()) continue;
        RuleMixture mixture = mixtures[m];
        std::erase_if(mixture.kinds, [&](tight_school::MandatoryKind kind) {
          return std::find(request.without.begin(), request.without.end(), kind) != request.without.end();
        });
        const MixtureSchoolRecipe recipe{
            .key = QStringLiteral("mixture-%1").arg(name),
            .seed = 0x6d1c0000ULL + static_cast<std::uint64_t>(seed) * 0x10000ULL + s * 0x100ULL + m,
            .mixture = mixture,
            .classes = size.classes,
            .days = size.days,
            .periods = size.periods};
        run_school(recipe, name, request, endings);
      }
    }
  }
  print_summary(endings, request);
}

}  // namespace
}  // namespace zorvek

int main(int argc, char** argv) {
  return zorvek::bench::run_request<zorvek::BenchRequest>(
      zorvek::parse_request(argc, argv),
      "bench_rule_mixture_planning [--depth quick|normal|thorough|very_thorough]... [--runs N] [--seeds N] "
      "[--filter REGEX] [--without KIND]... [--timeline]",
      zorvek::run_mixtures);
}
