/*
 * Checks how the scope step of a teaching-assignment import behaves over a real review session.
 * Each test adjusts the fixture's project where needed, opens a session on the same workbook and
 * builds the page over it. What the page shows is then compared with what the session holds,
 * because a choice made in the page's fields is written to that session. A changed project must be
 * published before the review is opened, and an earlier import must be committed before the
 * session that is to find it.
 */
#include "ui/import/teaching_assignment_scope_page.h"

#include "tests/importing/assignment_project_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/ui/import/teaching_assignment_page_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using test::items_of;

using TeachingAssignmentScopePageTest = test::TeachingAssignmentPageTest;

// With a single branch and a single site nothing is left to ask: the session has its scope as soon
// as the page stands, without a signal or a click. The branch list has no placeholder row here,
// unlike the list for two branches.
TEST_F(TeachingAssignmentScopePageTest, PrefillsTheOnlyScopeAndMayContinue) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentScopePage page(session);
  const ProjectAggregate& project = fixture_.project();
  EXPECT_EQ(items_of(*page.scope_branch), QStringList{project.education_branches.nth(0).second.name});
  EXPECT_EQ(items_of(*page.scope_site), QStringList{project.sites.nth(0).second.name});
  EXPECT_TRUE(page.scope_site->isEnabled());
  EXPECT_EQ(page.scope_profile->text(), project.schedule_profiles.nth(0).second.name);
  // A fatal check, because the next line reads through the optional.
  ASSERT_TRUE(session.scope().has_value());
  EXPECT_EQ(session.scope()->site_id, test::first_site(project));
  EXPECT_TRUE(page.can_continue());
  EXPECT_FALSE(page.batch_choice_card->isVisibleTo(&page));
  EXPECT_EQ(page.review_numbers.value(QStringLiteral("Feldolgozva"))->text(), QStringLiteral("4"));
  EXPECT_EQ(page.processing_info->accessibleDescription(), QStringLiteral("Minden kapcsolat automatikusan rendezve."));
}

TEST_F(TeachingAssignmentScopePageTest, WaitsForABranchWhenThereAreTwoAndSetsTheScopeOnceChosen) {
  // This is a copy, so the added branch reaches the review only through the publish call below.
  ProjectAggregate project = fixture_.project();
  const QString second = test::add_branch(project, QStringLiteral("Második egység"), test::first_site(project));
  fixture_.publish(project);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentScopePage page(session);
  // The spy is attached after the page is built, so it counts only what the later choices cause.
  QSignalSpy changed(&page, &TeachingAssignmentScopePage::reviewChanged);
  EXPECT_EQ(page.scope_branch->currentText(), QStringLiteral("Válassz intézményegységet"));
  // The placeholder and the two branches: 1 + 2 = 3.
  EXPECT_EQ(page.scope_branch->count(), 3);
  EXPECT_FALSE(page.scope_site->isEnabled());
  EXPECT_EQ(page.scope_profile->text(), QStringLiteral("—"));
  EXPECT_FALSE(session.scope().has_value());
  EXPECT_FALSE(page.can_continue());

  // The row is looked up by the branch id stored as item data, so the test does not depend on the
  // order of the branches.
  page.scope_branch->setCurrentIndex(page.scope_branch->findData(second));
  ASSERT_TRUE(session.scope().has_value());
  EXPECT_EQ(session.scope()->education_branch_id, second);
  // Choosing a branch also settles the site, yet listeners hear of it once, not once per field.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(page.can_continue());
  // Back to the placeholder: the session keeps its scope, the site choice is disabled.
  page.scope_branch->setCurrentIndex(0);
  EXPECT_FALSE(page.scope_site->isEnabled());
  EXPECT_EQ(session.scope()->education_branch_id, second);
}

TEST_F(TeachingAssignmentScopePageTest, OffersTwoEarlierImportsAndWaitsForTheChoice) {
  // Two earlier imports of the scope, each a batch of its own: neither is this file's, whose
  // import would be updated without a question.
  for (int batch = 0; batch < 2; ++batch) {
    TeachingAssignmentReviewSession separate = fixture_.review(path_);
    // Gives the session a batch of its own before the commit. Two rounds therefore leave two
    // batches in the scope, which is the number asserted below.
    separate.start_new_import_batch();
    fixture_.commit(separate);
  }

  TeachingAssignmentReviewSession session = fixture_.review(path_);
  // Fatal, since the checks below index the second entry.
  ASSERT_EQ(session.batch().existing_scope_batch_hmacs().size(), 2);
  TeachingAssignmentScopePage page(session);
  QSignalSpy changed(&page, &TeachingAssignmentScopePage::reviewChanged);
  EXPECT_TRUE(page.batch_choice_card->isVisibleTo(&page));
  EXPECT_TRUE(page.existing_scope_warning->isVisibleTo(&page));
  EXPECT_EQ(items_of(*page.batch_choice), (QStringList{"Válassz…", "Korábbi TTF-import frissítése (1)",
                                                       "Korábbi TTF-import frissítése (2)", "Új, külön import létrehozása"}));
  // Row 0 is the prompt, so row i stands for earlier batch i - 1: row 2 carries the identity at
  // index 1. The last row, for a new import, comes after all the batches.
  EXPECT_EQ(page.batch_choice->itemData(2).toString(), session.batch().existing_scope_batch_hmacs()[1]);
  EXPECT_FALSE(page.can_continue());

  page.batch_choice->setCurrentIndex(2);
  EXPECT_EQ(changed.count(), 1);
  // Choosing an earlier import makes the session take over that batch's identity, so the import
  // updates it instead of adding another. With the question answered, both the card and the
  // warning go away.
  EXPECT_EQ(session.batch().source_identity_hmac(), session.batch().existing_scope_batch_hmacs()[1]);
  EXPECT_TRUE(page.can_continue());
  EXPECT_FALSE(page.batch_choice_card->isVisibleTo(&page));
  EXPECT_FALSE(page.existing_scope_warning->isVisibleTo(&page));
}

// Two teachers of the same name make the name in the workbook ambiguous. The three items under it
// need one answer, so the counter shows 1 decision while the secondary text gives the 3 items.
// With the 1 item settled automatically this makes 4, the processed total of the first test.
TEST_F(TeachingAssignmentScopePageTest, CountsDecisionsNotTheirCellsAndAsksForTheRelationsStep) {
  ProjectAggregate project = fixture_.project();
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  test::add_teacher(project, QStringLiteral("Kiss Anna"));
  fixture_.publish(project);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentScopePage page(session);
  EXPECT_EQ(page.review_numbers.value(QStringLiteral("Kézi ellenőrzés"))->text(), QStringLiteral("1"));
  EXPECT_EQ(page.manual_metric_secondary->text(), QStringLiteral("1 döntés · 3 tételt érint"));
  EXPECT_EQ(page.review_numbers.value(QStringLiteral("Automatikusan rendezve"))->text(), QStringLiteral("1"));
  EXPECT_EQ(page.metric_cards[2]->accessibleName(), QStringLiteral("Kézi ellenőrzés: 1"));
  EXPECT_EQ(page.processing_info->accessibleDescription(),
            QStringLiteral("A rendszer 1 tételt automatikusan rendezett. 1 csoportkapcsolat még ellenőrzést igényel."));
  // An open relation does not hold the user back here; it is settled in the step that follows.
  EXPECT_TRUE(page.can_continue());
}

TEST_F(TeachingAssignmentScopePageTest, LaysTheCountersOutInTwoRowsOfTwo) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentScopePage page(session);
  // The cards fill the grid row by row. Card 3 is the fourth, so with 2 columns it lands at row 3
  // / 2 = 1, column 3 % 2 = 1, and with 4 columns at row 0, column 3.
  page.set_metric_columns(2);
  int row = 0;
  int column = 0;
  int span = 0;
  // The grid reports a position by item index, hence the indexOf lookup. Both spans go into one
  // variable because neither is checked.
  page.metric_grid->getItemPosition(page.metric_grid->indexOf(page.metric_cards[3]), &row, &column, &span, &span);
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(1, 1));
  // Going back to four columns on the same page shows that the cards are moved, not only placed
  // once.
  page.set_metric_columns(4);
  page.metric_grid->getItemPosition(page.metric_grid->indexOf(page.metric_cards[3]), &row, &column, &span, &span);
  EXPECT_EQ(std::make_pair(row, column), std::make_pair(0, 3));
}

TEST_F(TeachingAssignmentScopePageTest, Screenshots) {
  testing::install_application_theme();
  // Commits one import first, so that the session opened next is reviewed against a project that
  // already contains it.
  fixture_.commit(fixture_.review(path_));
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  for (const int width : {1240, 1440}) {
    // A new page for each width over the one shared session; nothing is chosen in between, so both
    // pictures show the same state.
    TeachingAssignmentScopePage page(session);
    page.resize(width, 720);
    page.show();
    testing::save_screenshot(page, QStringLiteral("ttf_scope_page_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek
