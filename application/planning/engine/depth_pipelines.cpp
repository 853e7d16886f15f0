#include "application/planning/engine/depth_pipelines.h"

#include <array>
#include <cstddef>

namespace zorvek {

namespace {

// Quick: the construction's card-by-card previews are the slowest way to place a large school
// and on a loaded machine they would take the whole budget, so they get 40 % of the time (and
// of the state budget); what they leave, the ejection chains over the compiled problem place
// far faster, and the mending rounds need the rest to mend the students' days and the
// teachers' day limits before the check takes lessons back for them, and to take apart a day
// that they cannot mend. No exact solves between the rounds and one round of placing after
// them: their solves take seconds each. The compaction's checks after its search take about
// as long again on a large school, so its search stays short for the teachers' gap trades
// after it. The recursive placements have as long as normal's: many that have not finished
// after three seconds finish within four, and where they give up, their second try with other
// seeds comes too late for a first complete plan within seconds anyway.
DepthPipeline quick_pipeline() {
  return {.depth = PlanningDepth::Quick,
          .steps = {{PipelinePhase::Construction, 0.4},
                    {PipelinePhase::Mending},
                    {PipelinePhase::PlacingLeftCards},
                    {PipelinePhase::PartialRescue},
                    {PipelinePhase::Compaction},
                    {PipelinePhase::AfterSourceCompaction},
                    {PipelinePhase::ProfileQuality}},
          .construction = {.state_share = 0.4},
          .ejection = {.chains_s = 2.0, .walk = {6.0, 6'000'000, 0.8}, .recursive_s = 4.0},
          .mending = {.closing = {2.0, 2'000'000, 0.3}, .exact_repair = false, .ruin_least_time_s = 3.0},
          .placing = {.repeated_rounds = false},
          .compaction = {1.0, 4'000'000, 0.4},
          .quality = {.targeted_daily_balance = false, .profile_neighbourhoods = false}};
}

// Normal: every phase, the construction with the whole time; the exact solves mend the few
// cards the rounds leave, and the placing rounds go on while they place cards. The compaction
// runs once more at the end (the final compaction): the class passes of the profile quality buy the classes' measures
// with the teachers' gaps, and its walk takes back most of those gaps in the time they leave.
DepthPipeline normal_pipeline() {
  return {.depth = PlanningDepth::Normal,
          .steps = {{PipelinePhase::Construction},
                    {PipelinePhase::Mending},
                    {PipelinePhase::PlacingLeftCards},
                    {PipelinePhase::PartialRescue},
                    {PipelinePhase::Compaction},
                    {PipelinePhase::GlobalDailyBalance},
                    {PipelinePhase::AfterSourceCompaction},
                    {PipelinePhase::ProfileQuality},
                    {PipelinePhase::FinalCompaction}},
          .ejection = {.chains_s = 4.0, .walk = {8.0, 20'000'000, 0.8}, .recursive_s = 4.0},
          .mending = {.closing = {5.0, 6'000'000, 0.3}, .exact_repair = true},
          .placing = {.repeated_rounds = true},
          .compaction = {10.0, 12'000'000, 0.4},
          .quality = {.targeted_daily_balance = true, .profile_neighbourhoods = true}};
}

// Thorough and very thorough: normal's phases with the longer searches.
DepthPipeline thorough_pipeline(PlanningDepth depth) {
  DepthPipeline pipeline = normal_pipeline();
  pipeline.depth = depth;
  pipeline.ejection = {.chains_s = 10.0, .walk = {12.0, 40'000'000, 0.8}, .recursive_s = 8.0};
  pipeline.mending.closing = {8.0, 12'000'000, 0.3};
  pipeline.compaction = {30.0, 40'000'000, 0.4};
  return pipeline;
}

}  // namespace

QString pipeline_phase_name(PipelinePhase phase) {
  // In the order of the phases.
  static constexpr std::array<const char*, 9> NAMES{"construction",         "mending",
                                                     "placing_left_cards",   "partial_rescue",
                                                     "compaction",           "global_daily_balance",
                                                     "after_source_compaction", "profile_quality",
                                                     "final_compaction"};
  static_assert(NAMES.size() == static_cast<std::size_t>(PipelinePhase::FinalCompaction) + 1);
  return QString::fromLatin1(NAMES.at(static_cast<std::size_t>(phase)));
}

const DepthPipeline& depth_pipeline(PlanningDepth depth) {
  // In the order of the depths, lightest first.
  static const std::array<DepthPipeline, 4> pipelines{quick_pipeline(), normal_pipeline(),
                                                      thorough_pipeline(PlanningDepth::Thorough),
                                                      thorough_pipeline(PlanningDepth::VeryThorough)};
  return pipelines.at(static_cast<std::size_t>(depth));
}

}  // namespace zorvek
