// The relationships workspace: its two sections and where an id, a create and a copy lead.
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/conflict_group_editor_dialog.h"
#include "ui/data/conflict_groups_model.h"
#include "ui/data/conflict_groups_page.h"
#include "ui/data/relationships_page.h"
#include "ui/data/relationships_workspace.h"
#include "ui/rules/rule_wizard_dialog.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// Two groups of k1 with the conflict groups "Nyelvek" and "Zene" and two parallel rules.
struct WorkspaceSchool : SessionSchool {
  // The groups and rules go straight into the project and open() comes last, so the session under
  // test already holds them.
  WorkspaceSchool() {
    school.add_group("g1", "Angol 1");
    school.add_group("g2", "Angol 2");
    school.add_group("g3", "Ének");
    // Both conflict groups contain g1, so the tests can tell them apart only by id and name. cg1
    // is put first and is the one selected when the section reloads without an id.
    for (const auto& [id, name, groups] : {std::tuple{"cg1", "Nyelvek", QStringList{"g1", "g2"}},
                                           std::tuple{"cg2", "Zene", QStringList{"g1", "g3"}}}) {
      put(school.project.timetable_rules,
          TimetableRule{.id = id, .name = name, .rule_type = "student_conflict_groups_not_same_time",
                        .requirement_level = "mandatory", .targets = {.groups = groups}});
    }
    for (const char* id : {"p1", "p2"}) {
      put(school.project.timetable_rules,
          TimetableRule{.id = id, .name = QStringLiteral("Párhuzam %1").arg(id), .rule_type = "parallel_groups_same_time",
                        .requirement_level = "recommended", .targets = {.groups = {"g2", "g3"}}});
    }
    open();
  }
};

struct Workspace {
  // The workspace is given references and pointers into the school's session and service. Each
  // test therefore declares the school before this struct, so that the school is destroyed after
  // it.
  explicit Workspace(WorkspaceSchool& school)
      : workspace(new RelationshipsPage(school.session->commands().rule_service(), *school.service,
                                        &school.session->commands().check_service(), &school.session->rule_edits(), false),
                  school.session->commands().conflict_group_service(), *school.service,
                  &school.session->commands().check_service(), &school.session->rule_edits(), false) {}
  RelationshipsWorkspace workspace;
};

TEST(RelationshipsWorkspace, AnIdOpensTheSectionItBelongsToAndSelectsIt) {
  install_application_theme();
  WorkspaceSchool school;
  Workspace built(school);
  RelationshipsWorkspace& workspace = built.workspace;
  EXPECT_EQ(workspace.stack->currentWidget(), workspace.rules_page) << "the rules come first";
  EXPECT_TRUE(workspace.navigation->button("rules")->isChecked());

  // The call passes only an id, so the section has to follow from which page owns the rule. cg2
  // and p2 are each the second of their kind, so falling back to the first entry would fail the id
  // checks.
  workspace.refresh("cg2");
  EXPECT_EQ(workspace.stack->currentWidget(), workspace.conflict_groups_page);
  EXPECT_TRUE(workspace.navigation->button("conflict_groups")->isChecked());
  ASSERT_TRUE(workspace.selected_rule());
  EXPECT_EQ(workspace.selected_rule()->id, "cg2");

  workspace.refresh("p2");
  EXPECT_EQ(workspace.stack->currentWidget(), workspace.rules_page);
  EXPECT_TRUE(workspace.navigation->button("rules")->isChecked());
  ASSERT_TRUE(workspace.selected_rule());
  EXPECT_EQ(workspace.selected_rule()->id, "p2");

  // Without an id the section stays and both pages reload.
  workspace.show_section("conflict_groups");
  // cg2 was selected in this section earlier, yet cg1 is expected here: a reload without an id
  // does not bring back the older selection.
  workspace.refresh();
  EXPECT_EQ(workspace.stack->currentWidget(), workspace.conflict_groups_page);
  EXPECT_EQ(workspace.selected_rule()->id, "cg1");

  workspace.navigation->button("rules")->click();
  EXPECT_EQ(workspace.stack->currentWidget(), workspace.rules_page);
}

TEST(RelationshipsWorkspace, CreateAndCopyGoToTheSectionShown) {
  install_application_theme();
  WorkspaceSchool school;
  Workspace built(school);
  RelationshipsWorkspace& workspace = built.workspace;
  int changes = 0;
  // Connected before the two cancelled creates, so the single change counted at the end also shows
  // that neither of them reported one.
  QObject::connect(&workspace, &RelationshipsWorkspace::changed, [&] { ++changes; });
  int wizards = 0;
  // The two runners take the place of showing the dialogs. Returning false acts as a cancel, which
  // create_rule() passes on, and the counters show which page was asked.
  workspace.rules_page->wizard_runner = [&](RuleWizardDialog&) {
    ++wizards;
    return false;
  };
  int editors = 0;
  workspace.conflict_groups_page->editor_runner = [&](ConflictGroupEditorDialog& editor) {
    ++editors;
    EXPECT_EQ(editor.windowTitle(), "Új konfliktuscsoport");
    return false;
  };
  EXPECT_FALSE(workspace.create_rule());
  EXPECT_EQ(wizards, 1);
  workspace.show_section("conflict_groups");
  EXPECT_FALSE(workspace.create_rule());
  EXPECT_EQ(editors, 1);
  EXPECT_EQ(wizards, 1);

  workspace.refresh("cg1");
  // The editor runner still answers false here, and the copy is expected to succeed all the same.
  ASSERT_TRUE(workspace.copy_selected());
  EXPECT_EQ(workspace.selected_rule()->name, "Nyelvek másolata");
  EXPECT_EQ(changes, 1) << "the page's change is forwarded";
  // A search without a match leaves the section with no selection, so there is nothing to copy.
  workspace.conflict_groups_page->search->setText("nincs ilyen");
  EXPECT_FALSE(workspace.copy_selected()) << "nothing selected";

  workspace.resize(1600, 860);
  // Qt delivers the resize event of a hidden widget only when it is shown, so the width mode is
  // applied by hand with the same width.
  workspace.apply_width_mode(1600);
  // The search has to be cleared before cg1 is selected again, otherwise the picture would show a
  // list without rows.
  workspace.conflict_groups_page->search->clear();
  workspace.refresh("cg1");
  workspace.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&workspace));
  save_screenshot(workspace, "relationships_workspace_conflict_groups_1600");
}

}  // namespace
}  // namespace zorvek::testing
