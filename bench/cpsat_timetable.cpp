// A timetable-like CP-SAT model solved to its first feasible solution: 1,400 lesson cards ×
// 45 weekly slots, one Boolean per (card, slot), exactly one slot per card, at most one card
// per teacher and slot and per class and slot. Reports the time of each step, the share of our
// own encoding and decoding, and the peak resident memory of the process.
#include "application/planning/cpsat/cp_model.h"
#include "application/planning/cpsat/cp_sat_library.h"
#include "application/planning/cpsat/cp_solver_parameters.h"
#include "application/planning/cpsat/cp_solver_result.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zorvek {
namespace {

constexpr int CARDS = 1400;
constexpr int SLOTS = 45;
constexpr int CLASSES = 40;   // 35 cards each
constexpr int TEACHERS = 56;  // 25 cards each

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double peak_rss_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

struct Timetable {
  CpModel model;
  std::vector<std::vector<CpBoolVar>> placements;  // [card][slot]
  std::vector<int> card_class;
  std::vector<int> card_teacher;

  std::size_t class_slot(int card, int slot) const {
    return static_cast<std::size_t>(card_class[static_cast<std::size_t>(card)] * SLOTS + slot);
  }
  std::size_t teacher_slot(int card, int slot) const {
    return static_cast<std::size_t>(card_teacher[static_cast<std::size_t>(card)] * SLOTS + slot);
  }
};

// Every class and teacher has at most 35 cards, fewer than the 45 slots, so the model is
// feasible (a bipartite multigraph of maximum degree d has a proper d-edge-colouring).
Timetable build_timetable(bool fixed_strategy) {
  Timetable timetable;
  std::mt19937 random(20240901);
  for (int card = 0; card < CARDS; ++card) {
    timetable.card_class.push_back(card % CLASSES);
    timetable.card_teacher.push_back(card % TEACHERS);
  }
  std::shuffle(timetable.card_teacher.begin(), timetable.card_teacher.end(), random);

  std::vector<std::vector<CpBoolVar>> by_class_slot(CLASSES * SLOTS);
  std::vector<std::vector<CpBoolVar>> by_teacher_slot(TEACHERS * SLOTS);
  std::vector<CpBoolVar> order;
  order.reserve(CARDS * SLOTS);
  for (int card = 0; card < CARDS; ++card) {
    std::vector<CpBoolVar> row;
    row.reserve(SLOTS);
    for (int slot = 0; slot < SLOTS; ++slot) {
      const CpBoolVar placed = timetable.model.new_bool_var();
      row.push_back(placed);
      order.push_back(placed);
      by_class_slot[timetable.class_slot(card, slot)].push_back(placed);
      by_teacher_slot[timetable.teacher_slot(card, slot)].push_back(placed);
    }
    timetable.model.add_exactly_one(row);
    timetable.placements.push_back(std::move(row));
  }
  for (const auto& group : by_class_slot) {
    timetable.model.add_at_most_one(group);
  }
  for (const auto& group : by_teacher_slot) {
    timetable.model.add_at_most_one(group);
  }
  if (fixed_strategy) {
    timetable.model.add_decision_strategy(order, CpVariableSelection::ChooseFirst,
                                          CpDomainReduction::SelectMaxValue);
  }
  return timetable;
}

// The benchmark must not time a wrong answer.
void check_solution(const Timetable& timetable, const CpSolverResult& result) {
  if (!result.has_solution()) {
    throw std::runtime_error("no solution: " + cp_solver_status_name(result.status).toStdString());
  }
  std::vector<int> class_load(CLASSES * SLOTS, 0);
  std::vector<int> teacher_load(TEACHERS * SLOTS, 0);
  for (int card = 0; card < CARDS; ++card) {
    int chosen = 0;
    for (int slot = 0; slot < SLOTS; ++slot) {
      if (!result.value(timetable.placements[static_cast<std::size_t>(card)]
                                            [static_cast<std::size_t>(slot)])) {
        continue;
      }
      ++chosen;
      if (++class_load[timetable.class_slot(card, slot)] > 1 ||
          ++teacher_load[timetable.teacher_slot(card, slot)] > 1) {
        throw std::runtime_error("a class or teacher is used twice in a slot");
      }
    }
    if (chosen != 1) {
      throw std::runtime_error("a card without exactly one slot");
    }
  }
}

// First argument 0: automatic search; 1: fixed search in card order trying "placed" first
// (the planner's exact first-solution mode). Second argument: workers, 0 for all processors
// but one (the planner's upper limit).
void BM_TimetableFirstFeasible(benchmark::State& state) {
  const bool fixed = state.range(0) == 1;
  const CpSatLibrary& library = CpSatLibrary::shared();
  const int processors = static_cast<int>(std::max(2U, std::thread::hardware_concurrency()));
  CpSolverParameters parameters;
  parameters.num_workers =
      state.range(1) > 0 ? static_cast<int>(state.range(1)) : std::max(1, processors - 1);
  parameters.random_seed = 0;
  parameters.max_time_in_seconds = 120.0;
  parameters.stop_after_first_solution = true;
  parameters.search_branching =
      fixed ? CpSearchBranching::FixedSearch : CpSearchBranching::AutomaticSearch;

  double build_ms = 0, encode_ms = 0, solve_ms = 0, decode_ms = 0, model_bytes = 0, branches = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    Timetable timetable = build_timetable(fixed);
    build_ms += milliseconds_since(start);

    start = Clock::now();
    const std::string model = timetable.model.serialize();
    const std::string parameter_bytes = parameters.serialize();
    encode_ms += milliseconds_since(start);
    model_bytes = static_cast<double>(model.size());

    start = Clock::now();
    void* env = library.new_env();
    const std::string response = library.solve(env, model, parameter_bytes);
    library.destroy_env(env);
    solve_ms += milliseconds_since(start);

    start = Clock::now();
    const CpSolverResult result = CpSolverResult::parse(response);
    decode_ms += milliseconds_since(start);

    state.PauseTiming();
    check_solution(timetable, result);
    branches += static_cast<double>(result.num_branches);
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["build_ms"] = build_ms / iterations;
  state.counters["encode_ms"] = encode_ms / iterations;
  state.counters["solve_ms"] = solve_ms / iterations;
  state.counters["decode_ms"] = decode_ms / iterations;
  const double total_ms = build_ms + encode_ms + solve_ms + decode_ms;
  state.counters["first_feasible_ms"] = total_ms / iterations;
  // Building writes the wire format directly, so it counts as encoding too.
  state.counters["codec_share_pct"] = 100.0 * (encode_ms + decode_ms) / total_ms;
  state.counters["build_codec_share_pct"] = 100.0 * (build_ms + encode_ms + decode_ms) / total_ms;
  state.counters["model_MB"] = model_bytes / (1024.0 * 1024.0);
  state.counters["branches"] = branches / iterations;
  state.counters["workers"] = *parameters.num_workers;
  state.counters["peak_rss_MB"] = peak_rss_megabytes();
}
BENCHMARK(BM_TimetableFirstFeasible)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fixed", "workers"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace zorvek

BENCHMARK_MAIN();
