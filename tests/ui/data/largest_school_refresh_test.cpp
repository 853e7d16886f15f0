// How long the teachers and relationships pages and the wizard's step-3 check take on the
// largest demonstration school; the figures are recorded, the goals live in the benchmarks.
#include "application/project/demo_catalog.h"
#include "editing_session/editing_session.h"
#include "tests/support/built_demo_school.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/relationships_page.h"
#include "ui/data/teacher_table_model.h"
#include "ui/data/teachers_page.h"
#include "ui/rules/rule_settings_page.h"
#include "ui/rules/rule_wizard_dialog.h"
#include "ui/rules/rules_model.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <iostream>

namespace zorvek::testing {
namespace {

// Every catalog school is opened in turn and the one with the most lesson cards is kept; the pages
// and the wizard then work on that one session. Only row counts and the wizard's step can fail the
// test, never a time.
TEST(LargestSchool, TeachersAndRelationshipsPagesRefreshAndTheWizardChecks) {
  install_application_theme();
  std::unique_ptr<BuiltDemoSchool> demo;
  for (const DemoDescriptor& descriptor : DEMO_CATALOG) {
    auto candidate = std::make_unique<BuiltDemoSchool>(descriptor.filename);
    ASSERT_TRUE(candidate->session) << "the build writes demo-projects beside the program";
    // The null check comes first, so demo is not dereferenced on the first round. The comparison
    // is strict, so a tie keeps the earlier school: with 40, 90 and 90 cards the second one stays.
    if (!demo || candidate->service->project().lesson_cards.size() > demo->service->project().lesson_cards.size()) {
      demo = std::move(candidate);
    }
  }
  // demo owns the session and is declared before the pages and the wizard, so it is destroyed
  // after them.
  EditingSession& session = *demo->session;
  TeachersPage teachers(&session.commands().master_data_service(), &session, false);
  teachers.resize(1600, 900);
  QElapsedTimer clock;
  // The clock starts after construction and resizing, so only refresh() is measured; it is read
  // before the checks and the screenshot.
  clock.start();
  teachers.refresh();
  const qint64 teachers_ms = clock.elapsed();
  EXPECT_GT(teachers.model->rowCount(), 0);
  save_screenshot(teachers, "teachers_page_largest_demo_school");

  RelationshipsPage relationships(session.commands().rule_service(), *demo->service,
                                  &session.commands().check_service(), &session.rule_edits(), false);
  relationships.resize(1600, 900);
  clock.restart();
  relationships.refresh();
  const qint64 relationships_ms = clock.elapsed();
  EXPECT_GT(relationships.model->rowCount(), 0);

  RuleWizardDialog wizard(session.commands().rule_service(), *demo->service);
  wizard.settings->name->setText("Mérés");
  wizard.next();
  wizard.selectors.at("teachers").boxes.first()->setChecked(true);
  wizard.next();
  clock.restart();
  // The first two next() calls run before the restart, so this figure covers the third alone.
  wizard.next();
  const qint64 check_ms = clock.elapsed();
  // Had one of the three next() calls refused to advance, the step would be lower and the figure
  // would time something else.
  EXPECT_EQ(wizard.current_step(), 3);
  RecordProperty("teachers_refresh_ms", static_cast<int>(teachers_ms));
  RecordProperty("relationships_refresh_ms", static_cast<int>(relationships_ms));
  RecordProperty("wizard_check_ms", static_cast<int>(check_ms));
  std::cout << "teachers refresh " << teachers_ms << " ms, relationships refresh " << relationships_ms
            << " ms, wizard step-3 check " << check_ms << " ms\n";
}

}  // namespace
}  // namespace zorvek::testing
