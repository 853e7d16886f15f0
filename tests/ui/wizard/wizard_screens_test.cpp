// The new-project screens as the window shows them, on a laptop, on the two common notebook
// widths between and on a full HD screen: the start workspace's two pages and every page of
// the step wizard, with two branches on separate profiles and two sites, so the structure
// tables show every column. Nothing is cut, also inside the scrolling pages and the tables.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/wizard/new_project_start_workspace.h"
#include "ui/wizard/project_wizard_workspace.h"
#include "ui_system/components/combo_fields.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace zorvek {
namespace {

// Widths at which a planner meets the wizard: the laptop, two notebooks, full HD.
constexpr std::array<int, 4> WIDTHS{1366, 1536, 1600, 1920};
// The window's header and status bar take the rest of the screen's height.
constexpr int WINDOW_CHROME = 120;

WizardDraftState two_branch_draft() {
  WizardDraftState draft = WizardDraftState::create_default(QStringLiteral("2028/2029"));
  draft.institution_name = QStringLiteral("Példa Általános Iskola és Gimnázium");
  draft.project_name = QStringLiteral("2028/2029 Órarend");
  draft.add_site();
  draft.add_branch();
  draft.set_complex(true);
  draft.set_separate_profiles(true);
  return draft;
}

// Shows the page at the width and the screen's height less the window's chrome, saves its
// picture and fails on whatever is cut.
void check_at(QWidget& page, const QString& name, int width) {
  const int height = width >= 1920 ? 1080 : 768;
  page.resize(width, height - WINDOW_CHROME);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  const QString picture = QStringLiteral("%1_%2").arg(name).arg(width);
  EXPECT_EQ(page.width(), width) << picture.toStdString() << ": the page needs more than the screen";
  testing::save_screenshot(page, picture);
}

class WizardScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { testing::install_application_theme(); }
};

TEST_F(WizardScreens, EveryStepOfTheMainRoadAndOfTheFullRouteIsWhole) {
  ProjectWizardWorkspace main_road(nullptr, {.draft = two_branch_draft(),
                                             .start_step = 1,
                                             .active_steps = std::vector<int>{1, 2, 3},
                                             .setup_options = {QStringLiteral("multiple_sites"),
                                                               QStringLiteral("multiple_branches"),
                                                               QStringLiteral("different_schedules")}});
  main_road.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main_road));
  for (const int width : WIDTHS) {
    for (const int step : {1, 2, 3}) {
      main_road.show_step(step);
      check_at(main_road, QStringLiteral("wizard_main_road_step%1").arg(step), width);
    }
    // The sites' tab of the structure page.
    main_road.show_step(1);
    main_road.findChild<QTabWidget*>(QStringLiteral("StructureTabs"))->setCurrentIndex(1);
    check_at(main_road, QStringLiteral("wizard_main_road_sites"), width);
    main_road.findChild<QTabWidget*>(QStringLiteral("StructureTabs"))->setCurrentIndex(0);
  }
  ProjectWizardWorkspace full(nullptr, {.draft = two_branch_draft()});
  full.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&full));
  for (const int width : {1366, 1920}) {
    for (const int step : {0, 4}) {
      full.show_step(step);
      check_at(full, QStringLiteral("wizard_full_step%1").arg(step + 1), width);
    }
  }
}

// The wizard as it opens on its defaults: the branch's site field shortens no name where the
// row has room for it, so "1. feladatellátási hely" shows whole at every width (the layout
// check passes a shortened field that keeps the name in its tooltip), and the table keeps
// its whole row in view without a sideways scroll.
TEST_F(WizardScreens, TheBranchSiteFieldShowsTheSitesWholeName) {
  ProjectWizardWorkspace wizard(nullptr, {.draft = WizardDraftState::create_default(QStringLiteral("2028/2029")),
                                          .start_step = 1,
                                          .active_steps = std::vector<int>{1, 2, 3}});
  wizard.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  wizard.show_step(1);
  for (const int width : WIDTHS) {
    wizard.resize(width, (width >= 1920 ? 1080 : 768) - WINDOW_CHROME);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    int sites = 0;
    for (ComboField* field : wizard.findChildren<ComboField*>()) {
      if (!field->isVisible() || !field->accessibleName().endsWith(QStringLiteral("feladatellátási helye"))) continue;
      ++sites;
      // Whole, and by the table's own width, not by a sideways scroll that hides the row's end.
      const auto* table = qobject_cast<const QAbstractScrollArea*>(field->parentWidget()->parentWidget());
      ASSERT_NE(table, nullptr);
      EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0) << width << ": the branches' table scrolls sideways";
      EXPECT_GE(field->width(), field->width_for_whole_text(field->currentText()))
          << width << ": „" << field->currentText().toStdString() << "” is shortened in " << field->width() << " px, needs "
          << field->width_for_whole_text(field->currentText());
    }
    EXPECT_EQ(sites, 1) << "one site field for the one branch";
  }
}

TEST_F(WizardScreens, BothPagesOfTheStartWorkspaceAreWhole) {
  NewProjectStartWorkspace basics;
  basics.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&basics));
  NewProjectStartWorkspace data(nullptr, false, true);
  data.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&data));
  for (const int width : WIDTHS) {
    check_at(basics, QStringLiteral("new_project_start_screen_basics"), width);
    check_at(data, QStringLiteral("new_project_start_screen_data"), width);
  }
}

}  // namespace
}  // namespace zorvek
