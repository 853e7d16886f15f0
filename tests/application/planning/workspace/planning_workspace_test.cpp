/*
 * Checks that a planning workspace hands back its earlier lists of lesson starts when a view
 * returns, and builds new ones once a lesson moves. One workspace is led through several views and
 * then a move, and its starts are compared in content with those of a newly built workspace and in
 * identity with the first lists shown.
 */
#include "application/planning/workspace/planning_workspace.h"

#include "application/timetable/timetable_layout.h"
#include "tests/application/checks/check_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace zorvek {
namespace {

using testing::CheckProject;
using Starts = std::map<GridCell, QStringList, GridCellLess>;

// Whether the starts are the very lists handed out before, not lists built again.
bool same_lists(const Starts& starts, const Starts& before) {
  // Equal contents would not prove reuse, so each list is checked for sharing its data with the
  // earlier one. The earlier map must stay alive and unmodified, since a Qt list that is written
  // to detaches from its copies.
  return starts.size() == before.size() && std::all_of(starts.begin(), starts.end(), [&before](const auto& entry) {
           const auto found = before.find(entry.first);
           return found != before.end() && entry.second.isSharedWith(found->second);
         });
}

TEST(PlanningWorkspaceTest, AViewShownAgainKeepsItsStartsUntilThePlacementsChange) {
  CheckProject school;
  school.add_card("a", {.teacher = "t1"});
  school.add_card("b", {.teacher = "t2"});
  school.place("a", "d1", "l1");
  school.place("b", "d1", "l4");
  const PlanningView first_week{.profile_id = "p", .teaching_period_id = "year", .week_start = QDate(2025, 9, 8)};
  PlanningWorkspace workspace(school.project, first_week);
  const Starts shown = workspace.all_grid_starts();  // shares each cell's list
  ASSERT_EQ(shown.size(), 2U);

  struct ViewCase {
    const char* label;
    PlanningView view;
    bool kept;
  };
  // The order matters, as all cases run on the same workspace: the last one returns to the first
  // view after two others and must still get the original lists.
  const std::vector<ViewCase> cases{
      {"the view shown", first_week, true},
      {"another week of the period",
       {.profile_id = "p", .teaching_period_id = "year", .week_start = QDate(2025, 9, 15)},
       false},
      {"a week after the period",
       {.profile_id = "p", .teaching_period_id = "year", .week_start = QDate(2027, 1, 4)},
       false},
      {"the first view again", first_week, true},
  };
  for (const ViewCase& view_case : cases) {
    SCOPED_TRACE(view_case.label);
    workspace.set_view(view_case.view);
    const Starts& starts = workspace.all_grid_starts();
    // The new workspace gives the correct contents for any view, so a kept list that had gone
    // stale would fail here.
    EXPECT_EQ(starts, PlanningWorkspace(school.project, view_case.view).all_grid_starts());
    EXPECT_EQ(same_lists(starts, shown), view_case.kept);
  }

  const int second_row = *timetable_row_for_period(school.project, "p", "l2");
  ASSERT_TRUE(workspace.move_lesson("a", GridCell{second_row, 0}, "p", std::nullopt));
  const Starts& moved = workspace.all_grid_starts();
  // Compared against the workspace's own project, because that is where the move was made.
  EXPECT_EQ(moved, PlanningWorkspace(workspace.project(), first_week).all_grid_starts());
  EXPECT_EQ(moved.at(GridCell{second_row, 0}), QStringList{"a"});
  // The view has not changed, so it is the move alone that must discard the kept lists.
  EXPECT_FALSE(same_lists(moved, shown));
}

}  // namespace
}  // namespace zorvek
