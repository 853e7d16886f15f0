// The import wizard embedded over a teaching-assignment review session: its width and height
// modes, its steps, the removal of cards whose source disappeared, and the commit.
#include "importing/services/teaching_assignment_commit.h"
#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/importing/project_fixture.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/import/import_wizard_test_support.h"
#include "ui/import/elided_label.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_metric_card.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/import/teaching_assignment_relations_page.h"
#include "ui/import/teaching_assignment_scope_page.h"
#include "ui/import/teaching_assignment_step_actions.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::ContractReviewPage;
using testing::WizardFixture;

// Sets the size before showing, then drains the event queue so that the resize and show events
// have been delivered when a test reads visibility or hidden columns. Later resizes in the tests
// are followed by processEvents() for the same reason.
void show_at(ImportWizardDialog& wizard, int width, int height = 800) {
  wizard.resize(width, height);
  wizard.show();
  QApplication::processEvents();
}

// Commits a workbook straight through the engine, as an earlier import would have.
void import_directly(WizardFixture& fixture, const QString& path) {
  // The plan is computed from the project as it stands now, and its own expected_project_revision
  // goes back in with the commit, so nothing may change the project between build_card_plan() and
  // commit(). The session is declared first because both the plan and the adapter are made from
  // it.
  const TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, fixture.projects->project());
  const LessonCardImportPlan plan = session.build_card_plan();
  TeachingAssignmentImportCommitAdapter adapter(*fixture.projects, session);
  adapter.commit(plan, plan.expected_project_revision);
}

// A later session of the same scope that updates the batch imported before.
TeachingAssignmentReviewSession reimport(WizardFixture& fixture, const QString& path) {
  TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, fixture.projects->project());
  // A batch has to be picked only when the session asks for it, so front() is reached only in that
  // case. With one earlier import_directly() the first HMAC is that import's batch. Building the
  // session before that import would leave nothing to update.
  if (session.batch().reimport_selection_required()) session.select_reimport_batch(session.batch().existing_scope_batch_hmacs().front());
  return session;
}

// Checks the frame on both sides of its width limit, one pixel apart: at 1199 the top stepper is
// shown and the rail is not, at 1200 the two swap. A change of the limit by a single pixel
// therefore fails here.
TEST(ImportWizardTeachingAssignment, EmbeddedWizardShowsTheTopStepperBelow1200AndTheRailFrom1200) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}));
  EXPECT_TRUE(wizard->embedded());
  EXPECT_FALSE(wizard->isModal());
  EXPECT_EQ(wizard->minimumSize(), QSize(0, 0));
  // isHidden() reports a widget's own hidden state and can be read before the window is shown.
  // isVisible() would prove nothing yet, since it is false for the children of a window that has
  // not been shown.
  EXPECT_TRUE(wizard->header->isHidden()) << "the embedded page has no title bar";
  EXPECT_TRUE(wizard->footer->isHidden()) << "its pages carry their own action bars";
  show_at(*wizard, 1199);
  EXPECT_TRUE(wizard->top_stepper->isVisible());
  EXPECT_FALSE(wizard->rail->isVisible());
  wizard->resize(1200, 800);
  QApplication::processEvents();
  EXPECT_FALSE(wizard->top_stepper->isVisible());
  EXPECT_TRUE(wizard->rail->isVisible());
  EXPECT_EQ(wizard->ttf_rail_progress->text(), QStringLiteral("1 / 3 · Hatókör és feldolgozás"));
  EXPECT_EQ(wizard->rail->property("importRail").toBool(), true);
  EXPECT_TRUE(wizard->rail->items[0]->subtitle->isHidden());
}

// Covers what the frame tells the page rather than a real layout: ContractReviewPage merely
// records the number given to set_metric_columns(). Its field starts at 0, so reading 2 proves
// that the frame made the call at this width.
TEST(ImportWizardTeachingAssignment, ScopeMetricsFormTwoRowsOfTwoBelow1100) {
  WizardFixture fixture;
  ContractReviewPage* scope = nullptr;
  // The callback runs while the wizard is being built, so scope is set once ttf_wizard() returns.
  // The pointer does not own the page, which is created with a parent widget, so it must not be
  // used after the wizard is gone.
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1}), false,
                                   testing::contract_pages([&](ContractReviewPage* first, ContractReviewPage*) { scope = first; }));
  ASSERT_NE(scope, nullptr);
  show_at(*wizard, 1099);
  EXPECT_EQ(scope->metric_columns, 2);
  wizard->resize(1100, 800);
  QApplication::processEvents();
  EXPECT_EQ(scope->metric_columns, 4);
}

// Where a metric card of the program's scope page sits: (row, column).
std::pair<int, int> grid_cell(const TeachingAssignmentScopePage& page, int card) {
  // The -1 start values cannot be mistaken for a real cell. getItemPosition() also demands the two
  // spans, which are read and dropped because the tests compare position alone.
  int row = -1;
  int column = -1;
  int row_span = 0;
  int column_span = 0;
  page.metric_grid->getItemPosition(page.metric_grid->indexOf(page.metric_cards[card]), &row, &column, &row_span,
                                    &column_span);
  return {row, column};
}

// Repeats the 1100 limit with the real scope page, whose cards must move in the grid. Card i sits
// at row i / columns and column i % columns: card 2 is at (1, 0) with two columns and at (0, 2)
// with four, card 3 at (1, 1) and then (0, 3).
TEST(ImportWizardTeachingAssignment, TheScopePagesMetricCardsFormAGridOfTwoByTwoBelow1100) {
  WizardFixture fixture;
  TeachingAssignmentScopePage* scope = nullptr;
  // Only the page factory for teaching assignments is given, which is the kind of session this
  // wizard is opened with. The second page stays a ContractReviewPage, as the relations step is
  // skipped here.
  ImportWizardPages pages{.teaching_assignments = [&](TeachingAssignmentReviewSession& session, QWidget* parent) {
    scope = new TeachingAssignmentScopePage(session, parent);
    return ImportWizardPagePair{host_import_wizard_page(scope), host_import_wizard_page(new ContractReviewPage(parent))};
  }};
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1}), false, std::move(pages));
  ASSERT_EQ(scope->metric_cards.size(), 4);
  show_at(*wizard, 1099);
  EXPECT_EQ(grid_cell(*scope, 1), std::make_pair(0, 1));
  EXPECT_EQ(grid_cell(*scope, 2), std::make_pair(1, 0));
  EXPECT_EQ(grid_cell(*scope, 3), std::make_pair(1, 1));
  wizard->resize(1100, 800);
  QApplication::processEvents();
  EXPECT_EQ(grid_cell(*scope, 2), std::make_pair(0, 2));
  EXPECT_EQ(grid_cell(*scope, 3), std::make_pair(0, 3));
  wizard->ttf_actions->continue_scope->click();
  EXPECT_EQ(wizard->current_step(), 3) << "nothing to review: straight to the summary";
}

// Walks the short route through the wizard: a review count of 0 sets the button's text and makes
// step 1 lead to step 3. It then checks the summary, its two width modes and the way back, without
// ever importing.
TEST(ImportWizardTeachingAssignment, WithNothingToReviewTheScopeStepLeadsStraightToTheSummary) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}));
  show_at(*wizard, 1300);
  ASSERT_EQ(wizard->transaction().teaching_assignment_session()->outcome().review_required_count(), 0);
  EXPECT_EQ(wizard->ttf_actions->continue_scope->text(), QStringLiteral("Tovább az összegzéshez"));
  EXPECT_TRUE(wizard->ttf_actions->continue_scope->isDefault());
  wizard->ttf_actions->continue_scope->click();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->stack->currentWidget(), wizard->confirmation);
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("success"));
  EXPECT_EQ(wizard->confirmation->metric_cards[1]->caption->text(), QStringLiteral("Új órakártya"));
  // Two teachers, each with one lesson in 9.b and two in 10.a, give 2 × (1 + 2) = 6 new cards.
  EXPECT_EQ(wizard->confirmation->metric_cards[1]->value->text(), QStringLiteral("6"));
  EXPECT_FALSE(wizard->confirmation->remove_missing->isVisible());
  EXPECT_TRUE(wizard->confirmation->import_button->isDefault());
  EXPECT_EQ(wizard->top_stepper->text(),
            QStringLiteral("1. Hatókör és feldolgozás  →  2. Csoportkapcsolatok  →  3. Import összegzése"));
  EXPECT_EQ(wizard->ttf_rail_progress->text(), QStringLiteral("3 / 3 · Import összegzése"));
  EXPECT_TRUE(wizard->confirmation->inline_summary->isVisible()) << "below 1440 px the summary is inline";
  EXPECT_FALSE(wizard->live->isVisible());
  // The summary is shown in exactly one place at a time: inside the page at 1300, in the live
  // panel from 1440. Both sides are checked so that it can neither vanish nor appear twice.
  wizard->resize(1440, 800);
  QApplication::processEvents();
  EXPECT_FALSE(wizard->confirmation->inline_summary->isVisible());
  EXPECT_TRUE(wizard->live->isVisible());
  // Source items count filled cells, not lessons: two teachers × two classes = 4, while the same
  // workbook yields 6 cards.
  EXPECT_EQ(wizard->live->rows->text(), QStringLiteral("4 forrástétel"));

  // Alt+Right is the shortcut for the next step. On the last step it must do nothing, above all
  // not import, which the empty lesson_cards at the end of the test confirms.
  QTest::keyClick(wizard.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 3);
  // Going back is not the mirror of going forward: step 2 was skipped on the way here, yet back
  // opens it. Its continue button has to be enabled, or a reader with no open relation would be
  // stuck there.
  wizard->confirmation->back_button->click();
  EXPECT_EQ(wizard->current_step(), 2) << "back shows the relationships, with nothing to decide";
  EXPECT_TRUE(wizard->ttf_actions->continue_button->isEnabled());
  EXPECT_EQ(fixture.projects->project().lesson_cards.size(), 0U);
}

// Sorts the twelve columns into three groups: 3, 5 and 7 come and go with the 1400 limit, 6 and 9
// stay hidden at both widths, and the remaining seven are shown at 1399. The indexes are positions
// in the model, so inserting a column shifts these lists.
TEST(ImportWizardTeachingAssignment, ThePlanTableHidesProfileWeekPatternAndExistingBelow1400) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}));
  show_at(*wizard, 1399);
  // With nothing to review, next() goes from step 1 directly to the summary and builds the plan
  // the table shows.
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  ZorvekDataTable& table = *wizard->confirmation->plan_table;
  ASSERT_EQ(table.model()->columnCount(), 12);
  EXPECT_EQ(table.model()->rowCount(), 4) << "one row per planned assignment";
  for (int column : {3, 5, 7, 6, 9}) EXPECT_TRUE(table.isColumnHidden(column)) << column;
  for (int column : {0, 1, 2, 4, 8, 10, 11}) EXPECT_FALSE(table.isColumnHidden(column)) << column;
  wizard->resize(1400, 800);
  QApplication::processEvents();
  for (int column : {3, 5, 7}) EXPECT_FALSE(table.isColumnHidden(column)) << column;
  for (int column : {6, 9}) EXPECT_TRUE(table.isColumnHidden(column)) << column;

  // The detail line of the selected row keeps zero counts and leaves out the two hidden columns.
  const QString detail = wizard->confirmation->plan_detail->fullText();
  // The expected names are read from row 0 instead of being written out, so the test does not
  // depend on which teacher is sorted first. The check on the prefix below makes sure that column
  // 0 really holds a teacher.
  const QString teacher = table.model()->index(0, 0).data().toString();
  const QString subject = table.model()->index(0, 1).data().toString();
  ASSERT_TRUE(teacher.startsWith(QStringLiteral("Tanár "))) << "the first row is selected";
  EXPECT_TRUE(detail.startsWith(QStringLiteral("Tanár: %1 · Tantárgy: %2 · ").arg(teacher, subject))) << detail.toStdString();
  EXPECT_TRUE(detail.contains(QStringLiteral("Meglévő: 0"))) << detail.toStdString();
  EXPECT_FALSE(detail.contains(QStringLiteral("Forrástételek"))) << detail.toStdString();
  EXPECT_FALSE(detail.contains(QStringLiteral("Megőrzött"))) << detail.toStdString();
  // Assistive technology gets the same complete text as fullText(), including whatever does not
  // fit into the line on screen.
  EXPECT_EQ(wizard->confirmation->plan_detail->accessibleDescription(), detail);
}

// The height mode is independent of the width modes: the width stays 1300 while the height goes
// from 649 to 650. Compact lowers the minimum heights, from 96 to 80 for a metric card and from
// 190 to 150 for the plan table.
TEST(ImportWizardTeachingAssignment, SummaryPageIsCompactBelow650Pixels) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1}));
  show_at(*wizard, 1300, 649);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_TRUE(wizard->confirmation->compact());
  EXPECT_EQ(wizard->confirmation->metric_cards[0]->minimumHeight(), 80);
  EXPECT_EQ(wizard->confirmation->plan_table->minimumHeight(), 150);
  wizard->resize(1300, 650);
  QApplication::processEvents();
  EXPECT_FALSE(wizard->confirmation->compact());
  EXPECT_EQ(wizard->confirmation->metric_cards[0]->minimumHeight(), 96);
  EXPECT_EQ(wizard->confirmation->metric_cards[0]->maximumHeight(), 104);
  EXPECT_EQ(wizard->confirmation->plan_table->minimumHeight(), 190);
}

// Follows cards that lost their source through the whole wizard: kept by default, removed only
// after the box is ticked, and then counted alike in the plan, the commit summary and the project.
TEST(ImportWizardTeachingAssignment, ThreePendingCardsWarnAndTickingTheBoxRemovesThem) {
  WizardFixture fixture;
  // Three teachers with three lessons each give 9 cards. The second workbook leaves out teacher 3,
  // so that teacher's 3 cards are the ones without a source. The two file names differ so that the
  // second workbook does not overwrite the first.
  import_directly(fixture, fixture.assignment_workbook({1, 2, 3}, QStringLiteral("elso.xlsx")));
  ASSERT_EQ(fixture.projects->project().lesson_cards.size(), 9U);
  const QString path = fixture.assignment_workbook({1, 2}, QStringLiteral("masodik.xlsx"));
  auto wizard = fixture.ttf_wizard(reimport(fixture, path), path);
  show_at(*wizard, 1300);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("warning"));
  EXPECT_EQ(wizard->confirmation->banner->text(),
            QStringLiteral("3 korábbi órakártya már nem szerepel a forrásban. Alapból mind megmarad; az eltávolítás "
                           "külön engedélyezhető."));
  EXPECT_TRUE(wizard->confirmation->remove_missing->isVisible());
  EXPECT_FALSE(wizard->confirmation->remove_missing->isChecked());
  // The removal count stays 0 although 3 cards are missing from the source, because it states what
  // the import will do and not what it found.
  EXPECT_EQ(wizard->confirmation->metric_cards[3]->value->text(), QStringLiteral("0"));

  // Ticking the box changes the plan in place, without leaving the step: the count goes from 0 to
  // 3 and the banner from warning to success. The plan itself must carry the flag too, since the
  // commit works from the plan and not from the check box.
  wizard->confirmation->remove_missing->setChecked(true);
  EXPECT_EQ(wizard->confirmation->metric_cards[3]->caption->text(), QStringLiteral("Eltávolítás"));
  EXPECT_EQ(wizard->confirmation->metric_cards[3]->value->text(), QStringLiteral("3"));
  EXPECT_EQ(wizard->confirmation->metric_cards[3]->property("metricTone").toString(), QStringLiteral("warning"));
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("success"));
  EXPECT_TRUE(wizard->confirmation->remove_missing->isVisible()) << "the ticked box stays to be unticked";
  ASSERT_TRUE(wizard->transaction().card_plan().has_value());
  EXPECT_TRUE(wizard->transaction().card_plan()->remove_missing_assignments);

  wizard->confirmation->import_button->click();
  ASSERT_TRUE(wizard->transaction().completed());
  EXPECT_TRUE(wizard->result_visible());
  // Of the 9 cards 3 are deleted, and the other 6 survive the update unchanged in number, so the
  // reimport neither duplicates nor recreates extra cards.
  EXPECT_EQ(wizard->transaction().teaching_assignment_summary()->cards_deleted, 3);
  EXPECT_EQ(fixture.projects->project().lesson_cards.size(), 6U);
  EXPECT_EQ(wizard->stack->currentWidget(), wizard->result_step->teaching_assignment_page);
}

// A total that contradicts its row is reported but does not hold the import back: the wizard still
// reaches the summary, where the banner names the row, the cell and both numbers.
TEST(ImportWizardTeachingAssignment, ARowWhoseTotalWasEditedAloneIsNamedOnTheSummary) {
  WizardFixture fixture;
  const QString path = fixture.assignment_workbook({1, 2});
  import_directly(fixture, path);
  // The same workbook with Tanár 1's total (column F) saying 4 lessons where its cells give 3.
  std::vector<test::MatrixRow> rows{{QStringLiteral("Tanár 1"), QStringLiteral("Tantárgy 1"), {"1", "2"}},
                                    {QStringLiteral("Tanár 2"), QStringLiteral("Tantárgy 2"), {"1", "2"}}};
  test::AssignmentSheet sheet = test::class_column_matrix({{"9.b", ""}, {"10.a", ""}}, rows);
  // The indexes count from zero, so rows[3][5] is row 4, column F, the S1!F4 named in the banner.
  // The lesson cells keep 1 and 2, which add up to 3, so the total alone disagrees.
  sheet.rows[3][5] = test::number(QStringLiteral("4"));
  const QString edited = fixture.files.filePath(QStringLiteral("osszeg.xlsx"));
  test::write_assignment_workbook(edited, {sheet});
  // The session is built over the project that already holds the first import, so apart from the
  // total there is no difference that could raise another warning.
  auto wizard = fixture.ttf_wizard(reimport(fixture, edited), edited);
  show_at(*wizard, 1300);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("warning"));
  EXPECT_EQ(wizard->confirmation->banner->text(),
            QStringLiteral("A 4. sor (Tanár 1, Tantárgy 1) Összesen cellája (S1!F4) 4 órát ír, de a sor cellái együtt 3 "
                           "órát adnak. Az import a cellákat olvassa: javítsd a fájlban a cellákat vagy az összeget, és "
                           "importáld újra."));
}

// The same workbook with the class header "9.b" written "9/B": the summary says that the
// spelling went to the project's 9.b, before the person imports.
TEST(ImportWizardTeachingAssignment, AClassHeaderInAnotherSpellingIsNamedOnTheSummary) {
  WizardFixture fixture;
  const QString path = fixture.assignment_workbook({1, 2});
  import_directly(fixture, path);
  std::vector<test::MatrixRow> rows{{QStringLiteral("Tanár 1"), QStringLiteral("Tantárgy 1"), {"1", "2"}},
                                    {QStringLiteral("Tanár 2"), QStringLiteral("Tantárgy 2"), {"1", "2"}}};
  // Only the class header differs from the workbook imported before; teachers, subjects and
  // lessons are the same. The warning can therefore come from the spelling alone, and its count is
  // 1 because 10.a is written as before.
  const test::AssignmentSheet sheet = test::class_column_matrix({{"9/B", ""}, {"10.a", ""}}, rows);
  const QString respelled = fixture.files.filePath(QStringLiteral("irasmod.xlsx"));
  test::write_assignment_workbook(respelled, {sheet});
  auto wizard = fixture.ttf_wizard(reimport(fixture, respelled), respelled);
  show_at(*wizard, 1300);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("warning"));
  // The project's own spelling stands first and the file's spelling follows in parentheses, so the
  // planner can see which class the lessons go to.
  EXPECT_EQ(wizard->confirmation->banner->text(),
            QStringLiteral("1 osztály a fájlban más írásmóddal is szerepel; mindegyik a zárójel előtti osztályhoz "
                           "kerül: „9.b” („9/B”). Ha valamelyik külön osztály, javítsd a fájlban, és töltsd be újra."));
}

// An import without differences still completes and gets a message of its own, instead of being
// refused or reported as an ordinary success.
TEST(ImportWizardTeachingAssignment, ImportingTheSameWorkbookAgainReportsAnUpToDateProject) {
  WizardFixture fixture;
  const QString path = fixture.assignment_workbook({1, 2});
  import_directly(fixture, path);
  // A full copy taken after the first import. Comparing the whole aggregate catches any change,
  // where a card count would miss cards replaced by equal numbers of new ones.
  const ProjectAggregate before = fixture.projects->project();
  auto wizard = fixture.ttf_wizard(reimport(fixture, path), path);
  show_at(*wizard, 1300);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  // On the summary step primary() carries out the import, the same act as clicking the import
  // button.
  wizard->primary();
  ASSERT_TRUE(wizard->transaction().completed());
  EXPECT_EQ(wizard->transaction().success_message(), QStringLiteral("Az import kész: a projekt már naprakész, nem történt változás."));
  EXPECT_EQ(fixture.projects->project(), before);
}

// Makes the project change between preview and commit, and checks that the refusal leaves the
// wizard on the summary with everything needed to try again.
TEST(ImportWizardTeachingAssignment, RefusedCommitKeepsTheSummaryWithTheDangerBannerFocusedAndImportEnabled) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}));
  show_at(*wizard, 1300);
  wizard->activateWindow();
  // Keyboard focus exists only in an active window. Without this wait the later check of
  // focusWidget() could fail although the banner had asked for the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
  wizard->next();
  // The order matters: next() has already built the plan for the old revision, and publishing a
  // project with one more teacher makes that plan stale.
  ProjectAggregate changed = fixture.projects->project();
  test::add_teacher(changed, QStringLiteral("Új Kolléga"));
  fixture.projects->publish_candidate(changed);
  // Taken after the teacher was added, so equality below means that the refused import wrote
  // nothing and also that it did not undo the teacher.
  const ProjectAggregate before = fixture.projects->project();

  wizard->confirmation->import_button->click();
  EXPECT_EQ(wizard->current_step(), 3);
  EXPECT_FALSE(wizard->transaction().completed());
  EXPECT_FALSE(wizard->result_visible());
  EXPECT_EQ(wizard->confirmation->banner->property("state").toString(), QStringLiteral("danger"));
  EXPECT_EQ(wizard->confirmation->banner->text(),
            QStringLiteral("Az import nem történt meg. A projekt az előnézet elkészülte óta megváltozott. A projekt "
                           "változatlan maradt; ellenőrizd újra az importtervet."));
  // The focus goes to the banner so that keyboard and screen reader users land on the reason for
  // the refusal.
  EXPECT_EQ(QApplication::focusWidget(), wizard->confirmation->banner);
  EXPECT_TRUE(wizard->confirmation->import_button->isEnabled());
  EXPECT_EQ(wizard->confirmation->import_button->text(), QStringLiteral("Importálás"));
  EXPECT_TRUE(wizard->confirmation->retry_button->isVisible());
  EXPECT_EQ(fixture.projects->project(), before);
  // Retrying does not import by itself: the project stays as it was and the transaction stays open
  // until the planner imports again.
  wizard->confirmation->retry_button->click();
  EXPECT_FALSE(wizard->transaction().completed());
  EXPECT_EQ(fixture.projects->project(), before);
}

// Once the import is done the result stands alone: no navigation at any tested width, no way back
// by shortcut, and leaving through the data button ends the dialog as accepted.
TEST(ImportWizardTeachingAssignment, AfterTheCommitTheResultHidesRailAndStepperAtEveryWidth) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}));
  show_at(*wizard, 1300);
  wizard->next();
  wizard->confirmation->import_button->click();
  ASSERT_TRUE(wizard->result_visible());
  EXPECT_EQ(wizard->result_step->teaching_assignment_page->metric_values[QStringLiteral("cards")]->text(), QStringLiteral("6"));
  EXPECT_EQ(wizard->result_step->teaching_assignment_page->detail_values[QStringLiteral("project")]->text(),
            fixture.projects->project().metadata.display_name);
  EXPECT_NE(wizard->result_step->teaching_assignment_page->detail_values[QStringLiteral("branch")]->text(), QStringLiteral("—"));
  EXPECT_FALSE(wizard->result_step->teaching_assignment_page->new_import->isVisible()) << "the project has one active branch";
  // The widths lie on both sides of each earlier limit: 1000 and 1199 would show the stepper, 1200
  // and 1500 the rail, and 1500 also the live summary. The result must suppress all three, even
  // when a resize reapplies the width modes.
  for (int width : {1000, 1199, 1200, 1500}) {
    wizard->resize(width, 800);
    QApplication::processEvents();
    EXPECT_FALSE(wizard->rail->isVisible()) << width;
    EXPECT_FALSE(wizard->top_stepper->isVisible()) << width;
    EXPECT_FALSE(wizard->live->isVisible()) << width;
  }
  // Alt+Left is tried because stepping back after a commit would reopen a plan that has already
  // been carried out.
  QTest::keyClick(wizard.get(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_TRUE(wizard->result_visible());
  bool cards = false;
  QObject::connect(wizard.get(), &ImportWizardDialog::openCardsRequested, [&] { cards = true; });
  // One click does two things: it emits openCardsRequested for the host and closes the wizard with
  // Accepted.
  wizard->result_step->teaching_assignment_page->open_data->click();
  EXPECT_TRUE(cards);
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

// Runs the embedded, non-modal wizard through exec() twice, once cancelled and once imported, and
// checks that the caller learns the ending from the return value.
TEST(ImportWizardTeachingAssignment, ExecOfTheEmbeddedWizardReturnsHowItEnded) {
  WizardFixture fixture;
  const QString path = fixture.assignment_workbook({1});
  {
    auto wizard = fixture.ttf_wizard(path);
    // exec() blocks, so the click has to be queued beforehand; a zero timer fires as soon as the
    // dialog's event loop runs. Passing the wizard as context drops the call if the wizard is
    // destroyed first.
    QTimer::singleShot(0, wizard.get(), [&] { wizard->ttf_actions->cancel->click(); });
    EXPECT_EQ(wizard->exec(), QDialog::Rejected);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_TRUE(wizard->transaction().teaching_assignment_session()->closed());
  }
  auto wizard = fixture.ttf_wizard(path);
  // The whole import runs in one callback, because exec() returns only once the result page is
  // closed. Without the last click the test would hang.
  QTimer::singleShot(0, wizard.get(), [&] {
    wizard->next();
    wizard->confirmation->import_button->click();
    wizard->result_step->teaching_assignment_page->close_result->click();
  });
  EXPECT_EQ(wizard->exec(), QDialog::Accepted);
  EXPECT_TRUE(wizard->transaction().has_summary());
  // The cancelled run added nothing, so the 3 cards (1 + 2 lessons of one teacher) come from the
  // second run alone.
  EXPECT_EQ(fixture.projects->project().lesson_cards.size(), 3U);
}

// Pins the contract between page and frame: the page announces a change with reviewChanged(), and
// the frame then asks it whether continuing is allowed and discards a plan built from older
// decisions.
TEST(ImportWizardTeachingAssignment, ADecisionOnAPageDropsThePlanAndPageStateGatesContinuing) {
  WizardFixture fixture;
  ContractReviewPage* scope = nullptr;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1}), false,
                                   testing::contract_pages([&](ContractReviewPage* first, ContractReviewPage*) { scope = first; }));
  show_at(*wizard, 1300);
  // The flag is set before the signal because the frame reads the page's state in response to it.
  // The reverse order would leave the button showing the previous answer.
  scope->continue_allowed = false;
  emit scope->reviewChanged();
  EXPECT_FALSE(wizard->ttf_actions->continue_scope->isEnabled());
  scope->continue_allowed = true;
  emit scope->reviewChanged();
  EXPECT_TRUE(wizard->ttf_actions->continue_scope->isEnabled());
  wizard->next();
  ASSERT_TRUE(wizard->transaction().card_plan().has_value());
  // The signal alone is enough to drop the plan, although nothing in the session changed here: the
  // frame does not compare, it treats each announcement as a new decision.
  emit scope->reviewChanged();
  EXPECT_FALSE(wizard->transaction().card_plan().has_value());
  // With the plan gone, primary() has nothing to commit. It must say so and leave the transaction
  // open, not import the outdated plan.
  wizard->primary();
  EXPECT_EQ(wizard->mapping_error->text(), QStringLiteral("Az importterv még nem készült el."));
  EXPECT_FALSE(wizard->transaction().completed());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Leaving is tried by three routes, the cancel button, Escape and closing the window. An untouched
// review is dropped without a question, while a review with a decision asks first and survives a
// refusal. Prompts are switched on here; the fixture leaves them off by default.
TEST(ImportWizardTeachingAssignment, CancelAsksOnlyOnceTheReviewerHasDecidedSomething) {
  WizardFixture fixture;
  const QString path = fixture.assignment_workbook({1, 2});
  {
    auto untouched = fixture.ttf_wizard(path, true);
    show_at(*untouched, 1300);
    // No box is expected. If one opened anyway, the answerer would dismiss it, so that the test
    // fails on the count instead of waiting forever in a modal loop.
    testing::ModalAnswerer none([](QMessageBox& box) { box.reject(); });
    untouched->ttf_actions->cancel->click();
    EXPECT_EQ(none.answered, 0);
    EXPECT_EQ(untouched->result(), QDialog::Rejected);
    EXPECT_FALSE(untouched->isVisible());
  }
  TeachingAssignmentReviewSession session = TeachingAssignmentReviewSession::from_file(path, fixture.projects->project());
  // Skipping one source cell is the decision. It is made before the session moves into the wizard,
  // so the wizard has to recognise decisions it did not see being made.
  session.set_skipped(QStringLiteral("S1!D4"));
  auto decided = fixture.ttf_wizard(std::move(session), path, true);
  show_at(*decided, 1300);
  {
    // The block ends this answerer before the next one is created. If both were alive, both timers
    // would look for the same box and the wrong one might answer it.
    testing::ModalAnswerer keep([](QMessageBox& box) { box.button(QMessageBox::Cancel)->click(); });
    QTest::keyClick(decided.get(), Qt::Key_Escape);
    EXPECT_EQ(keep.answered, 1);
  }
  EXPECT_TRUE(decided->isVisible());
  // Choosing to stay must also keep the work: the wizard is still open and the skipped cell is
  // still marked.
  EXPECT_TRUE(decided->transaction().teaching_assignment_session()->is_skipped(QStringLiteral("S1!D4")));
  testing::ModalAnswerer discard([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
  decided->close();
  EXPECT_FALSE(decided->isVisible());
  EXPECT_TRUE(decided->transaction().teaching_assignment_session()->closed());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

TEST(ImportWizardTeachingAssignment, AnOpenRelationLeadsToTheRelationStepWhoseTabsFollowTheArrowKeys) {
  ProjectAggregate project = test::school_project();
  // Two teachers with the same name make "Tanár 1" of the workbook ambiguous, which leaves one
  // relation to decide. Teacher 2 raises no such question, hence the progress of 0 / 1.
  test::add_teacher(project, QStringLiteral("Tanár 1"));
  test::add_teacher(project, QStringLiteral("Tanár 1"));
  WizardFixture fixture(project);
  const QString path = fixture.assignment_workbook({1, 2});
  // Built directly and not through the fixture, whose default is the contract pages. Without a
  // pages argument the wizard creates its real ones, which the cast to
  // TeachingAssignmentRelationsPage below relies on.
  auto wizard = std::make_unique<ImportWizardDialog>(
      *fixture.projects, path, std::nullopt, TeachingAssignmentReviewSession::from_file(path, fixture.projects->project()),
      nullptr, false, false, true);
  show_at(*wizard, 1300);
  wizard->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wizard.get()));
  ASSERT_GT(wizard->transaction().teaching_assignment_session()->outcome().review_required_count(), 0);
  EXPECT_EQ(wizard->ttf_actions->continue_scope->text(), QStringLiteral("Tovább a kapcsolatokhoz"));
  wizard->ttf_actions->continue_scope->click();
  ASSERT_EQ(wizard->current_step(), 2);
  EXPECT_FALSE(wizard->ttf_actions->continue_button->isEnabled()) << "a relation still needs a decision";
  EXPECT_EQ(wizard->ttf_actions->relation_progress->text(), QStringLiteral("0 / 1 kapcsolat rendezve"));

  auto* relations = qobject_cast<TeachingAssignmentRelationsPage*>(wizard->second_page.widget);
  ASSERT_NE(relations, nullptr);
  QPushButton* required = relations->relation_tabs->button(QStringLiteral("required"));
  QPushButton* suggestions = relations->relation_tabs->button(QStringLiteral("suggestions"));
  ASSERT_NE(required, nullptr);
  ASSERT_NE(suggestions, nullptr);
  required->setFocus(Qt::TabFocusReason);
  // A plain arrow key belongs to the tabs: it moves the checked tab and the focus together and
  // must not turn the wizard's page. Only with Alt does the arrow address the wizard.
  QTest::keyClick(required, Qt::Key_Right);
  EXPECT_TRUE(suggestions->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), suggestions);
  QTest::keyClick(suggestions, Qt::Key_Left);
  EXPECT_TRUE(required->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), required);
  EXPECT_EQ(wizard->current_step(), 2);

  // The shortcut has to obey the same gate as the disabled button. It stays on step 2, gives the
  // reason and leaves no plan behind.
  QTest::keyClick(wizard.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 2) << "no plan while a relation is open";
  EXPECT_EQ(wizard->mapping_error->text(),
            QStringLiteral("A folytatáshoz javítsd a jelzett bizonytalan, hiányos vagy blokkolt sorokat."));
  EXPECT_FALSE(wizard->transaction().card_plan().has_value());
}

}  // namespace
}  // namespace zorvek

namespace zorvek {
namespace {

// Chooses the combo box's entry of this text with the arrow keys, as a planner does on the
// closed box; false when the keys never reach it.
bool choose_with_keys(QComboBox& combo, const QString& text) {
  // Home gives a known starting point whatever was chosen before. The loop is bounded by the
  // number of entries, so an absent text ends in false and not in an endless loop. Each Down also
  // selects the entry it passes, so the page reacts to those choices as well.
  combo.setFocus(Qt::OtherFocusReason);
  QTest::keyClick(&combo, Qt::Key_Home);
  for (int step = 0; step < combo.count() && combo.currentText() != text; ++step) QTest::keyClick(&combo, Qt::Key_Down);
  return combo.currentText() == text;
}

// The workbook's classes are taught at the school's first site; the planner picks the branch's
// other site. The page says which classes belong elsewhere as the site is chosen, holds the
// step back, and lets the planner mend the choice, after which the summary opens.
TEST(ImportWizardTeachingAssignment, ASiteTheWorkbooksClassesDoNotBelongToIsRefusedWhereItIsChosen) {
  // Both classes are put into the project before the import, so they already have a site when the
  // workbook names them. The site's name is kept for comparing the message and for choosing it
  // later.
  ProjectAggregate project = test::school_project();
  test::add_class(project, QStringLiteral("9.b"), QStringLiteral("9b"), QStringLiteral("9"));
  test::add_class(project, QStringLiteral("10.a"), QStringLiteral("10a"), QStringLiteral("10"));
  test::add_linked_site(project, QStringLiteral("Keleti telephely"));
  const QString home_site = project.sites.nth(0).second.name;
  WizardFixture fixture(project);
  TeachingAssignmentScopePage* scope = nullptr;
  ImportWizardPages pages{.teaching_assignments = [&](TeachingAssignmentReviewSession& session, QWidget* parent) {
    scope = new TeachingAssignmentScopePage(session, parent);
    return ImportWizardPagePair{host_import_wizard_page(scope), host_import_wizard_page(new ContractReviewPage(parent))};
  }};
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2}), false, std::move(pages));
  show_at(*wizard, 1300);
  ASSERT_NE(scope, nullptr);
  EXPECT_FALSE(wizard->ttf_actions->continue_scope->isEnabled()) << "two sites: nothing is chosen yet";

  ASSERT_TRUE(choose_with_keys(*scope->scope_site, QStringLiteral("Keleti telephely")));
  EXPECT_TRUE(wizard->mapping_error->isVisible()) << "said as the site is chosen";
  const QString refusal = wizard->mapping_error->text();
  EXPECT_TRUE(refusal.contains(QStringLiteral("„Keleti telephely”"))) << refusal.toStdString();
  // arg() replaces both occurrences of %1, so the message is expected to name the home site after
  // each of the two classes.
  EXPECT_TRUE(refusal.contains(QStringLiteral("9.b (%1), 10.a (%1)").arg(home_site))) << refusal.toStdString();
  EXPECT_FALSE(wizard->ttf_actions->continue_scope->isEnabled());
  // The message is hidden by hand first. Otherwise the later visibility check would pass on the
  // old message, without the shortcut having said anything.
  wizard->mapping_error->hide();
  QTest::keyClick(wizard.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 1);
  EXPECT_EQ(wizard->mapping_error->text(), refusal) << "the shortcut says the same";
  EXPECT_TRUE(wizard->mapping_error->isVisible());

  // Choosing the right site has to clear the message and free the button at once, without another
  // action by the planner.
  ASSERT_TRUE(choose_with_keys(*scope->scope_site, home_site));
  EXPECT_FALSE(wizard->mapping_error->isVisible()) << "the mended choice answers the refusal";
  ASSERT_TRUE(wizard->ttf_actions->continue_scope->isEnabled());
  QTest::mouseClick(wizard->ttf_actions->continue_scope, Qt::LeftButton);
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->confirmation->metric_cards[1]->value->text(), QStringLiteral("6"));

  // Back on the scope page, the other site is refused again and the summary's plan is gone.
  wizard->confirmation->back_button->click();
  // Two steps back are needed, since the summary returns to step 2 even though the way forward
  // skipped it.
  wizard->back();
  ASSERT_EQ(wizard->current_step(), 1);
  ASSERT_TRUE(choose_with_keys(*scope->scope_site, QStringLiteral("Keleti telephely")));
  EXPECT_TRUE(wizard->mapping_error->isVisible());
  // The plan was built for the home site. Keeping it after the change would let the summary import
  // cards for a site that is no longer chosen.
  EXPECT_FALSE(wizard->transaction().card_plan().has_value());
}

// Complements the refused commit above: this failure is reported in the wizard's own error line,
// and the wizard must again end up where the import can be pressed once more.
TEST(ImportWizardTeachingAssignment, ACommitFailureThatIsNoImportRefusalIsShownAndTheWizardStaysUsable) {
  WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1}));
  show_at(*wizard, 1300);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  const ProjectAggregate before = fixture.projects->project();
  // The adapter re-plans over the session; a closed session fails outside the import engine's
  // own refusals.
  wizard->transaction().teaching_assignment_session()->close();
  wizard->confirmation->import_button->click();
  EXPECT_FALSE(wizard->transaction().completed());
  // The in-progress state has to be taken back on the failure path too, together with the button's
  // enabled state and its caption; otherwise the wizard would look busy for good.
  EXPECT_FALSE(wizard->commit_in_progress());
  EXPECT_TRUE(wizard->mapping_error->isVisible());
  EXPECT_FALSE(wizard->mapping_error->text().isEmpty());
  EXPECT_TRUE(wizard->confirmation->import_button->isEnabled());
  EXPECT_EQ(wizard->confirmation->import_button->text(), QStringLiteral("Importálás"));
  EXPECT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(fixture.projects->project(), before);
}

}  // namespace
}  // namespace zorvek
