/*
 * Checks the page on which a user settles the links between a teaching-assignment workbook and the
 * project. A test prepares the project, starts a review session over a written workbook and builds
 * the page on that session; the project has to be published before the review starts. The
 * "required" phase shows one card for each open decision, the "suggestions" phase one for each
 * inferred group link. Cards may be replaced after an action, so tests fetch them again from
 * `cards()` and call `settle()` before they check which ones were destroyed.
 */
#include "ui/import/teaching_assignment_relations_page.h"

#include "tests/importing/assignment_project_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/ui/import/teaching_assignment_page_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/persistent_selection_popup.h"
#include "ui/import/teaching_assignment_page_parts.h"
#include "ui/import/teaching_assignment_relation_card.h"
#include "ui/import/teaching_assignment_scope_page.h"
#include "ui/import/teaching_assignment_wizard_pages.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using test::items_of;
// Finds the label by its object name, so the card has to keep that name.
QString affected_text(const TeachingAssignmentRelationCard& card) { return card.findChild<QLabel*>(QStringLiteral("TeachingAssignmentRelationAffected"))->text(); }
// The texts include the removal sign, as in "9.a  ×". A card without classes gives an empty list.
QStringList chip_texts(const TeachingAssignmentRelationCard& card) {
  QStringList texts;
  for (const QPushButton* chip : card.findChildren<QPushButton*>(QStringLiteral("TeachingAssignmentRelationChip"))) texts.append(chip->text());
  return texts;
}
// Brings the page to rest after an action. Handling one event can post another, hence several
// turns. `processEvents` does not carry out a pending `deleteLater` here, so those deletions are
// sent explicitly; without that a QPointer to a replaced card would not yet be null.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class TeachingAssignmentRelationsPageTest : public test::TeachingAssignmentPageTest {
 protected:
  // Two teachers named Kiss Anna and, when asked, two subjects named Rajz: each name is one
  // open decision of the workbook.
  void add_namesakes(bool subjects) {
    // Works on a copy that takes effect when it is published. Tests call this before `review`, so
    // that the session finds two candidates for a name and has to leave the choice open.
    ProjectAggregate project = fixture_.project();
    test::add_teacher(project, QStringLiteral("Kiss Anna"));
    test::add_teacher(project, QStringLiteral("Kiss Anna"));
    if (subjects) {
      test::add_subject(project, QStringLiteral("Rajz"));
      test::add_subject(project, QStringLiteral("Rajz"));
    }
    fixture_.publish(project);
  }
};

TEST(TeachingAssignmentWeeklyHoursText, WritesHalfLessons) {
  // The hours are counted in halves: 5 halves are written "2,5" with a decimal comma, and 4 are
  // written "2" without a fraction. A missing value has its own text and is not shown as zero.
  const std::vector<std::pair<std::optional<qint64>, QString>> cases{
      {5, "2,5 óra/hét"}, {4, "2 óra/hét"}, {1, "0,5 óra/hét"}, {std::nullopt, "nincs megadva"}};
  for (const auto& [half_units, text] : cases) EXPECT_EQ(teaching_assignment_weekly_hours_text(half_units), text);
}

TEST_F(TeachingAssignmentRelationsPageTest, ShowsThreeCellsOfOneDecisionOnOneCardAndOneChoiceResolvesThem) {
  add_namesakes(false);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  QSignalSpy changed(&page, &TeachingAssignmentRelationsPage::reviewChanged);
  // "Kiss Anna" has two cells with 3 hours and "kiss  ANNA" has one with 2,5. Case and spacing are
  // ignored when names are compared, so the three cells make one decision and one card.
  ASSERT_EQ(page.cards().size(), 1u);
  TeachingAssignmentRelationCard& card = *page.cards().front();
  EXPECT_EQ(affected_text(card), QStringLiteral("3 órakártyát érint"));
  // The context line describes the first of the three cells, the Angol one with 3 hours.
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("TeachingAssignmentRelationCardContext"))->text(), QStringLiteral("Kiss Anna · Angol · 3 óra/hét"));
  EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("TeachingAssignmentRelationFieldLabel"))->text(), QStringLiteral("Kapcsolt projektadat"));
  // The tab counts decisions and not cells, so it says 1 while the card says 3.
  EXPECT_EQ(page.relation_tabs->button(QStringLiteral("required"))->text(), QStringLiteral("Döntés szükséges  1"));
  EXPECT_FALSE(page.can_continue());
  // The page is never shown in this test, so `isVisible` would be false for everything.
  // `isVisibleTo` tells whether the part would show if the page did.
  EXPECT_FALSE(page.approve_unique->isVisibleTo(&page));

  auto* choice = card.findChild<ComboField*>();
  ASSERT_NE(choice, nullptr);
  // The placeholder, then every active teacher of the review: both namesakes and the one the
  // import plans.
  EXPECT_EQ(items_of(*choice), (QStringList{"Kapcsolat kiválasztása…", "Kiss Anna", "Kiss Anna", "Nagy Béla"}));
  // Index 2 is the second Kiss Anna, after the placeholder and the first one. The signal is
  // emitted by hand because setting the index in code does not emit `activated`, which Qt keeps
  // for a choice made by the user.
  emit choice->activated(2);
  // One choice answers all three cells, so nothing is left to decide.
  EXPECT_EQ(session.outcome().review_required_count(), 0);
  // The three cells are reported as one change, not one by one.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_TRUE(page.cards().empty());
  EXPECT_TRUE(page.relation_empty->isVisibleTo(&page));
  EXPECT_TRUE(page.can_continue());
}

TEST_F(TeachingAssignmentRelationsPageTest, RebuildsOnlyTheCardsThatChanged) {
  add_namesakes(true);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  // The workbook has two ambiguous names now, Kiss Anna as a teacher and Rajz as a subject.
  ASSERT_EQ(page.cards().size(), 2u);
  // In file order: Kiss Anna's first cell, then the drawing lesson.
  QPointer<TeachingAssignmentRelationCard> teacher_card = page.cards()[0];
  // A QPointer turns null when its card is destroyed, which lets the test tell a kept card from a
  // rebuilt one.
  QPointer<TeachingAssignmentRelationCard> subject_card = page.cards()[1];
  ASSERT_EQ(subject_card->entry().entity_type, AssignmentEntityType::Subject);
  EXPECT_EQ(page.relation_tabs->button(QStringLiteral("required"))->text(), QStringLiteral("Döntés szükséges  2"));
  // Index 1 is the first real item after the placeholder. It settles Rajz and leaves Kiss Anna
  // open.
  emit subject_card->findChild<ComboField*>()->activated(1);
  settle();
  ASSERT_EQ(page.cards().size(), 1u);
  // The same object as before, not an equal new one: the card that did not change was left alone.
  EXPECT_EQ(page.cards().front(), teacher_card.data());
  EXPECT_TRUE(subject_card.isNull());

  // In the suggestions phase the two inferred group links get a card each; a removed chip
  // renews that card alone.
  page.set_phase(QStringLiteral("suggestions"));
  ASSERT_EQ(page.cards().size(), 2u);
  QPointer<TeachingAssignmentRelationCard> first = page.cards()[0];
  QPointer<TeachingAssignmentRelationCard> second = page.cards()[1];
  EXPECT_EQ(first->entry().title, QStringLiteral("9.a angol 1"));
  ASSERT_EQ(chip_texts(*first), QStringList{QStringLiteral("9.a  ×")});
  // Clicking a chip takes its class off the group link. Here it was the only one, 9.a.
  first->findChild<QPushButton*>(QStringLiteral("TeachingAssignmentRelationChip"))->click();
  settle();
  // The link stays open without classes, so there are still two cards. The first is a new object
  // in the old place and the second is the old one.
  ASSERT_EQ(page.cards().size(), 2u);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(page.cards()[1], second.data());
  // With its last chip gone the card cannot be approved.
  EXPECT_TRUE(chip_texts(*page.cards()[0]).isEmpty());
  EXPECT_FALSE(page.cards()[0]->confirm->isEnabled());
  // The draft is kept as an empty list. Having removed every class is thus a choice of its own,
  // and the suggested 9.a does not come back.
  EXPECT_EQ(page.group_drafts().at(page.cards()[0]->entry().source_cell_id), QStringList());
}

TEST_F(TeachingAssignmentRelationsPageTest, ACancelledClassPopupPutsTheShownClassesBack) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  page.resize(1240, 720);
  page.show();
  page.set_phase(QStringLiteral("suggestions"));
  ASSERT_EQ(page.cards().size(), 2u);
  TeachingAssignmentRelationCard* card = page.cards()[0];
  // The cell id is copied because `card` may be replaced once the popup closes. Drafts are looked
  // up by this id, which outlives the card.
  const QString cell = card->entry().source_cell_id;
  // The classes on show before the popup opens are what a cancel has to bring back.
  const QStringList before = card->entry().shown_class_ids;
  card->class_picker->click();
  ASSERT_NE(card->class_popup, nullptr);
  QList<QCheckBox*> options = card->class_popup->findChildren<QCheckBox*>(QStringLiteral("TeachingAssignmentRelationClassOption"));
  ASSERT_EQ(options.size(), 2);  // 9.a and 9.b
  // Flipping both boxes turns 9.a alone into 9.b alone, so the draft is sure to differ from the
  // start.
  options[0]->setChecked(!options[0]->isChecked());
  options[1]->setChecked(!options[1]->isChecked());
  // The draft follows each tick while the popup is still open; applying is not what writes it. A
  // cancel therefore has to restore the old classes.
  EXPECT_NE(page.group_drafts().at(cell), before);
  card->class_popup->cancel_selection();
  settle();
  EXPECT_EQ(page.group_drafts().at(cell), before);
  ASSERT_EQ(page.cards().size(), 2u);
  // The cards are fetched again here, since the earlier pointer may no longer be valid.
  EXPECT_EQ(chip_texts(*page.cards()[0]), QStringList{QStringLiteral("9.a  ×")});

  // Ticking 9.b and applying keeps the draft and shows both chips.
  page.cards()[0]->class_picker->click();
  PersistentSelectionPopup* popup = page.cards()[0]->class_popup;
  // Index 1 is 9.b. 9.a is still ticked after the cancel, so the result holds both classes.
  popup->findChildren<QCheckBox*>(QStringLiteral("TeachingAssignmentRelationClassOption"))[1]->setChecked(true);
  popup->apply_selection();
  settle();
  EXPECT_EQ(chip_texts(*page.cards()[0]), (QStringList{QStringLiteral("9.a  ×"), QStringLiteral("9.b  ×")}));
}

TEST_F(TeachingAssignmentRelationsPageTest, ApprovingAGroupLinkTakesItOutOfTheSuggestions) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  QSignalSpy changed(&page, &TeachingAssignmentRelationsPage::reviewChanged);
  page.set_phase(QStringLiteral("suggestions"));
  ASSERT_EQ(page.cards().size(), 2u);
  EXPECT_EQ(page.relation_tabs->button(QStringLiteral("suggestions"))->text(), QStringLiteral("Javaslat ellenőrzése  2"));
  // Approves the link with the classes it shows, without a draft having been made first.
  page.cards()[0]->confirm->click();
  EXPECT_EQ(changed.count(), 1);
  ASSERT_EQ(page.cards().size(), 1u);
  // The approved link leaves the list, so the second group moves up to position 0 and the count on
  // the tab falls from 2 to 1.
  EXPECT_EQ(page.cards()[0]->entry().title, QStringLiteral("9.a angol 2"));
  EXPECT_EQ(page.relation_tabs->button(QStringLiteral("suggestions"))->text(), QStringLiteral("Javaslat ellenőrzése  1"));
}

TEST_F(TeachingAssignmentRelationsPageTest, ArrowKeysOnAPhaseSegmentSwitchThePhase) {
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  QPushButton* required = page.relation_tabs->button(QStringLiteral("required"));
  // The key goes to the segment of the current phase. The arrow alone moves the check mark and
  // switches the cards; no click or Enter is needed.
  QTest::keyClick(required, Qt::Key_Right);
  EXPECT_EQ(page.mapping_model->phase(), QStringLiteral("suggestions"));
  EXPECT_TRUE(page.relation_tabs->button(QStringLiteral("suggestions"))->isChecked());
  EXPECT_EQ(page.cards().size(), 2u);
  QTest::keyClick(page.relation_tabs->button(QStringLiteral("suggestions")), Qt::Key_Left);
  EXPECT_EQ(page.mapping_model->phase(), QStringLiteral("required"));
  EXPECT_TRUE(required->isChecked());
  // No namesakes were added, so the workbook has no open decision and this phase is empty.
  EXPECT_TRUE(page.cards().empty());
}

TEST_F(TeachingAssignmentRelationsPageTest, SearchNarrowsTheCardsOfBothKinds) {
  add_namesakes(false);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  // Case is ignored. The search looks at all cells of a decision, so the Kiss Anna card is found
  // although its first cell is about Angol.
  page.mapping_search->setText(QStringLiteral("MATEMATIKA"));
  ASSERT_EQ(page.cards().size(), 1u);
  // The card now stands for the cell that matched. F is the column of the third target, 9.b, and
  // row 5 holds the second teacher line, the one with Matematika.
  EXPECT_EQ(page.cards()[0]->entry().source_cell_id, QStringLiteral("S1!F5"));
  // The workbook has "Rajz", which is only a part of this word. The whole search text has to occur
  // in the card's data, so nothing is found.
  page.mapping_search->setText(QStringLiteral("földrajz"));
  EXPECT_TRUE(page.cards().empty());
  EXPECT_TRUE(page.relation_empty->isVisibleTo(&page));
  page.set_phase(QStringLiteral("suggestions"));
  // The outer spaces are dropped and the inner one is kept, which leaves "angol 2" and so only the
  // second group.
  page.mapping_search->setText(QStringLiteral(" Angol 2 "));
  ASSERT_EQ(page.cards().size(), 1u);
  EXPECT_EQ(page.cards()[0]->entry().title, QStringLiteral("9.a angol 2"));
}

TEST_F(TeachingAssignmentRelationsPageTest, ARefusedClassSetIsReportedAndTheDraftStays) {
  ProjectAggregate project = fixture_.project();
  // The new branch lies on the same site, so the class added to it differs from the others in its
  // branch.
  const QString other_branch = test::add_branch(project, QStringLiteral("Második egység"), test::first_site(project));
  const QString foreign = test::add_class(project, QStringLiteral("10.x"), QStringLiteral("10x"), QString(), other_branch, test::first_site(project));
  fixture_.publish(project);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  // The scope is set to the first branch before the page is built. Against this scope 10.x is a
  // foreign class.
  session.set_scope(test::first_branch(project), test::first_site(project));
  TeachingAssignmentRelationsPage page(session);
  QSignalSpy failed(&page, &TeachingAssignmentRelationsPage::requestFailed);
  QSignalSpy changed(&page, &TeachingAssignmentRelationsPage::reviewChanged);
  page.set_phase(QStringLiteral("suggestions"));
  ASSERT_EQ(page.cards().size(), 2u);
  TeachingAssignmentRelationCard* card = page.cards()[0];
  const QString cell = card->entry().source_cell_id;
  card->class_picker->click();
  // The picker offers classes of other branches as well. The branch rule is applied when the card
  // is confirmed, not when a box is ticked.
  for (QCheckBox* option : card->class_popup->findChildren<QCheckBox*>(QStringLiteral("TeachingAssignmentRelationClassOption"))) {
    if (option->text() == QStringLiteral("10.x")) option->setChecked(true);
  }
  card->class_popup->apply_selection();
  settle();
  // Shows that 10.x really was offered and ticked; otherwise the refusal below would not be about
  // it.
  EXPECT_TRUE(page.group_drafts().at(cell).contains(foreign));
  page.cards()[0]->confirm->click();
  ASSERT_EQ(failed.count(), 1);
  EXPECT_EQ(failed.front().front().toString(), QStringLiteral("A TTF-csoporthoz csak a kiválasztott intézményegység osztályai kapcsolhatók."));
  // A refused approval changes nothing in the review, so it is not reported as a change.
  EXPECT_EQ(changed.count(), 0);
  // The user's selection survives the refusal and can be corrected on the same card.
  EXPECT_TRUE(page.group_drafts().at(cell).contains(foreign));
  EXPECT_EQ(page.cards().size(), 2u);
}

TEST_F(TeachingAssignmentRelationsPageTest, ExcludingACardSkipsEveryCellOfItsDecision) {
  add_namesakes(false);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  TeachingAssignmentRelationsPage page(session);
  ASSERT_EQ(page.cards().size(), 1u);
  page.cards()[0]->findChild<QToolButton*>(QStringLiteral("TeachingAssignmentRelationDelete"))->click();
  // The card stands for three cells, two for Angol and one for Matematika, and excluding it skips
  // all of them.
  EXPECT_EQ(session.skipped_count(), 3);
  EXPECT_TRUE(page.cards().empty());
  // A skipped decision no longer counts as open, so it does not hold the user back.
  EXPECT_TRUE(page.can_continue());
}

TEST_F(TeachingAssignmentRelationsPageTest, SaysSoWhenNothingIsLeftInEitherPhase) {
  // Neither target has a group text, so there is no group link to suggest, and no name in the row
  // fits two entries of the project.
  const QString plain = fixture_.write_matrix(QStringLiteral("plain.xlsx"), {{"9.a", ""}, {"9.b", ""}}, {{"Nagy Béla", "Rajz", {"1", "2"}}});
  TeachingAssignmentReviewSession session = fixture_.review(plain);
  TeachingAssignmentRelationsPage page(session);
  for (const QString& phase : {QStringLiteral("required"), QStringLiteral("suggestions")}) {
    page.set_phase(phase);
    EXPECT_TRUE(page.cards().empty()) << phase.toStdString();
    // The notice has to appear in both phases, since neither has a card to show.
    EXPECT_TRUE(page.relation_empty->isVisibleTo(&page)) << phase.toStdString();
  }
  EXPECT_TRUE(page.can_continue());
}

TEST_F(TeachingAssignmentRelationsPageTest, ANewScopeOnTheScopePageBringsExcludedCardsBackAndDropsTheDrafts) {
  add_namesakes(false);
  // Taken after `add_namesakes` has published. An earlier copy would lack the namesakes, and
  // publishing it would remove them again.
  ProjectAggregate project = fixture_.project();
  const QString second = test::add_branch(project, QStringLiteral("Második egység"), test::first_site(project));
  fixture_.publish(project);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  QWidget host;
  // Both pages work on the same session, which is how a choice on one reaches the other.
  const ImportWizardPagePair pages = make_teaching_assignment_wizard_pages(session, &host);
  // The pair holds plain widgets. The cast gives null when a page has another type, and the
  // assertions below stop the test in that case.
  auto* scope = qobject_cast<TeachingAssignmentScopePage*>(pages.first.widget);
  auto* relations = qobject_cast<TeachingAssignmentRelationsPage*>(pages.second.widget);
  ASSERT_NE(scope, nullptr);
  ASSERT_NE(relations, nullptr);
  // The first scope is chosen before any draft or exclusion is made, because a change of scope
  // discards both.
  scope->scope_branch->setCurrentIndex(scope->scope_branch->findData(test::first_branch(project)));
  relations->set_phase(QStringLiteral("suggestions"));
  ASSERT_FALSE(relations->cards().empty());
  // Removing the chip leaves one draft behind, which the change of scope has to drop.
  relations->cards()[0]->findChild<QPushButton*>(QStringLiteral("TeachingAssignmentRelationChip"))->click();
  EXPECT_EQ(relations->group_drafts().size(), 1u);
  relations->set_phase(QStringLiteral("required"));
  ASSERT_EQ(relations->cards().size(), 1u);
  relations->cards()[0]->findChild<QToolButton*>(QStringLiteral("TeachingAssignmentRelationDelete"))->click();
  EXPECT_TRUE(relations->cards().empty());
  // The number on the scope page falls to 0 although the card was excluded on the other page.
  EXPECT_EQ(scope->review_numbers.value(QStringLiteral("Kézi ellenőrzés"))->text(), QStringLiteral("0"));
  EXPECT_TRUE(pages.second.can_continue());

  // Moving to the second branch starts the decisions over: the draft is gone, the skipped cells go
  // from 3 to 0 and the card returns with its three cells.
  scope->scope_branch->setCurrentIndex(scope->scope_branch->findData(second));
  EXPECT_TRUE(relations->group_drafts().empty());
  EXPECT_EQ(session.skipped_count(), 0);
  ASSERT_EQ(relations->cards().size(), 1u);
  EXPECT_EQ(affected_text(*relations->cards()[0]), QStringLiteral("3 órakártyát érint"));
  // With the decision open again the wizard holds the user on this page, although it would have
  // let them go on before the change.
  EXPECT_FALSE(pages.second.can_continue());
}

TEST_F(TeachingAssignmentRelationsPageTest, Screenshots) {
  // Comes before the pages are built, so that the pictures show them with the theme.
  testing::install_application_theme();
  add_namesakes(true);
  TeachingAssignmentReviewSession session = fixture_.review(path_);
  // Each width gets a new page on the same session. Nothing is decided in between, so both widths
  // show the same cards, in two pictures each.
  for (const int width : {1240, 1440}) {
    TeachingAssignmentRelationsPage page(session);
    page.resize(width, 720);
    page.show();
    // Lets the layout and the new cards finish before the picture is taken.
    settle();
    testing::save_screenshot(page, QStringLiteral("ttf_relations_page_%1").arg(width));
    page.set_phase(QStringLiteral("suggestions"));
    settle();
    testing::save_screenshot(page, QStringLiteral("ttf_relations_page_suggestions_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek
