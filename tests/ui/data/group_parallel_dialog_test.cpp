// The group scheduling dialog: placement form, partners and one save through the session.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/editor_frame.h"
#include "ui/data/group_parallel_dialog.h"
#include "ui_system/components/combo_fields.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Builds the group scheduling dialog over an open session and checks which form rows each
// placement mode shows, what a save stores and how many undo steps it costs. The groups are added
// before open(), so the session starts with all four. Parallel links are stored as one timetable
// rule per pair of groups, which is why the tests count rules. Where undo steps are compared, the
// count is read after the setup edits, because these are steps as well.
struct GroupSchool : SessionSchool {
  GroupSchool() {
    school.add_group("ga", "A csoport");
    school.add_group("gb", "B csoport");
    school.add_group("gc", "C csoport");
    school.add_group("gd", "D csoport");
    open();
  }
  // Rules of other types are skipped, so placement rules do not disturb the count.
  int parallel_rules() const {
    int count = 0;
    for (const auto& [id, rule] : service->project().timetable_rules) {
      count += rule.rule_type == u"parallel_groups_same_time" ? 1 : 0;
    }
    return count;
  }
};

// Asks the form layout, because isVisible() is false for every child of a dialog that has not been
// shown. The field's direct parent must carry the form layout.
bool row_visible(QWidget* field) {
  auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
  return form->isRowVisible(field);
}

TEST(GroupParallelDialog, ThePlacementFormFollowsTheMode) {
  install_application_theme();
  GroupSchool school;
  GroupParallelDialog dialog(*school.session, "ga");
  EXPECT_EQ(dialog.windowTitle(), "A csoport órarendi beállításai – ZORVEK Ridevuz");
  ASSERT_EQ(dialog.tabs->count(), 4);
  EXPECT_EQ(dialog.tabs->tabText(0), "Automatikus elhelyezés");
  EXPECT_EQ(dialog.tabs->tabText(3), "Párhuzamos órák");
  EXPECT_EQ(dialog.mode->currentText(), "Rendes tanóraként – nincs külön időkorlát");
  EXPECT_FALSE(row_visible(dialog.level));
  EXPECT_FALSE(row_visible(dialog.periods));
  // Modes are picked by their stored key, so the test does not depend on their order or wording in
  // the list.
  dialog.mode->setCurrentIndex(dialog.mode->findData("after_source_classes"));
  EXPECT_TRUE(row_visible(dialog.level));
  EXPECT_TRUE(row_visible(dialog.buffer));
  EXPECT_FALSE(row_visible(dialog.periods));
  dialog.mode->setCurrentIndex(dialog.mode->findData("allowed_periods"));
  EXPECT_TRUE(row_visible(dialog.periods));
  EXPECT_FALSE(row_visible(dialog.buffer));
  save_screenshot(dialog, "group_parallel_dialog");
}

TEST(GroupParallelDialog, AllowedPeriodsWithoutASlotAreRefusedInTheDialog) {
  GroupSchool school;
  const auto before = school.service->project().timetable_rules;
  GroupParallelDialog dialog(*school.session, "ga");
  dialog.mode->setCurrentIndex(dialog.mode->findData("allowed_periods"));
  // Clicks the button instead of calling save(), so its connection is tested too.
  dialog.buttons->primary_button->click();
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.error->text(), "A kijelölt periódusos elhelyezéshez legalább egy periódus szükséges.");
  EXPECT_EQ(school.service->project().timetable_rules, before);
}

TEST(GroupParallelDialog, InitialPartnersJoinTheStoredOnes) {
  GroupSchool school;
  ASSERT_TRUE(school.session->rule_edits().set_group_parallel_constraints("ga", {"gd"}));
  GroupParallelDialog dialog(*school.session, "ga", nullptr, QStringList{"gb", "ga", "gc", "gb"});
  // Four ids are passed, but "ga" is the dialog's own group and "gb" comes twice. That leaves B
  // and C, and the stored D makes three.
  EXPECT_EQ(dialog.partners->selected_ids().size(), 3);
  const int steps = school.session->commands().undo_stack().count();
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Two pairs are added, yet the planner undoes them together.
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps + 1);
  // The pairs are A-D, A-B and A-C. The partners are not linked among themselves, which would give
  // six.
  EXPECT_EQ(school.parallel_rules(), 3) << "the stored pair with D stays beside B and C";
}

TEST(GroupParallelDialog, AnUnchangedSavePushesNoStep) {
  GroupSchool school;
  ASSERT_TRUE(school.session->rule_edits().set_group_parallel_constraints("ga", {"gb"}));
  GroupParallelDialog dialog(*school.session, "ga");
  const int steps = school.session->commands().undo_stack().count();
  // The stored partner is loaded into the dialog, so saving it again leaves nothing to change; the
  // dialog still closes as accepted.
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
}

}  // namespace
}  // namespace zorvek::testing
