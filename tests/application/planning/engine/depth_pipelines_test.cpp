#include "application/planning/engine/depth_pipelines.h"

#include "application/planning/engine/construction_run.h"
#include "application/planning/engine/incremental_planner.h"
#include "tests/application/planning/batch_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace zorvek {
namespace {

using namespace Qt::StringLiterals;

constexpr std::array DEPTHS{PlanningDepth::Quick, PlanningDepth::Normal, PlanningDepth::Thorough,
                            PlanningDepth::VeryThorough};

bool lists(const DepthPipeline& pipeline, PipelinePhase phase) {
  return std::ranges::any_of(pipeline.steps, [&](const PipelineStep& step) { return step.phase == phase; });
}

// Each depth's pipeline lists its phases once each, in the order a run needs them (the first
// plan, its mending, what is left placed, then the quality phases), with a share of the time
// that each may take of what is left; a deeper depth drops no phase of a shallower one and
// searches no shorter.
TEST(DepthPipelinesTest, EachDepthListsItsPhasesInRunOrderAndADeeperOneDropsNone) {
  for (std::size_t index = 0; index < DEPTHS.size(); ++index) {
    const DepthPipeline& pipeline = depth_pipeline(DEPTHS[index]);
    SCOPED_TRACE(static_cast<int>(DEPTHS[index]));
    EXPECT_EQ(pipeline.depth, DEPTHS[index]);
    ASSERT_FALSE(pipeline.steps.empty());
    EXPECT_EQ(pipeline.steps.front().phase, PipelinePhase::Construction);
    for (std::size_t step = 0; step < pipeline.steps.size(); ++step) {
      EXPECT_GT(pipeline.steps[step].time_share, 0.0);
      EXPECT_LE(pipeline.steps[step].time_share, 1.0);
      if (step > 0) {
        EXPECT_LT(pipeline.steps[step - 1].phase, pipeline.steps[step].phase);
      }
    }
    for (const PipelinePhase phase : {PipelinePhase::Mending, PipelinePhase::PlacingLeftCards,
                                      PipelinePhase::ProfileQuality}) {
      EXPECT_TRUE(lists(pipeline, phase)) << pipeline_phase_name(phase).toStdString();
    }
    if (index == 0) continue;
    const DepthPipeline& shallower = depth_pipeline(DEPTHS[index - 1]);
    for (const PipelineStep& step : shallower.steps) {
      EXPECT_TRUE(lists(pipeline, step.phase)) << pipeline_phase_name(step.phase).toStdString();
    }
    for (const auto& [deeper, lighter] : {std::pair{pipeline.ejection.walk, shallower.ejection.walk},
                                          std::pair{pipeline.mending.closing, shallower.mending.closing},
                                          std::pair{pipeline.compaction, shallower.compaction}}) {
      EXPECT_GE(deeper.time_s, lighter.time_s);
      EXPECT_GE(deeper.iterations, lighter.iterations);
    }
    EXPECT_GE(pipeline.ejection.chains_s, shallower.ejection.chains_s);
  }
}

// Quick is the short run: its construction leaves the chains part of the time, and it has no
// time for the global balance, the exact solves between the mending rounds, the targeted
// daily balance or the neighbourhood searches.
TEST(DepthPipelinesTest, QuickSharesItsTimeAndLeavesTheLongSolvesOut) {
  const DepthPipeline& quick = depth_pipeline(PlanningDepth::Quick);
  EXPECT_LT(quick.steps.front().time_share, 1.0);
  EXPECT_FALSE(lists(quick, PipelinePhase::GlobalDailyBalance));
  EXPECT_FALSE(quick.mending.exact_repair);
  EXPECT_FALSE(quick.quality.targeted_daily_balance);
  EXPECT_FALSE(quick.quality.profile_neighbourhoods);
  EXPECT_TRUE(lists(depth_pipeline(PlanningDepth::Normal), PipelinePhase::GlobalDailyBalance));
  EXPECT_EQ(depth_pipeline(PlanningDepth::Normal).steps.front().time_share, 1.0);
}

// The strategy of each depth runs that depth's pipeline.
TEST(DepthPipelinesTest, EachPresetNamesItsOwnDepth) {
  for (const PlanningDepth depth : DEPTHS) EXPECT_EQ(PlannerStrategy::for_depth(depth).depth, depth);
}

class PipelineRunTest : public ::testing::Test {
 protected:
  PipelineRunTest() { ids = school.add_own_subject_cards("a", "k1", "t1", 12); }

  IncrementalPlanOutcome run(const DepthPipeline& pipeline, bool judge_gaps) {
    workspace = std::make_unique<PlanningWorkspace>(school.valid_project(), PlanningView{.profile_id = "p"});
    IncrementalPlacementPlanner planner(*workspace, PlannerStrategy::for_depth(pipeline.depth),
                                        {.judge_phase_gaps = judge_gaps});
    return run_pipeline(planner, pipeline, ids);
  }

  testing::BatchSchool school;
  QStringList ids;
  std::unique_ptr<PlanningWorkspace> workspace;
};

QStringList phase_names(const IncrementalPlanOutcome& outcome) {
  QStringList names;
  for (const PhaseRun& phase : outcome.timeline) names.push_back(phase.phase);
  return names;
}

// The timeline has one record a step run, in the pipeline's order, each starting where the
// one before it began or later, and the last holding what the run placed.
TEST_F(PipelineRunTest, TheTimelineRecordsEachStepOnceInItsOrder) {
  const DepthPipeline& normal = depth_pipeline(PlanningDepth::Normal);
  const IncrementalPlanOutcome outcome = run(normal, /*judge_gaps=*/false);
  QStringList expected;
  for (const PipelineStep& step : normal.steps) expected.push_back(pipeline_phase_name(step.phase));
  EXPECT_EQ(phase_names(outcome), expected);
  ASSERT_FALSE(outcome.timeline.empty());
  for (std::size_t index = 1; index < outcome.timeline.size(); ++index) {
    EXPECT_GE(outcome.timeline[index].started_s, outcome.timeline[index - 1].started_s);
  }
  EXPECT_EQ(outcome.timeline.back().placed, 12);
  EXPECT_EQ(outcome.timeline.back().total, 12);
  EXPECT_EQ(outcome.assignments.size(), 12u);
  EXPECT_FALSE(outcome.timeline.back().teacher_gaps.has_value());
}

// A step given no share of the time is left out by the pipeline: it has no record, and what
// it would have done is not done (without the construction, the quick run places nothing
// before its mending rounds, which start from an empty plan and so have nothing to repair).
TEST_F(PipelineRunTest, AStepWithoutAShareIsLeftOutByThePipeline) {
  DepthPipeline without_construction = depth_pipeline(PlanningDepth::Quick);
  without_construction.steps.front().time_share = 0.0;
  const IncrementalPlanOutcome outcome = run(without_construction, /*judge_gaps=*/false);
  EXPECT_FALSE(phase_names(outcome).contains(u"construction"_s));
  EXPECT_EQ(phase_names(outcome).size(), static_cast<qsizetype>(without_construction.steps.size()) - 1);
  EXPECT_TRUE(outcome.assignments.empty());

  DepthPipeline without_quality = depth_pipeline(PlanningDepth::Quick);
  without_quality.steps.back().time_share = 0.0;
  const IncrementalPlanOutcome complete = run(without_quality, /*judge_gaps=*/false);
  EXPECT_FALSE(phase_names(complete).contains(u"profile_quality"_s));
  EXPECT_EQ(complete.assignments.size(), 12u);
}

// Asked to, the run judges the gaps of the plan each step left.
TEST_F(PipelineRunTest, AskedToTheTimelineHoldsTheGapsEachStepLeft) {
  const IncrementalPlanOutcome outcome = run(depth_pipeline(PlanningDepth::Quick), /*judge_gaps=*/true);
  ASSERT_FALSE(outcome.timeline.empty());
  for (const PhaseRun& phase : outcome.timeline) {
    EXPECT_TRUE(phase.teacher_gaps.has_value()) << phase.phase.toStdString();
    EXPECT_TRUE(phase.class_gaps.has_value()) << phase.phase.toStdString();
  }
  EXPECT_EQ(outcome.timeline.back().class_gaps, 0);
}

}  // namespace
}  // namespace zorvek
