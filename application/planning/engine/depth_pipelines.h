#pragma once

#include "application/planning/engine/school_size_scale.h"
#include "application/planning/workspace/planner_strategy.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace zorvek {

// What one search of a phase may spend: its seconds for a school of 800 planning units (a
// larger school gets more), its iterations, and the share of the time left that caps those
// seconds.
struct SearchSlice {
  double time_s = 0.0;
  int iterations = 0;
  double share_of_time_left = 1.0;

  double time_limit_s(std::size_t units, std::optional<double> time_left_s) const {
    const double limit_s = time_s * school_size_scale(units);
    return time_left_s ? std::min(limit_s, *time_left_s * share_of_time_left) : limit_s;
  }
  bool operator==(const SearchSlice&) const = default;
};

// The phases a run is made of, in the order a pipeline may list them. Each is one entry point
// that the pipeline calls with its settings; none asks at which depth it runs.
enum class PipelinePhase {
  // The first plan: linked units, each profile's frontier and the deferred cards' repair.
  Construction,
  // Ejection chains, the rules judged on the whole plan closed, the authoritative check and
  // days taken apart around the cards left, while a round places more.
  Mending,
  // Rounds of chains and coverage repair for what the check left out.
  PlacingLeftCards,
  // The quality of an incomplete plan that no deeper stage goes on from.
  PartialRescue,
  // The compactness search of the whole plan on the compiled problem.
  Compaction,
  // The global solve that balances the classes' daily lesson counts of a complete plan.
  GlobalDailyBalance,
  // The compaction around the source lessons of a complete plan.
  AfterSourceCompaction,
  // Each profile's class swaps, relocations and teachers' gap swaps of a complete plan.
  ProfileQuality,
  // The compactness search once more, on what the profile quality left, with the compaction's
  // slice.
  FinalCompaction,
};

// The phase's name in a run's timeline: one word, for the developers' tools.
QString pipeline_phase_name(PipelinePhase phase);

struct PipelineStep {
  PipelinePhase phase = PipelinePhase::Construction;
  // The share of the time left when the phase begins that it may spend before it hands over;
  // 1 leaves it the rest of the run, and a share of zero or less leaves the phase out.
  double time_share = 1.0;

  bool operator==(const PipelineStep&) const = default;
};

struct ConstructionSettings {
  // The share of the run's state budget that the construction may count before it leaves the
  // rest to the repair and the quality phases; 1 lets it count the whole budget.
  double state_share = 1.0;

  bool operator==(const ConstructionSettings&) const = default;
};

// The ejection chains that place what a plan left out, in the mending rounds and after them.
struct EjectionSettings {
  // The seconds of the chains for a school of 800 units, and the share of the time before the
  // check that caps them.
  double chains_s = 0.0;
  double chains_share = 0.3;
  // The chains know only clashes; the walk after them places and mends together, weighing the
  // mandatory rules of the whole plan (students' empty lessons, teachers' day and week limits)
  // that would otherwise take whole stretches of days back at the check. It ends as soon as
  // every unit is placed and those rules hold, so a limit that a loaded machine needs costs
  // nothing where it does not.
  SearchSlice walk{};
  // The seconds of each recursive placement that keeps every limit, where the chains (and
  // again where the walk) leave a unit off the grid or a limit broken, and the share of the
  // time before the check that caps them.
  double recursive_s = 0.0;
  double recursive_share = 0.5;

  bool operator==(const EjectionSettings&) const = default;
};

struct MendingSettings {
  // The closing of the rules judged on the whole plan before each check: every card it keeps
  // in place is one the check need not take back and the coverage repair need not find a place
  // for again, which costs far more. It ends as soon as those rules hold, so a limit that a
  // loaded machine needs costs nothing where it does not.
  SearchSlice closing{};
  // Whether the exact solve around the few cards left runs between the rounds, for how many
  // cards at the most, and with which share of the time left. Its solves take seconds each,
  // and around a grade-wide block they mostly fail; the next round's chains and the day it
  // takes apart place such a block in a fraction of that, and the quality phases wait for the
  // complete plan.
  bool exact_repair = false;
  int exact_repair_most_cards = 10;
  double exact_repair_time_share = 0.15;
  // The time left by the caller's clock that a day taken apart around the cards left needs
  // for the construction on the freed day and the round after it; none: no such floor.
  std::optional<double> ruin_least_time_s{};

  bool operator==(const MendingSettings&) const = default;
};

struct PlacingSettings {
  // Whether the chains and the coverage repair go on for more rounds while they place cards.
  bool repeated_rounds = false;
  // The share of the time left that the coverage repair may spend: nothing else waits for the
  // cards it places.
  double coverage_share = 0.9;

  bool operator==(const PlacingSettings&) const = default;
};

struct DailyBalanceSettings {
  // The global solve's first attempt, and the least time a second, looser one is worth.
  double attempt_s = 12.0;
  double second_attempt_min_s = 5.0;

  bool operator==(const DailyBalanceSettings&) const = default;
};

struct QualitySettings {
  // The shares of the time left that the teachers' gap swaps may take before and after the
  // relocations: the classes' measures rank first.
  double teacher_gaps_before_relocations_share = 0.25;
  double teacher_gaps_after_relocations_share = 0.5;
  // The share of the time left that the relocations of a complete plan may spend.
  double relocations_share = 0.9;
  // Whether the classes' daily lesson counts get the targeted search, and whether the profile
  // neighbourhoods are searched.
  bool targeted_daily_balance = false;
  bool profile_neighbourhoods = false;

  bool operator==(const QualitySettings&) const = default;
};

// How one depth spends its run: the phases in their order, each with its share of the time,
// and the settings the phases are handed. This is the one place where the depths differ in
// which phases run and how long; the strategy keeps the limits inside the searches.
struct DepthPipeline {
  PlanningDepth depth = PlanningDepth::Normal;
  std::vector<PipelineStep> steps{};
  ConstructionSettings construction{};
  EjectionSettings ejection{};
  MendingSettings mending{};
  PlacingSettings placing{};
  // The compactness search of the whole plan: it is the quality phase that does most for the
  // fewest whole-plan checks, so it gets the larger part of what the phases after it spend.
  SearchSlice compaction{};
  DailyBalanceSettings daily_balance{};
  QualitySettings quality{};

  bool operator==(const DepthPipeline&) const = default;
};

// The pipeline of a depth.
const DepthPipeline& depth_pipeline(PlanningDepth depth);

}  // namespace zorvek
