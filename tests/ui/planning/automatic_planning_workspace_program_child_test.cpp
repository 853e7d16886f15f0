// The shipped program as the planning child: the page starts the built desktop program with
// its child marker, and a placement on the first demonstration school comes back complete.
// This is the path a user's run takes; the other run tests use a stand-in child program.
#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/editing_session.h"
#include "tests/editing_session/planning_process/child_processes.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui/planning/planning_run_fixtures.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_selection_list.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QSignalSpy>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <algorithm>

namespace zorvek {
namespace {

using testing::living_children;
using testing::wait_until;

// The program a running child was started from.
QString child_program(pid_t pid) {
  // Linux exposes the running binary as the link /proc/<pid>/exe, and canonicalFilePath follows
  // it. If the link leads nowhere the result is an empty string, which cannot equal the non-empty
  // program path the test compares it with.
  return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
}

// Narrows the page's scope to the first class that has unplaced cards, so that the run stays small.
bool select_a_class_with_unplaced_cards(AutomaticPlanningWorkspace& page) {
  // The entry is looked up by its stored key, not its shown text, so a reworded label does not
  // matter here.
  page.settings_panel().scope_combo->setCurrentIndex(
      page.settings_panel().scope_combo->findData(QStringLiteral("classes")));
  for (int candidate = 0; candidate < page.settings_panel().scope_entities->count(); ++candidate) {
    // Every row is set on each pass, which also deselects the previous candidate: with three
    // classes and candidate 1, rows 0 and 2 are cleared and row 1 is selected.
    for (int row = 0; row < page.settings_panel().scope_entities->count(); ++row) {
      page.settings_panel().scope_entities->item(row)->setSelected(row == candidate);
    }
    // The scope is materialized before the snapshot is read, so the unplaced ids belong to the
    // class just selected. On true, that class stays selected for the caller.
    page.settings_panel().materialize_scope();
    if (!page.settings_panel().snapshot()->scope.unplaced_card_ids.isEmpty()) return true;
  }
  return false;
}

TEST(PlanningProgramChild, TheShippedProgramPlacesTheUnplacedCardsOfAClassOfTheFirstDemonstrationSchool) {
  testing::install_application_theme();
  testing::BuiltDemoSchool school(QStringLiteral("zorvek_demo_1_altalanos_iskola.zorvek"));
  ASSERT_TRUE(school.session) << "the build writes demo-projects beside the program";
  EditingSession& session = *school.session;
  AutomaticPlanningWorkspace page(session);
  // The path is made canonical because child_program returns a canonical path too; a symbolic link
  // in the build tree would otherwise make equal programs compare unequal. A missing file gives an
  // empty string.
  const QString program = QFileInfo(QStringLiteral(ZORVEK_PROGRAM)).canonicalFilePath();
  ASSERT_FALSE(program.isEmpty()) << "the desktop program is built before this test";
  page.run_controller().set_planning_process_target({.program = program});
  ASSERT_EQ(page.mode(), PlanningMode::Placement);
  ASSERT_TRUE(select_a_class_with_unplaced_cards(page));
  // This copy of the ids is the yardstick for both counts below: the cards the plan places and the
  // cards the project holds after applying.
  const QStringList unplaced = page.settings_panel().snapshot()->scope.unplaced_card_ids;
  page.settings_panel().budget_combo->setCurrentIndex(0);

  page.start_run();
  ASSERT_TRUE(page.run_controller().process_runtime().has_active_workers()) << "the run went to a planning child";
  // The children are listed while the run is still active, since an ended child could no longer be
  // matched to its program. Exactly one is expected, so nothing else in this test process may have
  // a child running.
  const std::vector<pid_t> children = living_children();
  ASSERT_EQ(children.size(), 1U);
  EXPECT_EQ(child_program(children.front()), program);

  ASSERT_TRUE(wait_until([&] { return !page.is_busy(); }, 120000));
  ASSERT_TRUE(page.results_view().stored.feasibility_result.has_value())
      << page.header().status_label->text().toStdString() << " "
      << page.header().status_label->toolTip().toStdString();
  EXPECT_EQ(page.header().status_label->text(),
            feasibility_status_label(page.results_view().stored.feasibility_result->status));
  // The result must carry the fingerprint of the project as the page sees it now; the apply step
  // further down relies on the plan being current.
  EXPECT_EQ(page.results_view().stored.feasibility_result->snapshot_fingerprint, page.results_view().current_fingerprint());
  ASSERT_TRUE(page.results_view().stored.placement_plan.has_value()) << "a class's few unplaced cards find places";
  const std::vector<Placement>& after = page.results_view().stored.placement_plan->after_placements;
  // Only cards from the chosen scope count, because after_placements may also hold other cards.
  // With five unplaced ids of which three appear there, placed is 3; the test asks for more than
  // zero, not for all five.
  const auto placed = std::count_if(unplaced.begin(), unplaced.end(), [&after](const QString& card_id) {
    return std::any_of(after.begin(), after.end(),
                       [&card_id](const Placement& placement) { return placement.lesson_card_id == card_id; });
  });
  EXPECT_GT(placed, 0);
  EXPECT_TRUE(wait_until([] { return living_children().empty(); }, 2000)) << "the child ends after its answer";

  // The answer is a plan the project takes.
  page.results_view().show_preview();
  // The preview is opened first and the apply button checked after it, so the plan goes through
  // the same gate as a user's click.
  ASSERT_TRUE(page.results_view().apply_button->isEnabled()) << page.header().status_label->text().toStdString();
  // The spy is connected before apply_plan, since it records only signals emitted after its
  // creation.
  QSignalSpy applied(&page, &AutomaticPlanningWorkspace::applied);
  page.results_view().apply_plan();
  ASSERT_EQ(applied.count(), 1) << page.header().status_label->text().toStdString();
  // The same ids are now counted in the project itself. Equality with placed shows that applying
  // brought in the planned cards of the scope, no fewer and no more.
  const auto now_placed = std::count_if(unplaced.begin(), unplaced.end(), [&session](const QString& card_id) {
    return session.commands().project().placements.contains(card_id);
  });
  EXPECT_EQ(now_placed, placed);
  EXPECT_TRUE(page.shutdown_workers());
}

}  // namespace
}  // namespace zorvek
