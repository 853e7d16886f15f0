#pragma once

#include "application/planning/services/feasibility_service.h"
#include "application/planning/services/planning_snapshot.h"
#include "bench/resident_peak.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace zorvek::bench {

// One run of automatic planning over a snapshot, timed as the planning benchmarks report it:
// its result, the seconds to its first complete plan (when its timed quality phase starts;
// none when it never does), the seconds of the whole run and the run's resident peak.
struct TimedPlanningRun {
  FeasibilityResult result{};
  std::optional<double> first_complete_s{};
  double total_s = 0.0;
  double peak_mb = 0.0;

  // The seconds to the first complete plan to two decimals, followed by the unit; "-" without one.
  std::string first_complete_text(const char* unit = "") const {
    if (!first_complete_s) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%s", *first_complete_s, unit);
    return text;
  }
};

// Each depth of a staged run as it ends, with the seconds since the run started.
using TimedDepthEnded = std::function<void(const SearchBudget&, const FeasibilityResult&, double seconds)>;

// Runs the planning at the budget from a fresh resident peak.
inline TimedPlanningRun run_timed_planning(const PlanningSnapshot& snapshot, const SearchBudget& budget,
                                           const TimedDepthEnded& depth_ended = {}) {
  TimedPlanningRun run;
  reset_resident_peak();
  const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  const auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  FeasibilityRunOptions options{.budget = budget, .timed_phase_started = [&] { run.first_complete_s = seconds(); }};
  if (depth_ended) {
    options.depth_ended = [&](const SearchBudget& depth, const FeasibilityResult& ending) {
      depth_ended(depth, ending, seconds());
    };
  }
  run.result = FeasibilityService().run(snapshot, options);
  run.total_s = seconds();
  run.peak_mb = resident_peak_mb();
  return run;
}

// The main of a planning benchmark that reads its own words: words it does not take print
// the usage and end it with 2, a run that fails prints why and ends it with 1.
template <class Request>
int run_request(const std::optional<Request>& request, const char* usage,
                const std::function<void(const Request&)>& run) {
  if (!request) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return 2;
  }
  try {
    run(*request);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

}  // namespace zorvek::bench
