// The parallel connection overview: its summary with and without units, and the jump to a
// unit's rule.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/rules/parallel_connection_overview_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The tests here fill a school, open its session, build the dialog over that session and then read
// its widgets directly, with no simulated clicks. With no rule in the project, the summary and the
// detail hint carry the whole message, the list stays at zero rows, and the edit button is hidden
// because there is no rule to jump to.
TEST(ParallelConnectionOverview, WithoutParallelsOnlyTheSummaryShows) {
  SessionSchool school;
  school.open();
  ParallelConnectionOverviewDialog dialog(*school.session);
  EXPECT_EQ(dialog.summary->text(), "A projektben nincs kötelező párhuzamos órakapcsolat.");
  EXPECT_EQ(dialog.list->count(), 0);
  EXPECT_EQ(dialog.detail->toPlainText(), "Válassz egy egységet az összetartozó órák megtekintéséhez.");
  EXPECT_TRUE(dialog.edit_button->isHidden());
}

TEST(ParallelConnectionOverview, AUnitListsItsCardsAndOpensItsRule) {
  install_application_theme();
  SessionSchool school;
  school.school.add_group("g1", "Angol 1");
  school.school.add_group("g2", "Angol 2");
  school.school.add_card("c1", {.teacher = "t1", .group = "g1"});
  school.school.add_card("c2", {.teacher = "t2", .group = "g2"});
  // The rule has to be in the project before open(). It ties g1 and g2, each with one card, into
  // one unit of two lessons: the first line of the list item counts both, the second names one and
  // adds the remaining 2 - 1 = 1.
  put(school.school.project.timetable_rules,
      TimetableRule{.id = "p1", .name = "Angol párhuzam", .rule_type = "parallel_groups_same_time",
                    .requirement_level = "mandatory", .targets = {.groups = {"g1", "g2"}}});
  school.open();
  ParallelConnectionOverviewDialog dialog(*school.session);
  ASSERT_EQ(dialog.units().size(), 1);
  EXPECT_TRUE(dialog.summary->text().startsWith("1 párhuzamos egység"));
  const QStringList item = dialog.list->item(0)->text().split('\n');
  EXPECT_TRUE(item.at(0).endsWith(" · 2 összetartozó óra"));
  EXPECT_TRUE(item.at(1).endsWith(" + még 1 óra"));
  EXPECT_TRUE(item.at(1).contains(" – ")) << "the list label uses an en dash";
  // No row is selected by the test, so the dialog has to pick the first unit itself while it is
  // being built.
  EXPECT_TRUE(dialog.detail->toPlainText().contains("• Angol párhuzam"));
  EXPECT_TRUE(dialog.detail->toPlainText().contains(" — ")) << "the detail uses an em dash";
  save_screenshot(dialog, "parallel_connection_overview");
  ASSERT_FALSE(dialog.edit_button->isHidden());
  QString kind;
  QString id;
  // The lambda has no receiver object, so it runs directly inside open_rule(); kind and id are
  // therefore already filled when that call returns.
  QObject::connect(&dialog, &ParallelConnectionOverviewDialog::navigationRequested, [&](const QString& k, const QString& i) {
    kind = k;
    id = i;
    EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog closes first";
  });
  dialog.open_rule();
  EXPECT_EQ(kind, "rule");
  EXPECT_EQ(id, "p1");
}

}  // namespace
}  // namespace zorvek::testing
