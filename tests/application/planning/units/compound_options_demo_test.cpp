// The linked-unit placement asks for the few best layouts of a unit. The ranking previews a
// layout only as far as the options asked for need it; on the largest demonstration school
// (linked groups across profiles, several sites), over states reached by placing units and
// moving cards, the options asked for are always the first of those found by previewing
// every layout, in the same order and with the same findings.

#include "application/planning/units/compound_layouts.h"
#include "application/planning/units/linked_planning_units.h"
#include "application/planning/workspace/planning_workspace.h"
#include "tools/demo_builder/generator/demo_projects.h"
#include "domain/deterministic_random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zorvek {
namespace {

// The school with every linked unit and every third other unlocked card taken off the grid.
ProjectAggregate school_without_units() {
  ProjectAggregate project = demo::build_catalogue_demo(QStringLiteral("expert_multisite"));
  const PlanningWorkspace probe(project);
  const std::vector<QString> keys = project.lesson_cards.keys();
  const QStringList ids(keys.begin(), keys.end());
  const auto [units, claimed] = linked_planning_units(project, probe.active_rules(), ids, std::nullopt);
  QStringList removed;
  int position = 0;
  for (const auto& [id, placement] : project.placements) {
    if (project.lesson_cards.at(id).is_locked) continue;
    if (claimed.contains(id) || position++ % 3 == 0) removed << id;
  }
  for (const QString& id : removed) project.placements.erase(id);
  return project;
}

// The units none of whose members is placed.
std::vector<LinkedPlanningUnit> open_units(const PlanningWorkspace& workspace) {
  const ProjectAggregate& project = workspace.project();
  QStringList ids;
  for (const auto& [id, card] : project.lesson_cards) {
    if (!project.placements.contains(id)) ids << id;
  }
  std::vector<LinkedPlanningUnit> open;
  for (LinkedPlanningUnit& unit : linked_planning_units(project, workspace.active_rules(), ids, std::nullopt).first) {
    if (unit.issue_code.isEmpty()) open.push_back(std::move(unit));
  }
  return open;
}

TEST(CompoundOptionsDemoTest, TheOptionsAskedForAreTheFirstOfRankingEveryLayout) {
  DeterministicRandom random(20261228);
  PlanningWorkspace workspace(school_without_units());
  int compared = 0, cut = 0, placed_units = 0;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    std::vector<LinkedPlanningUnit> units = open_units(workspace);
    ASSERT_FALSE(units.empty()) << "the school should keep open linked units";
    for (int pick = 0; pick < 6 && !units.empty(); ++pick) {
      const LinkedPlanningUnit& unit = units[static_cast<std::size_t>(random.below(static_cast<int>(units.size())))];
      SCOPED_TRACE(qPrintable(unit.identifier));
      for (const int evaluation_limit : {12, 48}) {
        const std::vector<BatchCompoundOption> every =
            batch_compound_options(workspace, unit, {.evaluation_limit = evaluation_limit});
        for (const int limit : {1, 4}) {
          const std::vector<BatchCompoundOption> asked =
              batch_compound_options(workspace, unit, {.valid_limit = limit, .evaluation_limit = evaluation_limit});
          const std::size_t expected = std::min(every.size(), static_cast<std::size_t>(limit));
          ASSERT_EQ(asked.size(), expected) << "limit " << limit << " evaluations " << evaluation_limit;
          for (std::size_t k = 0; k < expected; ++k) {
            EXPECT_TRUE(asked[k] == every[k]) << "option " << k << " limit " << limit << " evaluations "
                                              << evaluation_limit;
          }
          ++compared;
          cut += every.size() > static_cast<std::size_t>(limit) ? 1 : 0;
        }
      }
    }
    // A new state: a few units placed at their best layout, a few of them taken off again.
    for (int step = 0; step < 6 && !units.empty(); ++step) {
      const std::size_t index = static_cast<std::size_t>(random.below(static_cast<int>(units.size())));
      const std::vector<BatchCompoundOption> best = batch_compound_options(workspace, units[index], {.valid_limit = 1});
      if (!best.empty() && apply_batch_compound_unit(workspace, best.front().layout, QString())) {
        ++placed_units;
        if (random.chance(1, 3)) {
          for (const BatchCompoundAssignment& member : best.front().layout) {
            workspace.move_lesson(member.lesson_id, std::nullopt, member.profile_id, std::nullopt);
          }
        }
      }
      units.erase(units.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  EXPECT_GE(compared, 80);
  EXPECT_GT(cut, 30) << "most comparisons should ask for fewer options than there are";
  EXPECT_GT(placed_units, 10) << "the states should change between rounds";
}

}  // namespace
}  // namespace zorvek
