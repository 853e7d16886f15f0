// The relationships page over a session school: counters, filters, setup advice, and saves
// that land as one undoable step or are refused without a change.
#include "application/checks/check_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/relationships_page.h"
#include "ui/rules/inline_notice.h"
#include "ui/rules/rule_settings_page.h"
#include "ui/rules/rule_wizard_dialog.h"
#include "ui/rules/rules_model.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/table_footer.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// RulesSchool puts three rules into the project: two parallel rules that differ only in id and
// name, and an inactive recommended one. The first test reads counters, filters and advice from
// the page over them. The others replace the wizard by a wizard_runner that fills in its fields
// and returns whether to save, and then look at the project, the undo stack or the selected rule.
// refresh() with an id serves as the way to select a rule.
TimetableRule parallel(const char* id, const char* name) {
  return {.id = id, .name = name, .rule_type = "parallel_groups_same_time", .requirement_level = "mandatory",
          .targets = {.groups = {"g1", "g2"}}, .updated_at = "2025-09-01T08:00:00Z"};
}

// Two groups of k1 with a card each, joined twice by the same parallel rule, and one
// recommended teacher rule.
struct RulesSchool : SessionSchool {
  RulesSchool() {
    // The groups and cards come first, so the rules added below refer to targets that exist.
    school.add_group("g1", "1a");
    school.add_group("g2", "1b");
    school.add_card("c1", {.teacher = "t1", .group = "g1"});
    school.add_card("c2", {.teacher = "t2", .group = "g2"});
    // Put straight into the project before open(), so the undo stack holds no step for them.
    put(school.project.timetable_rules, parallel("p1", "Párhuzam A"));
    put(school.project.timetable_rules, parallel("p2", "Párhuzam B"));
    put(school.project.timetable_rules,
        TimetableRule{.id = "m1", .name = "T1 minimum", .rule_type = "teacher_daily_min",
                      .requirement_level = "recommended", .config = {{"min_lessons_per_day", 2}},
                      .targets = {.teachers = {"t1"}}, .active = false});
    open();
  }
  RelationshipsPage page() {
    // The page is built directly in the caller's variable, because a returned temporary is not
    // copied or moved; a QObject allows neither.
    return RelationshipsPage(session->commands().rule_service(), *service, &session->commands().check_service(), &session->rule_edits(), false);
  }
};

TEST(RelationshipsPage, CountersFiltersAndDuplicateAdvice) {
  install_application_theme();
  RulesSchool school;
  RelationshipsPage page = school.page();
  // The three are p1, p2 and m1. The counters overlap: m1 is counted both as recommended and as
  // inactive, so they do not add up to the total.
  EXPECT_EQ(page.total_value->text(), "3");
  EXPECT_EQ(page.mandatory_value->text(), "2");
  EXPECT_EQ(page.recommended_value->text(), "1");
  EXPECT_EQ(page.inactive_value->text(), "1");
  EXPECT_EQ(page.footer->count_label()->text(), "Összesen: 3 kapcsolat");
  const int row = page.model->row_of("p1");
  // A negative row means that the rule is not in the model, and the calls below need a real one.
  ASSERT_GE(row, 0);
  bool duplicate = false;
  // The list may hold other advice too, so one match is enough. The text for p1 names its twin,
  // p2.
  for (const auto& [problem, action] : page.model->advice(row)) {
    duplicate = duplicate || problem == "Ugyanez a párhuzamos kapcsolat már szerepel „Párhuzam B” néven.";
  }
  EXPECT_TRUE(duplicate);
  EXPECT_GE(page.model->violations(row), 1);
  // Index 2 leaves the inactive rules, which is m1 alone; the footer then gives the matches before
  // the total.
  page.status_filter->setCurrentIndex(2);
  EXPECT_EQ(page.footer->count_label()->text(), "Találat: 1 / 3 kapcsolat");
  // The filter goes back to all first, or the search would run on the single rule it left.
  page.status_filter->setCurrentIndex(0);
  // Upper case with an accented letter, so this also checks that the search ignores case beyond
  // plain ASCII.
  page.search->setText("AKTÍV");
  EXPECT_EQ(page.proxy->rowCount(), 3) << "\"Aktív\" and \"Inaktív\" both hold the word";
  page.search->clear();
  page.refresh("p2");
  ASSERT_TRUE(page.selected_rule());
  EXPECT_EQ(page.selected_rule()->id, "p2");
  page.resize(1600, 800);
  // From here on the page is only laid out and saved as a picture; nothing more is checked.
  page.apply_width_mode(1600);
  page.show();
  save_screenshot(page, "relationships_page");
}

TEST(RelationshipsPage, ACreatedRuleIsOneUndoableStep) {
  RulesSchool school;
  RelationshipsPage page = school.page();
  int changes = 0;
  // Counts the signal, as one save must announce itself exactly once.
  QObject::connect(&page, &RelationshipsPage::changed, [&] { ++changes; });
  page.wizard_runner = [](RuleWizardDialog& wizard) {
    wizard.settings->name->setText("T2 legfeljebb 5");
    // The type decides the key under which the primary value is stored: with teacher_daily_max,
    // the 5 ends up as max_lessons_per_day.
    wizard.rule_type->setCurrentIndex(wizard.rule_type->findData("teacher_daily_max"));
    wizard.settings->primary_value->setValue(5);
    // Sets every box and not just the one for t2, so a box that came checked is cleared.
    for (QCheckBox* box : wizard.selectors.at("teachers").boxes) box->setChecked(box->property("targetId") == "t2");
    return true;
  };
  const int before = static_cast<int>(school.service->project().timetable_rules.size());
  ASSERT_TRUE(page.create_rule());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(school.session->commands().undo_stack().undoText(), "Szabály létrehozása");
  // The page selects the rule it has just created, so the test can find it without knowing its new
  // id.
  ASSERT_TRUE(page.selected_rule());
  EXPECT_EQ(page.selected_rule()->name, "T2 legfeljebb 5");
  EXPECT_EQ(page.selected_rule()->config, (QJsonObject{{"max_lessons_per_day", 5}}));
  school.session->commands().undo_stack().undo();
  EXPECT_EQ(static_cast<int>(school.service->project().timetable_rules.size()), before);
}

TEST(RelationshipsPage, ARefusedSaveChangesNothingAndKeepsTheDraft) {
  RulesSchool school;
  RelationshipsPage page = school.page();
  // A copy, since the comparison below would otherwise set the live map against itself.
  const auto rules = school.service->project().timetable_rules;
  const int steps = school.session->commands().undo_stack().count();
  int runs = 0;
  QString reopened_name;
  page.wizard_runner = [&](RuleWizardDialog& wizard) {
    // Tells the first opening, which is refused, from the second, which only looks at the draft.
    ++runs;
    if (runs == 1) {
      wizard.settings->name->setText("   ");  // the service refuses a blank name
      wizard.settings->notes->setText("megjegyzés");
      return true;
    }
    // Holds the notes and not the name: the name was blank, so the notes are what proves that the
    // draft was kept.
    reopened_name = wizard.settings->notes->text();
    // Cancels the second opening, which ends create_rule() with false and no further attempt.
    return false;
  };
  EXPECT_FALSE(page.create_rule());
  EXPECT_EQ(runs, 2) << "the wizard reopens after the refusal";
  EXPECT_EQ(reopened_name, "megjegyzés") << "on the same draft";
  EXPECT_EQ(school.service->project().timetable_rules, rules);
  EXPECT_EQ(school.session->commands().undo_stack().count(), steps);
  EXPECT_EQ(page.notice->text(), "A kapcsolat nem hozható létre: " + page.last_error);
  // Without this, the check above would also pass for a notice that gives no reason.
  EXPECT_FALSE(page.last_error.isEmpty());
}

TEST(RelationshipsPage, CopyToggleAndDelete) {
  RulesSchool school;
  RelationshipsPage page = school.page();
  page.refresh("m1");
  // Changes no field, so the rule is saved just as the page prepared it, with " másolata" after
  // the old name.
  page.wizard_runner = [](RuleWizardDialog& wizard) {
    EXPECT_EQ(wizard.windowTitle(), "Kapcsolat másolása");
    EXPECT_EQ(wizard.settings->name->text(), "T1 minimum másolata");
    return true;
  };
  ASSERT_TRUE(page.copy_selected());
  ASSERT_TRUE(page.selected_rule());
  EXPECT_NE(page.selected_rule()->id, "m1");
  EXPECT_EQ(page.selected_rule()->name, "T1 minimum másolata");
  // Copying moved the selection to the new rule, so m1 has to be selected again.
  page.refresh("m1");
  // m1 starts inactive, so the toggle must switch it on.
  ASSERT_TRUE(page.toggle_selected());
  EXPECT_TRUE(school.service->project().timetable_rules.at("m1").active);
  // The selection stays on m1 after the toggle, and the delete below depends on that.
  EXPECT_EQ(page.selected_rule()->id, "m1");
  ASSERT_TRUE(page.delete_selected());
  EXPECT_FALSE(school.service->project().timetable_rules.contains("m1"));
}

}  // namespace
}  // namespace zorvek::testing
