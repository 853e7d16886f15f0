// The student conflict groups list over a session school: its columns, filter, copies and
// toggles as undoable steps, refusals in the refusal tone, and the details drawer at compact
// width.
#include "application/editing/conflict_group_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/support/live_project.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/conflict_group_editor_dialog.h"
#include "ui/data/conflict_groups_model.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/rules/inline_notice.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/details_panel.h"
#include "ui_system/components/row_overflow_menu.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Runs the conflict groups page's actions directly and compares what the page shows with what the
// project holds. The fixture stores groups, cards and rules made by this helper before open(), and
// page() then builds the page on the session's own services, so both work on one project and one
// undo stack. PageWatch counts from its creation, so it is made after the page and before the
// first action. Where the editor is involved, a test replaces editor_runner with a function that
// fills in the dialog and reports whether it was saved.
TimetableRule conflict_rule(const char* id, const char* name, const QStringList& groups, bool active = true) {
  return {.id = id, .name = name, .rule_type = "student_conflict_groups_not_same_time",
          .requirement_level = "mandatory", .targets = {.groups = groups}, .active = active,
          .notes = "Közös diákok", .updated_at = "2025-09-01T08:00:00Z"};
}

// Groups "g1", "g2" of class k1 with two and one cards, the inactive "g3" without cards, and
// the conflict groups "Nyelvek" (g1, g2) and the inactive "Régi" (g1, g3).
struct PageConflictSchool : SessionSchool {
  explicit PageConflictSchool(bool with_groups = true) {
    school.add_group("g1", "Angol 1");
    school.add_group("g2", "Angol 2");
    school.add_group("g3", "Német");
    school.add_group("g4", "Francia");
    // The inactive member is what gives "Régi" its warning in the last column read by the tests.
    school.project.groups.mutable_at("g3").active = false;
    // c2 goes in before c1, while the lessons test expects the ids back as c1, c2, c3.
    school.add_card("c2", {.teacher = "t1", .group = "g1"});
    school.add_card("c1", {.teacher = "t2", .group = "g1"});
    school.add_card("c3", {.teacher = "t2", .group = "g2"});
    // Without the rules the groups and cards are still there, so an empty page means no conflict
    // groups, not an empty school.
    if (with_groups) {
      put(school.project.timetable_rules, conflict_rule("cg1", "Nyelvek", {"g1", "g2"}));
      put(school.project.timetable_rules, conflict_rule("cg2", "Régi", {"g1", "g3"}, false));
    }
    open();
  }
  ConflictGroupsPage page() {
    return ConflictGroupsPage(session->commands().conflict_group_service(), *service,
                              &session->commands().check_service(), &session->rule_edits(), false);
  }
};

QString cell(const ConflictGroupsPage& page, int row, int column) {
  return page.model->index(row, column).data().toString();
}

// What a page did since the watch began: the change signals it sent and the undo steps it added.
struct PageWatch {
  PageWatch(ConflictGroupsPage& page, EditingSession& session)
      : changes(&page, &ConflictGroupsPage::changed),
        session_(session),
        start_(session.commands().undo_stack().count()) {}
  // QUndoStack::count() includes undone commands, so an undo() does not lower this number. It
  // tells how many steps were added, not how many are in effect.
  int added_steps() const { return session_.commands().undo_stack().count() - start_; }

  QSignalSpy changes;

 private:
  EditingSession& session_;
  int start_;
};

TEST(ConflictGroupsPage, AProjectWithoutGroupsShowsTheEmptyLabel) {
  install_application_theme();
  PageConflictSchool school(false);
  ConflictGroupsPage page = school.page();
  // The label replaces the table only when the project has no conflict groups; a search without
  // hits is treated differently, as the filter test shows.
  EXPECT_EQ(page.results->currentWidget(), page.empty_label);
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 0 konfliktuscsoport");
  EXPECT_FALSE(page.selected_rule());
}

TEST(ConflictGroupsPage, ColumnsCountMembersCardsClassesAndWarnings) {
  install_application_theme();
  PageConflictSchool school;
  // A member that no longer exists, as an older file may hold it.
  live_project(*school.service).timetable_rules.mutable_at("cg2").targets.groups << "gone";
  // The page reads its rows while it is built, so the unknown member has to be in the project by
  // now.
  ConflictGroupsPage page = school.page();
  ASSERT_EQ(page.model->rowCount(), 2);
  EXPECT_EQ(page.model->items().at(0).id, "cg1") << "ordered by name";
  // "Nyelvek" has the members g1 and g2 with 2 + 1 = 3 cards, and their shared class is named
  // once. With both members present and active, the warning column shows a dash.
  EXPECT_EQ(cell(page, 0, 1), "2");
  EXPECT_EQ(cell(page, 0, 2), "3");
  EXPECT_EQ(cell(page, 0, 3), "K1");
  EXPECT_EQ(cell(page, 0, 4), "Aktív");
  EXPECT_EQ(cell(page, 0, 6), "—");
  // The unknown id still counts as a member: g1, g3 and "gone" make 3. The warning then tells the
  // missing one from the inactive g3.
  EXPECT_EQ(cell(page, 1, 1), "3");
  EXPECT_EQ(cell(page, 1, 6), "1 hiányzó tag; 1 inaktív tag");
  EXPECT_EQ(page.model->index(1, 4).data(Qt::UserRole), QVariant(false)) << "the delegate mutes the row";
  EXPECT_EQ(page.model->index(1, 0).data(ConflictGroupsModel::IdRole), "cg2");
  ASSERT_TRUE(page.selected_rule());
  EXPECT_EQ(page.selected_rule()->id, "cg1") << "a plain refresh selects the first row";
}

TEST(ConflictGroupsPage, ACopyIsInactiveNamedAfterItsSourceAndOneUndoStep) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  const PageWatch watch(page, *school.session);
  page.run_action("copy");
  // The page selects the copy it has just made. The rule is kept in a local optional because its
  // id is needed after the undo.
  const std::optional<TimetableRule> copy = page.selected_rule();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, "Nyelvek másolata");
  // Being inactive is what lets the copy stand beside its source: two active groups with the same
  // members are refused, as the toggle below shows.
  EXPECT_FALSE(copy->active);
  EXPECT_EQ(copy->targets.groups, QStringList({"g1", "g2"}));
  EXPECT_EQ(copy->notes, "Közös diákok");
  EXPECT_EQ(watch.changes.count(), 1);
  EXPECT_EQ(watch.added_steps(), 1);
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Ütközési csoport módosítása");
  EXPECT_EQ(page.details_panel->action_button("toggle")->text(), "Újraaktiválás");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 3 konfliktuscsoport");

  // The copy has the same members as its active source, so it cannot be switched on.
  const auto rules = school.service->project().timetable_rules;
  // A refused toggle leaves the rules unchanged and sends no change signal. lastError holds the
  // bare reason, while the notice puts in front of it what could not be done.
  page.run_action("toggle");
  EXPECT_EQ(school.service->project().timetable_rules, rules);
  EXPECT_EQ(page.property("lastError").toString(), "Pontosan ilyen aktív ütközési csoport már létezik.");
  EXPECT_EQ(page.notice->text(), "Az állapot nem módosítható: Pontosan ilyen aktív ütközési csoport már létezik.");
  EXPECT_EQ(page.notice->property("tone").toString(), "error");
  EXPECT_EQ(watch.changes.count(), 1);

  // A single undo removes the copy, so the refused toggle has left no step of its own on the
  // stack.
  school.session->commands().undo_stack().undo();
  EXPECT_FALSE(school.service->project().timetable_rules.contains(copy->id));
}

// Walks the editor through its three steps and saves.
bool save_in_editor(ConflictGroupEditorDialog& editor, const std::function<void(ConflictGroupEditorDialog&)>& change) {
  // The change runs while the first step is showing but may set widgets of any step. Three calls
  // of next() are enough: 0 to 1, 1 to 2, then the save. If a step refuses its input, the calls
  // run out and the result is false.
  change(editor);
  for (int step = 0; step < 3 && editor.result() != QDialog::Accepted; ++step) editor.next();
  return editor.result() == QDialog::Accepted;
}

TEST(ConflictGroupsPage, TheEditorsPlanIsOneUndoStepAndAnUnchangedSaveNone) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  const PageWatch watch(page, *school.session);
  // Takes the place of a user at the dialog; the returned value tells the page whether to use the
  // plan.
  page.editor_runner = [](ConflictGroupEditorDialog& editor) {
    return save_in_editor(editor, [](ConflictGroupEditorDialog& dialog) {
      dialog.name->setText("Második nyelv");
      for (int row = 0; row < dialog.members->count(); ++row) {
        QListWidgetItem* item = dialog.members->item(row);
        const QString id = item->data(Qt::UserRole).toString();
        // Every row is set, ticked or not, so the selection is exactly g2 and g4 whatever the
        // dialog started with.
        item->setCheckState(id == "g2" || id == "g4" ? Qt::Checked : Qt::Unchecked);
      }
    });
  };
  ASSERT_TRUE(page.create_group());
  // The new group is selected after the save, which is how its id can be taken for the edit below.
  ASSERT_TRUE(page.selected_rule());
  EXPECT_EQ(page.selected_rule()->name, "Második nyelv");
  EXPECT_EQ(page.selected_rule()->targets.groups, QStringList({"g2", "g4"}));
  EXPECT_EQ(watch.added_steps(), 1);
  EXPECT_EQ(watch.changes.count(), 1);

  // Goes through the steps without touching a field, so the plan brings nothing new to the stored
  // group.
  page.editor_runner = [](ConflictGroupEditorDialog& editor) {
    return save_in_editor(editor, [](ConflictGroupEditorDialog&) {});
  };
  const QString edited = page.selected_rule()->id;
  EXPECT_TRUE(page.edit_selected());
  EXPECT_EQ(watch.added_steps(), 1) << "nothing changed, nothing to undo";
  EXPECT_EQ(watch.changes.count(), 2) << "the page still reloads and says so";
  EXPECT_EQ(page.selected_rule()->id, edited);

  // Stands for a cancelled dialog: create_group() returns false and the signal count stays at 2.
  page.editor_runner = [](ConflictGroupEditorDialog&) { return false; };
  EXPECT_FALSE(page.create_group());
  EXPECT_EQ(watch.changes.count(), 2);
}

TEST(ConflictGroupsPage, ToggleAndDeleteWithoutPromptsNeedNoConfirmation) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  // Selects the group by id, so the actions below do not depend on which row comes first.
  page.refresh("cg1");
  page.run_action("toggle");
  EXPECT_FALSE(school.service->project().timetable_rules.at("cg1").active);
  EXPECT_EQ(page.selected_rule()->id, "cg1");
  // The row is looked up again by id, as the toggle reloads the list and a remembered row number
  // might no longer fit.
  EXPECT_EQ(cell(page, page.model->row_of("cg1"), 4), "Inaktív");
  EXPECT_EQ(page.details_panel->action_button("toggle")->text(), "Újraaktiválás");
  page.run_action("delete");
  EXPECT_FALSE(school.service->project().timetable_rules.contains("cg1"));
  // With its group gone, the selection passes to the one that is left instead of becoming empty.
  ASSERT_TRUE(page.selected_rule());
  EXPECT_EQ(page.selected_rule()->id, "cg2");
}

TEST(ConflictGroupsPage, FiltersKeepTheTableAndCountTheHits) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  // With a filter set, the footer changes from the plain total to hits out of all groups.
  page.search->setText("nincs ilyen");
  EXPECT_EQ(page.results->currentWidget(), page.table) << "a filter that hides every row keeps the table";
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 0 / 2 konfliktuscsoport");
  // A reload keeps the filter: the footer stays at 0 of 2 and no hidden row gets selected.
  page.refresh();
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 0 / 2 konfliktuscsoport");
  EXPECT_FALSE(page.selected_rule());
  // A member group's name finds the group; "Csak aktív" leaves the active one.
  page.search->setText("  ANGOL 2 ");
  EXPECT_FALSE(page.table->isRowHidden(0));
  // Both groups have "Angol 1" as a member, so the search alone matches both, and the checkbox
  // then leaves one of two. Filtering hides table rows and keeps them in the model, so row 0 is
  // still "Nyelvek" and row 1 "Régi".
  page.search->setText("angol");
  page.only_active->setChecked(true);
  EXPECT_FALSE(page.table->isRowHidden(0));
  EXPECT_TRUE(page.table->isRowHidden(1));
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 1 / 2 konfliktuscsoport");
}

TEST(ConflictGroupsPage, LessonsAreAskedForByTheirSortedIds) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  QList<QStringList> asked;
  QStringList checks;
  QObject::connect(&page, &ConflictGroupsPage::lessonsRequested, [&](const QStringList& ids) { asked << ids; });
  QObject::connect(&page, &ConflictGroupsPage::checksRequested, [&](const QString& id) { checks << id; });
  // The first row, "Nyelvek", is selected from the start, and its members have cards, so the
  // button is on.
  EXPECT_TRUE(page.details_panel->action_button("lessons")->isEnabled());
  page.details_panel->action_button("lessons")->click();
  page.run_action("checks");
  // The cards of both members arrive as one request: c1 and c2 of g1 with c3 of g2, in order of
  // id. The outer braces hold the list of requests, the inner ones the ids of the single request.
  EXPECT_EQ(asked, QList<QStringList>({{"c1", "c2", "c3"}}));
  EXPECT_EQ(checks, QStringList({"cg1"}));

  // A group whose members teach nothing: the panel's entry is off, the row menu's is not.
  const TimetableRule empty =
      school.session->commands().conflict_group_service().create("Üres", {"g3", "g4"}, {}, false);
  // The group was created through the service, not the page, so the page must reload to get its
  // row; the id also selects it.
  page.refresh(empty.id);
  EXPECT_FALSE(page.details_panel->action_button("lessons")->isEnabled());
  const int row = page.model->row_of(empty.id);
  // Sends the table's own signal instead of clicking in the row, which makes the page fill its row
  // menu for this group.
  emit page.table->rowActionRequested(page.model->index(row, 7), QPoint(10, 10));
  QAction* lessons = nullptr;
  for (QAction* entry : page.row_menu->actions()) {
    // The entry is found by its action key, so a changed label does not break the search.
    if (entry->data() == "lessons") lessons = entry;
  }
  ASSERT_NE(lessons, nullptr);
  EXPECT_TRUE(lessons->isEnabled());
  // trigger() runs the action without closing the menu, so the menu is closed by hand. The request
  // still goes out, with an empty list of ids.
  lessons->trigger();
  page.row_menu->close();
  ASSERT_EQ(asked.size(), 2);
  EXPECT_TRUE(asked.back().isEmpty());
}

TEST(ConflictGroupsPage, AtCompactWidthTheToggleOpensTheDetailsDrawer) {
  install_application_theme();
  PageConflictSchool school;
  ConflictGroupsPage page = school.page();
  // resize() sets the real size and apply_width_mode() chooses the layout, so the two are called
  // with the same width.
  page.resize(1600, 820);
  page.apply_width_mode(1600);
  page.show();
  // isVisible() is true only when every parent is shown too, so the checks below need the page on
  // screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_TRUE(page.details_toggle->isHidden());
  EXPECT_TRUE(page.details_panel->isVisible());
  save_screenshot(page, "conflict_groups_page_1600");

  page.resize(1300, 820);
  page.apply_width_mode(1300);
  // The card, class and warning columns are among those given up here, while the name, the member
  // count and the state stay.
  for (int column : {2, 3, 5, 6}) EXPECT_TRUE(page.table->isColumnHidden(column)) << column;
  ASSERT_FALSE(page.details_toggle->isHidden()) << "the table has no info button to open the details";
  // The drawer borrows the page's one details panel instead of having a second, so details_panel
  // stays valid in both layouts.
  EXPECT_EQ(page.details_drawer->panel(), page.details_panel);
  EXPECT_FALSE(page.details_drawer->isVisible());
  page.details_toggle->click();
  EXPECT_TRUE(page.details_drawer->isVisible());
  EXPECT_TRUE(page.details_panel->isVisible());
  save_screenshot(page, "conflict_groups_page_1300_details");
  page.details_toggle->click();
  EXPECT_FALSE(page.details_drawer->isVisible());

  // The drawer is left open on purpose before widening. The change has to close it, return the
  // panel and release the toggle; a toggle left checked would claim an open drawer at the next
  // compact width.
  page.details_toggle->click();
  page.apply_width_mode(1600);
  EXPECT_FALSE(page.details_drawer->isVisible());
  EXPECT_NE(page.details_drawer->panel(), page.details_panel) << "the panel is back beside the table";
  EXPECT_TRUE(page.details_panel->isVisible());
  EXPECT_FALSE(page.details_toggle->isChecked());
}

}  // namespace
}  // namespace zorvek::testing
