/*
 * Drives the import wizard with the real teaching-assignment pages plugged in through its page
 * factory, from the scope step to the summary. A fixture project with two teachers of one name
 * forces a decision, so the relations step cannot be skipped. The project is published before the
 * review is opened, and the review is handed to the wizard, whose step buttons are then clicked as
 * a user would. One test follows the enabled states, progress text and resulting plan; the other
 * saves pictures of the first two steps.
 */
#include "ui/import/teaching_assignment_wizard_pages.h"

#include "tests/editing_session/teaching_assignment_review_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/teaching_assignment_relation_card.h"
#include "ui/import/teaching_assignment_relations_page.h"
#include "ui/import/teaching_assignment_step_actions.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// The embedded wizard over the real pages: the scope step leads to the relationship step
// while a decision is open, and its settling opens the way to the summary.
TEST(TeachingAssignmentWizardPages, CarryTheWizardFromTheScopeThroughTheRelationsToTheSummary) {
  // Declared before the wizard, so it is destroyed after it and the projects handed over below
  // outlive their user.
  test::TeachingAssignmentReviewFixture fixture;
  ProjectAggregate project = fixture.project();
  // The same name twice: the workbook row for this teacher fits both, and only the user can tell
  // which is meant.
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  fixture.publish(project);
  // Two class columns and two teacher rows with three filled cells: 3 and 2 for the ambiguous
  // teacher, 1 for the other. The two cells of the ambiguous row share one decision, which is why
  // the progress below counts to 1 and not to 2.
  const QString path = fixture.write_matrix(QStringLiteral("ttf.xlsx"), {{"9.a", ""}, {"9.b", ""}},
                                            {{"Kiss Anna", "Angol", {"3", "2"}}, {"Nagy Béla", "Rajz", {"1", ""}}});
  auto wizard = std::make_unique<ImportWizardDialog>(fixture.projects(), path, std::nullopt, fixture.review(path), nullptr, false,
                                                     false, true, ImportWizardPages{.teaching_assignments = make_teaching_assignment_wizard_pages});
  ASSERT_TRUE(wizard->ttf_actions->continue_scope->isEnabled());
  // The button names the step it leads to, here the relations, because a decision is still open.
  EXPECT_EQ(wizard->ttf_actions->continue_scope->text(), QStringLiteral("Tovább a kapcsolatokhoz"));
  wizard->ttf_actions->continue_scope->click();
  ASSERT_EQ(wizard->current_step(), 2);
  EXPECT_FALSE(wizard->ttf_actions->continue_button->isEnabled());
  EXPECT_EQ(wizard->ttf_actions->relation_progress->text(), QStringLiteral("0 / 1 kapcsolat rendezve"));

  // The wizard holds its second page as a plain widget; the cast gives null if the factory
  // supplied another type, and the assertion then stops the test before the pointer is used.
  auto* relations = qobject_cast<TeachingAssignmentRelationsPage*>(wizard->second_page.widget);
  ASSERT_NE(relations, nullptr);
  ASSERT_EQ(relations->cards().size(), 1u);
  // Qt emits activated only when a user picks an entry, not when the index is set from code, so
  // the test emits the signal itself to stand for the pick.
  emit relations->cards()[0]->findChild<ComboField*>()->activated(1);
  EXPECT_TRUE(wizard->ttf_actions->continue_button->isEnabled());
  EXPECT_EQ(wizard->ttf_actions->relation_progress->text(), QStringLiteral("1 / 1 kapcsolat rendezve"));
  wizard->ttf_actions->continue_button->click();
  EXPECT_EQ(wizard->current_step(), 3);
  ASSERT_TRUE(wizard->transaction().card_plan().has_value());
  // One assignment per filled cell: two from the settled row and one from the row that matched by
  // itself.
  EXPECT_EQ(wizard->transaction().card_plan()->assignments.size(), 3u);
}

TEST(TeachingAssignmentWizardPages, Screenshots) {
  testing::install_application_theme();
  test::TeachingAssignmentReviewFixture fixture;
  ProjectAggregate project = fixture.project();
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  fixture.publish(project);
  // Class 9.a appears in two columns told apart by their group names, so the pictures also cover a
  // class split into groups.
  const QString path = fixture.write_matrix(QStringLiteral("ttf.xlsx"), {{"9.a", "9.a angol 1"}, {"9.a", "9.a angol 2"}, {"9.b", ""}},
                                            {{"Kiss Anna", "Angol", {"3", "3", ""}}, {"Nagy Béla", "Rajz", {"", "", "1"}}});
  for (const int width : {1240, 1440}) {
    // Each width gets a new wizard and a new review, so the second round starts again at the scope
    // step.
    ImportWizardDialog wizard(fixture.projects(), path, std::nullopt, fixture.review(path), nullptr, false, false, true,
                              ImportWizardPages{.teaching_assignments = make_teaching_assignment_wizard_pages});
    wizard.resize(width, 740);
    wizard.show();
    // Lets pending layout and paint events run before the picture is taken; the same is needed
    // after the step changes.
    QApplication::processEvents();
    testing::save_screenshot(wizard, QStringLiteral("ttf_wizard_scope_%1").arg(width));
    wizard.ttf_actions->continue_scope->click();
    QApplication::processEvents();
    testing::save_screenshot(wizard, QStringLiteral("ttf_wizard_relations_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek
