// The run's judgement of the whole plan reuses what it found for a plan it judged a few
// trials before; on a walk back and forth between plans of the same size that differ in a
// few lessons, every answer is the check service's own for the plan on the workspace.

#include "application/checks/check_service.h"
#include "application/planning/engine/whole_plan_judgement.h"

#include "application/checks/timetable_principles_evaluator.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tools/tight_school/tight_school.h"

#include <gtest/gtest.h>

#include <QSet>

#include <random>
#include <set>
#include <vector>

namespace zorvek {
namespace {

TEST(WholePlanJudgement, AJudgedPlanComingBackGetsTheCheckServicesAnswer) {
  const ProjectAggregate planted = tight_school::build_tight_school(tight_school::tight_school_small()).planted;
  PlanningWorkspace workspace(planted);
  const TimetablePrinciplesEvaluator principles(workspace.project());
  WholePlanJudgement judgement(workspace, principles);

  QStringList card_ids;
  for (const auto& [id, placement] : planted.placements) card_ids << id;
  ASSERT_GT(card_ids.size(), 10);
  // Plans of one size: two lessons off the grid and two others trading their cells, so that a
  // plan is told apart by where its lessons stand, not by how many stand.
  std::mt19937 random(0x5eed);
  const auto some_card = [&] {
    return card_ids[std::uniform_int_distribution<qsizetype>(0, card_ids.size() - 1)(random)];
  };
  std::vector<OrderedMap<QString, Placement>> plans;
  while (plans.size() < 7) {
    const QString first = some_card();
    const QString second = some_card();
    const QString gone = some_card();
    const QString also_gone = some_card();
    if (QSet<QString>{first, second, gone, also_gone}.size() < 4) continue;
    OrderedMap<QString, Placement> plan = planted.placements;
    Placement a = *plan.find(first);
    Placement b = *plan.find(second);
    std::swap(a.teaching_day_id, b.teaching_day_id);
    std::swap(a.bell_period_id, b.bell_period_id);
    plan.insert_or_assign(first, a);
    plan.insert_or_assign(second, b);
    plan.erase(gone);
    plan.erase(also_gone);
    plans.push_back(std::move(plan));
  }

  std::set<QStringList> distinct_answers;
  for (int step = 0; step < 40; ++step) {
    // Mostly the last few plans again, as a mending that fails puts one back.
    const std::size_t chosen = std::uniform_int_distribution<std::size_t>(0, step % 5 == 0 ? plans.size() - 1 : 2)(random);
    workspace.restore_placements(plans[chosen]);
    const PlacementPreview reused = judgement.evaluate_whole_plan();
    const PlacementPreview fresh = workspace.checks().evaluate_placement_snapshot(workspace.ordered_placements());
    ASSERT_EQ(reused, fresh) << "step " << step << ", plan " << chosen;
    QStringList fingerprints;
    for (const CheckIssue& issue : fresh.errors) fingerprints << issue.fingerprint;
    for (const CheckIssue& issue : fresh.warnings) fingerprints << issue.fingerprint;
    distinct_answers.insert(fingerprints);
  }
  // The walk is a test only if the plans are judged differently.
  EXPECT_GE(distinct_answers.size(), 4u);
}

}  // namespace
}  // namespace zorvek
