// The class and subject scheduling dialogs save themselves through the session and close only
// when the save succeeds; a refused save keeps the dialog open and the project as it was.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_scheduling_dialog.h"
#include "ui/data/editor_frame.h"
#include "ui/data/subject_scheduling_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Class k1 with a second class k2 and group g1; the card "c1" teaches math to k1 in group g1.
struct DialogSchool : SessionSchool {
  // The second class, the group and the card are added before open(), so the dialogs find them in
  // the session's project from the start.
  DialogSchool() {
    school.add_class("k2");
    school.add_group("g1", "G1");
    school.add_card("c1", {.group = "g1"});
    open();
  }
  // Counts the stored rules of one type for the whole project, whichever class or subject they
  // belong to. An expected 1 therefore also relies on the school starting without such a rule.
  int rule_count(const QString& type) const {
    int count = 0;
    for (const auto& [id, rule] : service->project().timetable_rules) count += rule.rule_type == type ? 1 : 0;
    return count;
  }
};

// Returns the ids of the ticked rows under one top branch, in tree order: branch 0 lists the
// classes, branch 1 the groups. The id is read from the role after Qt::UserRole, and only direct
// children are looked at.
QStringList checked(const QTreeWidget* tree, int top) {
  QStringList ids;
  const QTreeWidgetItem* branch = tree->topLevelItem(top);
  for (int row = 0; row < branch->childCount(); ++row) {
    if (branch->child(row)->checkState(0) == Qt::Checked) ids << branch->child(row)->data(0, Qt::UserRole + 1).toString();
  }
  return ids;
}

// The click goes the user's way, from the button through the save to the closing of the dialog.
// The stored rule and the name of the undo step show that the save reached the session.
TEST(ClassSchedulingDialog, ADailyMaximumIsSavedAndAcceptsTheDialog) {
  install_application_theme();
  DialogSchool school;
  ClassSchedulingDialog dialog(*school.session, "k1");
  EXPECT_EQ(dialog.windowTitle(), "K1 órarendi beállításai – ZORVEK Ridevuz");
  EXPECT_EQ(dialog.buttons->primary_button->text(), "Beállítások mentése");
  ASSERT_EQ(dialog.tabs->count(), 2);
  // The entry is chosen by its value, 6, not by its position. If no entry had that value, findData
  // would return -1 and the box would be left without a choice.
  dialog.daily_max->setCurrentIndex(dialog.daily_max->findData(6));
  save_screenshot(dialog, "class_scheduling_dialog");
  dialog.buttons->primary_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(school.rule_count("class_daily_max"), 1);
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Osztály órarendi korlátainak módosítása");
}

// Saving without a change still closes the dialog as accepted, but must not leave an undo step
// that would undo nothing.
TEST(ClassSchedulingDialog, AnUnchangedSaveAcceptsWithoutAStep) {
  DialogSchool school;
  ClassSchedulingDialog dialog(*school.session, "k1");
  const int steps = school.session->commands().undo_stack().count();
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
}

// With no stored rule the targets are taken from the cards of the subject. Card c1 teaches k1 in
// g1, so these two are ticked and k2 is not.
TEST(SubjectSchedulingDialog, WithoutRulesItProposesTheCardsTargets) {
  install_application_theme();
  DialogSchool school;
  SubjectSchedulingDialog dialog(*school.session, "math");
  EXPECT_EQ(dialog.windowTitle(), "Matematika órarendi korlátai – ZORVEK Ridevuz");
  EXPECT_EQ(checked(dialog.targets, 0), QStringList{"k1"});
  EXPECT_EQ(checked(dialog.targets, 1), QStringList{"g1"});
  // The group branch is open because something in it is ticked; with no ticked group it stays
  // closed.
  EXPECT_TRUE(dialog.targets->topLevelItem(1)->isExpanded());
  EXPECT_FALSE(dialog.use_time_window->isChecked());
  // The time and block fields are disabled as long as the choice they belong to is not made.
  EXPECT_FALSE(dialog.earliest->isEnabled());
  EXPECT_EQ(dialog.arrangement->currentText(), "Nincs külön elrendezési kérés");
  EXPECT_FALSE(dialog.block_size->isEnabled());
  EXPECT_EQ(dialog.level->currentText(), "Kötelező – nem sérthető meg");
  save_screenshot(dialog, "subject_scheduling_dialog");
}

// The start has to be strictly earlier than the end, so 10:00 to 10:00 is refused just like 11:00
// to 9:00, while 8:00 to 12:00 is saved.
TEST(SubjectSchedulingDialog, AWindowThatEndsBeforeItStartsIsRefusedInTheDialog) {
  struct Case {
    QTime earliest;
    QTime latest;
    bool accepted;
  };
  for (const Case& test : {Case{QTime(10, 0), QTime(10, 0), false}, Case{QTime(11, 0), QTime(9, 0), false},
                           Case{QTime(8, 0), QTime(12, 0), true}}) {
    // Each case has its own school, so a rule saved by one cannot count in another.
    DialogSchool school;
    // This is a copy and not a reference. A reference would follow the project and the comparison
    // after the refusal would always hold.
    const auto before = school.service->project().timetable_rules;
    SubjectSchedulingDialog dialog(*school.session, "math");
    dialog.use_time_window->setChecked(true);
    dialog.earliest->setTime(test.earliest);
    dialog.latest->setTime(test.latest);
    dialog.buttons->primary_button->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, test.accepted);
    if (test.accepted) {
      EXPECT_EQ(school.rule_count("subject_time_window"), 1);
      // A second dialog has only the project to read from, so finding the window in it proves that
      // the rule was stored and can be read back.
      SubjectSchedulingDialog reopened(*school.session, "math");
      EXPECT_TRUE(reopened.use_time_window->isChecked());
      EXPECT_EQ(reopened.latest->time(), QTime(12, 0));
    } else {
      EXPECT_EQ(dialog.error->text(), "A tantárgyi időablak kezdete előzze meg a végét.");
      EXPECT_FALSE(dialog.error->isHidden());
      EXPECT_EQ(school.service->project().timetable_rules, before);
    }
  }
}

// Once the subject has stored rules, they alone decide the ticks. The rule names k2 and no group,
// so k1 and g1 stay unticked although the card still teaches them.
TEST(SubjectSchedulingDialog, StoredTargetsWinOverTheCards) {
  DialogSchool school;
  // The rule is written through the session, as a dialog would do it. The test stops here if that
  // fails, since the checks below would mean nothing.
  ASSERT_TRUE(school.session->rule_edits().set_subject_constraints(
      "math", {.class_ids = {"k2"}, .arrangement = "avoid", .block_size = 3, .requirement_level = "recommended"}));
  SubjectSchedulingDialog dialog(*school.session, "math");
  EXPECT_EQ(checked(dialog.targets, 0), QStringList{"k2"});
  EXPECT_TRUE(checked(dialog.targets, 1).isEmpty());
  EXPECT_FALSE(dialog.targets->topLevelItem(1)->isExpanded());
  EXPECT_EQ(dialog.arrangement->currentData().toString(), "avoid");
  EXPECT_EQ(dialog.block_size->value(), 3);
  EXPECT_EQ(dialog.level->currentData().toString(), "recommended");
  // Counted after the rule was written, because that may be a step of its own. Only the dialog's
  // save is measured.
  const int steps = school.session->commands().undo_stack().count();
  dialog.save();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps) << "nothing changed";
}

}  // namespace
}  // namespace zorvek::testing
