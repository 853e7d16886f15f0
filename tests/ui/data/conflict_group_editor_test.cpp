// The conflict group editor over a session school with three groups: the steps, the checks,
// the summary and the final-member actions.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/conflict_group_editor_dialog.h"
#include "ui/lesson_cards/entity_editor_dialog_shell.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace zorvek::testing {
namespace {

// Steers the three-step conflict group editor by setting its widgets, calling next() and reading
// the step, the error label and the summary. The fixture adds its groups first and calls open()
// last; each editor() call then builds a dialog on the session's services, so a test declares the
// school before the dialog and lets it outlive it. A refused next() leaves the step where it was
// and fills the error label. An accepted dialog, or one of the final-member actions, leaves its
// result in plan, which the first test applies through the session's rule edits.
struct ConflictSchool : SessionSchool {
  ConflictSchool() {
    school.add_group("g1", "Angol 1");
    school.add_group("g2", "Angol 2");
    school.add_group("g3", "Német");
    open();
  }
  // The dialog is built directly in the caller's variable, as a QDialog can be neither copied nor
  // moved. Without a rule it starts a new group; with one it edits that group.
  ConflictGroupEditorDialog editor(const std::optional<TimetableRule>& rule = std::nullopt) {
    return ConflictGroupEditorDialog(session->commands().conflict_group_service(), *service, nullptr, rule);
  }
};

// Sets the whole selection instead of adding to it: after {"g1", "g2", "g3"}, a call with {"g1"}
// unticks the other two. An id that has no row is passed over silently.
void tick(ConflictGroupEditorDialog& dialog, const QStringList& ids) {
  for (int row = 0; row < dialog.members->count(); ++row) {
    QListWidgetItem* item = dialog.members->item(row);
    item->setCheckState(ids.contains(item->data(Qt::UserRole).toString()) ? Qt::Checked : Qt::Unchecked);
  }
}

TEST(ConflictGroupEditorDialog, ANewGroupOfThreeIsSummarisedAndPlanned) {
  install_application_theme();
  ConflictSchool school;
  ConflictGroupEditorDialog dialog = school.editor();
  EXPECT_EQ(dialog.windowTitle(), "Új konfliktuscsoport");
  // A name of spaces only counts as no name, so next() stays on step 0.
  dialog.name->setText("   ");
  dialog.next();
  EXPECT_EQ(dialog.current_step(), 0);
  EXPECT_EQ(dialog.error_label->text(), "A konfliktuscsoport neve kötelező.");
  dialog.name->setText("11. évfolyam nyelvek");
  dialog.next();
  ASSERT_EQ(dialog.current_step(), 1);
  // One member is below the minimum of two. Only the start of the message is compared, so more
  // text may follow it.
  tick(dialog, {"g1"});
  dialog.next();
  EXPECT_TRUE(dialog.error_label->text().startsWith("A konfliktuscsoporthoz legalább két tag szükséges."));
  EXPECT_TRUE(dialog.deactivate_button->isHidden()) << "a new group has no final-member actions";
  tick(dialog, {"g1", "g2", "g3"});
  // The search stays set while next() runs, so the summary below also shows that filtered-out
  // members still belong to the group.
  dialog.search->setText("német");
  EXPECT_EQ(dialog.member_count->text(), "3 csoport kiválasztva") << "hidden items keep their ticks";
  save_screenshot(dialog, "conflict_group_editor");
  dialog.next();
  ASSERT_EQ(dialog.current_step(), 2);
  // Three members make 3 * 2 / 2 = 3 pairs. A new group has no earlier members, so all three stand
  // as new and the kept and removed lines show a dash. The lines are read by position: one
  // inserted in the summary shifts these indexes.
  const QStringList lines = dialog.summary->text().split('\n');
  EXPECT_EQ(lines.at(0), "Létrejön vagy megmarad egy konfliktuscsoport 3 taggal.");
  EXPECT_EQ(lines.at(1), "Ez 3 közvetlen csoportpárt jelent.");
  EXPECT_EQ(lines.at(3), "Megmaradó tagok: —");
  EXPECT_EQ(lines.at(4), "Új tagok: Angol 1, Angol 2, Német");
  EXPECT_EQ(lines.at(5), "Eltávolítandó tagok: —");
  EXPECT_EQ(lines.at(8), "• Angol 1 ↔ Angol 2");
  EXPECT_EQ(lines.last(), "—");
  EXPECT_EQ(dialog.next_button->text(), "Konfliktuscsoport mentése");
  // On the last step next() saves instead of moving on: it accepts the dialog and leaves the plan
  // that is applied below.
  dialog.next();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.plan);
  EXPECT_TRUE(school.session->rule_edits().apply_conflict_group_plan(*dialog.plan));
  EXPECT_EQ(school.session->commands().conflict_group_service().rules().size(), 1);
}

TEST(ConflictGroupEditorDialog, TabWalksTheStepsFieldsThenTheFooter) {
  ConflictSchool school;
  ConflictGroupEditorDialog dialog = school.editor();
  const auto* header = dialog.findChild<EntityEditorDialogShell*>();
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->title_label->text(), "Konfliktuscsoport");
  EXPECT_EQ(header->subtitle_label->text(), CONFLICT_GROUP_HELP_TEXT);
  EXPECT_EQ(dialog.pages->parentWidget()->objectName(), "EntityEditorBody");
  EXPECT_EQ(dialog.error_label->parentWidget(), dialog.pages->parentWidget());
  EXPECT_EQ(dialog.next_button->parentWidget()->objectName(), "EntityEditorFooter");
  for (const QPushButton* button : {dialog.cancel_button, dialog.deactivate_button, dialog.delete_button,
                                    dialog.back_button}) {
    EXPECT_EQ(button->parentWidget(), dialog.next_button->parentWidget()) << button->text().toStdString();
  }
  // The chain is read again at each step, because every page brings its own fields while the
  // footer stays.
  for (int step = 0; step < 3; ++step) {
    const std::vector<QWidget*> chain = tab_chain(dialog);
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back(), dialog.next_button) << "step " << step;
    // Cancel is the first footer button in the chain, so whatever Tab reaches before it belongs to
    // the current page.
    const auto cancel = std::find(chain.begin(), chain.end(), dialog.cancel_button);
    ASSERT_NE(cancel, chain.end()) << "step " << step;
    const std::vector<QWidget*> fields(chain.begin(), cancel);
    const std::vector<QWidget*> expected_fields =
        step == 0 ? std::vector<QWidget*>{dialog.name, dialog.notes, dialog.active}
        : step == 1 ? std::vector<QWidget*>{dialog.search, dialog.only_active, dialog.members}
                    : std::vector<QWidget*>{};
    // Keeps the expected fields in the order Tab reaches them. Other widgets may stand between
    // them, but a missing or swapped field makes the two lists differ. The summary step expects
    // none.
    std::vector<QWidget*> landmarks;
    std::copy_if(fields.begin(), fields.end(), std::back_inserter(landmarks), [&](QWidget* widget) {
      return std::find(expected_fields.begin(), expected_fields.end(), widget) != expected_fields.end();
    });
    EXPECT_EQ(landmarks, expected_fields) << "step " << step;
    // Gives each step the least that next() accepts: a name, then two members. On the last step
    // next() saves and the index stays, hence min(2 + 1, 2) = 2.
    if (step == 0) dialog.name->setText("Nyelvek");
    if (step == 1) tick(dialog, {"g1", "g2"});
    dialog.next();
    ASSERT_EQ(dialog.current_step(), std::min(step + 1, 2));
  }
}

TEST(ConflictGroupEditorDialog, EnterPressesTovabbAndShowsWhatIsMissing) {
  install_application_theme();
  ConflictSchool school;
  ConflictGroupEditorDialog dialog = school.editor();
  dialog.show();
  dialog.activateWindow();
  // The window has to be active before the click can give the name field the keyboard focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::mouseClick(dialog.name, Qt::LeftButton);
  QTest::keyClick(dialog.name, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible()) << "Enter on an empty name closed the editor";
  EXPECT_EQ(dialog.current_step(), 0);
  EXPECT_EQ(dialog.error_label->text(), "A konfliktuscsoport neve kötelező.");
  QTest::keyClicks(dialog.name, "Nyelvek");
  QTest::keyClick(dialog.name, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.current_step(), 1) << "Enter with a name goes on like \"Tovább\"";
  EXPECT_EQ(dialog.name->text(), "Nyelvek");
}

TEST(ConflictGroupEditorDialog, AMandatoryParallelRuleBlocksTheGroup) {
  ConflictSchool school;
  // This rule wants g1 and g2 at the same time, which a conflict group of the same two forbids. It
  // is stored before the dialog is built.
  ASSERT_TRUE(school.session->rule_edits().add_timetable_rule({.name = "Angol párhuzam",
                                                               .rule_type = "parallel_groups_same_time",
                                                               .requirement_level = "mandatory",
                                                               .targets = {.groups = {"g1", "g2"}}}));
  ConflictGroupEditorDialog dialog = school.editor();
  dialog.name->setText("Nyelvek");
  dialog.next();
  tick(dialog, {"g1", "g2"});
  dialog.next();
  EXPECT_EQ(dialog.current_step(), 1);
  EXPECT_EQ(dialog.error_label->text(),
            "Ez a beállítás ellentmond egy meglévő párhuzamos szabálynak.\nPárhuzamos szabály: Angol párhuzam\n"
            "Érintett csoportok: Angol 1; Angol 2");
  // The checkbox belongs to the first step but is changed while the second is showing; next()
  // takes its present state into account, so the same two members now pass.
  dialog.active->setChecked(false);
  dialog.next();
  EXPECT_EQ(dialog.current_step(), 2) << "an inactive draft is not checked against parallels";
}

TEST(ConflictGroupEditorDialog, FinalMemberActionsKeepOrRemoveTheWholeGroup) {
  ConflictSchool school;
  const TimetableRule stored =
      school.session->commands().conflict_group_service().create("Nyelvek", {"g1", "g2"}, "jegyzet");
  ConflictGroupEditorDialog dialog = school.editor(stored);
  // The stored name is already in its field, so the first step passes without input.
  dialog.next();
  // Leaving one of the two stored members makes next() refuse, and an edited group then offers the
  // final-member buttons. The dialog is not shown here, so isHidden() is asked: isVisible() would
  // be false for every child.
  tick(dialog, {"g1"});
  dialog.next();
  EXPECT_FALSE(dialog.deactivate_button->isHidden());
  EXPECT_FALSE(dialog.delete_button->isHidden());
  // A fixed answer replaces the question to the user; a "no" must leave the plan empty.
  dialog.delete_confirmation = [] { return false; };
  dialog.delete_from_final_member();
  EXPECT_FALSE(dialog.plan) << "deleting the whole group asks first";
  dialog.deactivate_from_final_member();
  ASSERT_TRUE(dialog.plan);
  ASSERT_TRUE(dialog.plan->after);
  // Only g1 is ticked, yet the plan holds both stored members and the notes: deactivating keeps
  // the group as it was and just switches it off.
  EXPECT_FALSE(dialog.plan->after->active);
  EXPECT_EQ(dialog.plan->after->targets.groups, (QStringList{"g1", "g2"}));
  EXPECT_EQ(dialog.plan->after->notes, "jegyzet");

  // A second dialog is needed because the first already holds a plan. The deletion is called
  // straight from the first step, and a plan without an after state means removal.
  ConflictGroupEditorDialog deleting = school.editor(stored);
  deleting.delete_confirmation = [] { return true; };
  deleting.delete_from_final_member();
  ASSERT_TRUE(deleting.plan);
  EXPECT_FALSE(deleting.plan->after) << "a deletion";
}

}  // namespace
}  // namespace zorvek::testing
