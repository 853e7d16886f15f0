// The import wizard over a master-data review session: its steps, the one commit, a refused
// commit, and closing.
#include "importing/services/master_data_review_session.h"
#include "tests/ui/import/import_wizard_test_support.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/import_wizard_error_line.h"
#include "ui/import/import_wizard_metric_card.h"
#include "ui/import/import_wizard_live_summary.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/wizard_bars.h"
#include "ui_system/components/wizard_steps.h"

#include <QAbstractButton>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

using testing::ContractReviewPage;
using testing::WizardFixture;

// Drives the wizard over a teachers workbook through review (step 1), summary (step 2) and result
// (step 3), and checks what each route leaves in the project. Moving on from the review builds the
// plan, and the primary button of the summary commits it. Each test has its own fixture, whose
// project and `domain_changes` counter show whether and how often something was written. The
// wizard is shown and activated before its visibility, keys or focus are checked.
void show(ImportWizardDialog& wizard) {
  wizard.show();
  wizard.activateWindow();
  // Key presses and focus need an active window. A failed assertion leaves only this helper, so
  // the calling test still runs on after it.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
}

// The teachers' wizard of the fixture, shown, with its review page in `review`.
std::unique_ptr<ImportWizardDialog> shown_teachers_wizard(WizardFixture& fixture, ContractReviewPage*& review) {
  auto wizard = fixture.master_wizard(fixture.teachers_workbook(), false, false,
                                      testing::contract_pages([&](ContractReviewPage*, ContractReviewPage* second) {
                                        // `review` is a reference to the caller's pointer, so the
                                        // test that passed in null can use the page once the
                                        // wizard is built.
                                        review = second;
                                      }));
  show(*wizard);
  return wizard;
}

// Adds a teacher to the open project behind the wizard's back, so its plan is out of date.
void change_project(WizardFixture& fixture) {
  // The teacher is added to a copy, which is then published whole; a plan built earlier still
  // describes the project as it was.
  ProjectAggregate changed = fixture.projects->project();
  test::add_teacher(changed, QStringLiteral("Új Kolléga"));
  fixture.projects->publish_candidate(changed);
}

TEST(ImportWizardMaster, OpensOnTheReviewStepWithTheRailAndKeepsItsMinimumSize) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  show(*wizard);
  EXPECT_EQ(wizard->current_step(), 1);
  EXPECT_EQ(wizard->stack->currentIndex(), 1) << "the file page is never a step";
  EXPECT_EQ(wizard->stack->currentWidget(), wizard->second_page.widget);
  EXPECT_EQ(wizard->windowTitle(), QStringLiteral("KRÉTA-import – ZORVEK Ridevuz"));
  EXPECT_EQ(wizard->header->title->text(), QStringLiteral("KRÉTA törzsadat-import"));
  EXPECT_TRUE(wizard->rail->isVisible());
  EXPECT_FALSE(wizard->top_stepper->isVisible());
  // Rail rows start at the review while step numbers count the file page as 0, so step 1 is row 0.
  EXPECT_EQ(wizard->rail->currentRow(), 0);
  EXPECT_TRUE(wizard->footer->next_button->isVisible());
  EXPECT_FALSE(wizard->footer->back_button->isVisible());
  EXPECT_FALSE(wizard->footer->create_button->isVisible());
  EXPECT_FALSE(wizard->live->isVisible()) << "only the groups sheet shows the live summary";
  EXPECT_EQ(wizard->size(), QSize(1240, 740));

  // A request for 700 by 400 has to end at no less than 980 by 620.
  wizard->resize(700, 400);
  QApplication::processEvents();
  EXPECT_GE(wizard->width(), 980);
  EXPECT_GE(wizard->height(), 620);

  // Both routes by which the rail could ask for a step are tried, the item's callback and the
  // rail's own signal. Step 2 would be the summary, yet the wizard stays on 1.
  wizard->rail->items[2]->activated(2);
  emit wizard->rail->stepRequested(2);
  EXPECT_EQ(wizard->current_step(), 1) << "the rail only shows progress";
}

TEST(ImportWizardMaster, TwoQuickImportPressesCommitOnce) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  show(*wizard);
  wizard->footer->next_button->click();
  ASSERT_EQ(wizard->current_step(), 2);
  EXPECT_EQ(wizard->confirmation->metric_cards[0]->caption->text(), QStringLiteral("Létrehozás"));
  EXPECT_EQ(wizard->confirmation->metric_cards[0]->value->text(), QStringLiteral("3"));
  EXPECT_EQ(wizard->confirmation->metric_cards[3]->property("metricTone").toString(), QStringLiteral("neutral"));
  EXPECT_EQ(wizard->footer->create_button->text(), QStringLiteral("Importálás"));
  EXPECT_EQ(fixture.projects->project().teachers.size(), 0U) << "nothing is written before the commit";

  // The first click commits and turns the same button into the closing one, so the second click
  // finishes the dialog. That is why the result is already Accepted below.
  wizard->footer->create_button->click();
  wizard->footer->create_button->click();
  // Three new teachers arrive as one change of the project, not one change per row.
  EXPECT_EQ(fixture.domain_changes, 1);
  EXPECT_EQ(fixture.projects->project().teachers.size(), 3U);
  ASSERT_TRUE(wizard->transaction().master_summary().has_value());
  EXPECT_EQ(wizard->transaction().master_summary()->created, 3) << "a second commit would have reported nothing created";
  EXPECT_EQ(wizard->result(), QDialog::Accepted) << "after the commit the primary button closes";
  EXPECT_EQ(wizard->transaction().success_message(), QStringLiteral("Sikeres import: 3 létrehozva, 0 frissítve, 0 kapcsolva."));
  EXPECT_TRUE(wizard->transaction().master_session()->closed());
}

TEST(ImportWizardMaster, SuccessShowsTheResultAndNothingCommitsAgain) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  show(*wizard);
  wizard->next();
  wizard->primary();
  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_EQ(wizard->result_step->master_page->banner->property("state").toString(), QStringLiteral("success"));
  EXPECT_EQ(wizard->result_step->master_page->banner->text(),
            QStringLiteral("Sikeres import. Létrehozva: 3, frissítve: 0, kapcsolva: 0, kihagyva: 0, elutasítva: 0."));
  // Said as a planner would say it, not in the words of a database.
  EXPECT_EQ(wizard->result_step->master_page->subtitle->text(),
            QStringLiteral("Minden változás egyszerre került a projektbe; hiba esetén egyik sem került volna be."));
  EXPECT_TRUE(wizard->result_step->master_page->open_data->isVisible());
  EXPECT_FALSE(wizard->result_step->master_page->retry_button->isVisible());
  EXPECT_EQ(wizard->footer->create_button->text(), QStringLiteral("Bezárás"));
  EXPECT_FALSE(wizard->footer->back_button->isVisible());
  // One "Bezárás" on the screen: the footer's.
  int closing_buttons = 0;
  // The search covers the whole dialog, so buttons on pages that are not showing are found too;
  // only the visible ones count.
  for (const QAbstractButton* button : wizard->findChildren<QAbstractButton*>()) {
    if (button->isVisible() && button->text() == QStringLiteral("Bezárás")) ++closing_buttons;
  }
  EXPECT_EQ(closing_buttons, 1);

  // Alt+Left steps back from a refused import, so the same key is pressed here to show that a
  // completed one ignores it.
  QTest::keyClick(wizard.get(), Qt::Key_Left, Qt::AltModifier);
  QTest::keyClick(wizard.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 3) << "a finished import is left only by closing";
  EXPECT_EQ(fixture.domain_changes, 1);

  QString section;
  // Opening the data does two things in one click: it names the section to go to, here "teachers",
  // and ends the dialog as accepted.
  QObject::connect(wizard.get(), &ImportWizardDialog::openDataRequested, [&](const QString& key) { section = key; });
  wizard->result_step->master_page->open_data->click();
  EXPECT_EQ(section, QStringLiteral("teachers"));
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST(ImportWizardMaster, RefusedCommitShowsTheDangerBannerWithItsOwnRetryAndNoOpenData) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  show(*wizard);
  wizard->next();
  // The order matters: `next` has built the plan against the old project, and only then does the
  // project change. Changed before `next`, the project would already be part of the plan and the
  // commit would have nothing to refuse.
  change_project(fixture);
  const ProjectAggregate before = fixture.projects->project();
  // Both the project and the counter are recorded after the outside change, so a difference later
  // on could come only from the wizard.
  const int changes = fixture.domain_changes;
  wizard->footer->create_button->click();

  ASSERT_EQ(wizard->current_step(), 3);
  EXPECT_FALSE(wizard->transaction().completed());
  EXPECT_FALSE(wizard->commit_in_progress());
  EXPECT_FALSE(wizard->transaction().has_summary());
  EXPECT_EQ(wizard->transaction().success_message(), QString());
  EXPECT_EQ(wizard->result_step->master_page->banner->property("state").toString(), QStringLiteral("danger"));
  EXPECT_EQ(wizard->result_step->master_page->banner->text(),
            QStringLiteral("Az import nem történt meg. A projekt az előnézet elkészülte óta megváltozott. A projekt "
                           "változatlan maradt; ellenőrizd újra az előnézetet."));
  EXPECT_FALSE(wizard->result_step->master_page->open_data->isVisible());
  EXPECT_TRUE(wizard->result_step->master_page->retry_button->isVisible());
  EXPECT_FALSE(wizard->result_step->master_page->subtitle->text().contains(QStringLiteral("sikeresen")));
  EXPECT_FALSE(wizard->footer->create_button->isVisible()) << "no button labelled Bezárás may commit";
  EXPECT_TRUE(wizard->footer->back_button->isVisible());
  EXPECT_EQ(fixture.projects->project(), before);
  EXPECT_EQ(fixture.domain_changes, changes);

  // Pressing retry does not get the import through: the banner stays at danger and the project
  // keeps the state recorded above.
  wizard->result_step->master_page->retry_button->click();
  EXPECT_EQ(wizard->result_step->master_page->banner->property("state").toString(), QStringLiteral("danger"));
  EXPECT_EQ(fixture.projects->project(), before);

  // Unlike a finished import, a refused one can be left backwards, from 3 to 2 and then to 1,
  // where the rows can be looked at again.
  QTest::keyClick(wizard.get(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 2);
  QTest::keyClick(wizard.get(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(wizard->current_step(), 1);
}

TEST(ImportWizardMaster, ClosingAfterASuccessfulCommitEndsAcceptedSoTheImportIsReported) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook(), true);
  show(*wizard);
  wizard->next();
  wizard->primary();
  ASSERT_TRUE(wizard->transaction().completed());
  // Prompts are switched on for this wizard, so the answerer is here to count questions; after a
  // commit the count has to stay at 0.
  testing::ModalAnswerer answerer([](QMessageBox& box) { box.reject(); });
  wizard->close();
  EXPECT_EQ(answerer.answered, 0) << "nothing is left to discard";
  EXPECT_FALSE(wizard->isVisible());
  // Closing a dialog's window normally ends it as rejected. Here it has to be Accepted, or the
  // caller would take a written import for an abandoned one.
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
  EXPECT_EQ(wizard->transaction().success_message(), QStringLiteral("Sikeres import: 3 létrehozva, 0 frissítve, 0 kapcsolva."));
}

TEST(ImportWizardMaster, CancelAsksAboutTheDecisionsOnlyWithPromptsOn) {
  WizardFixture fixture;
  const QString path = fixture.teachers_workbook();
  {
    auto wizard = fixture.master_wizard(path, true);
    show(*wizard);
    wizard->next();
    QString question;
    {
      // The inner block ends this answerer before the next one is made, so the two never wait for
      // the same question.
      testing::ModalAnswerer keep([&](QMessageBox& box) {
        question = box.windowTitle() + QLatin1Char('|') + box.text();
        // Cancel is the default, so a hasty Enter keeps the decisions.
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Cancel));
        box.button(QMessageBox::Cancel)->click();
      });
      wizard->footer->cancel_button->click();
    }
    EXPECT_EQ(question, QStringLiteral("Import megszakítása|Eldobja a csak memóriában lévő importdöntéseket?"));
    // Declining to discard leaves everything as it was: the step, the open session and the plan
    // built for it.
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->current_step(), 2);
    EXPECT_FALSE(wizard->transaction().master_session()->closed());
    EXPECT_TRUE(wizard->transaction().master_plan().has_value());

    testing::ModalAnswerer discard([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    // Escape asks the same question as the cancel button. Answering Yes closes the session as well
    // as the window.
    QTest::keyClick(wizard.get(), Qt::Key_Escape);
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(wizard->result(), QDialog::Rejected);
    EXPECT_TRUE(wizard->transaction().master_session()->closed());
  }
  auto quiet = fixture.master_wizard(path, false);
  show(*quiet);
  // With prompts off the window closes at once, and the answerer only proves that no question came
  // up.
  testing::ModalAnswerer none([](QMessageBox& box) { box.reject(); });
  quiet->close();
  EXPECT_EQ(none.answered, 0);
  EXPECT_FALSE(quiet->isVisible());
  EXPECT_EQ(quiet->result(), QDialog::Rejected);
  EXPECT_EQ(fixture.projects->project().teachers.size(), 0U);
}

TEST(ImportWizardMaster, RefusalsOfPagesAndPlanFailuresShowInTheWizardWhichStaysUsable) {
  WizardFixture fixture;
  ContractReviewPage* review = nullptr;
  auto wizard = shown_teachers_wizard(fixture, review);
  ASSERT_NE(review, nullptr);
  // The page's signals are emitted by hand, so the wizard's reaction is tested without a real
  // refusal inside the page.
  emit review->requestFailed(QStringLiteral("Válassz forrássort és műveletet."));
  EXPECT_TRUE(wizard->mapping_error->isVisible());
  EXPECT_EQ(wizard->mapping_error->text(), QStringLiteral("Válassz forrássort és műveletet."));
  // Any change of the review clears the message, since it may no longer apply.
  emit review->reviewChanged();
  EXPECT_FALSE(wizard->mapping_error->isVisible());
  // The message is raised again so that moving on has something to clear; otherwise the check on
  // step 2 would pass without proving it.
  emit review->requestFailed(QStringLiteral("Válassz forrássort és műveletet."));

  wizard->next();
  ASSERT_EQ(wizard->current_step(), 2);
  EXPECT_FALSE(wizard->mapping_error->isVisible());
  // A decision recorded meanwhile drops the plan: the commit has nothing reviewed to apply.
  emit review->reviewChanged();
  EXPECT_FALSE(wizard->transaction().master_plan().has_value());
  wizard->footer->create_button->click();
  EXPECT_EQ(wizard->mapping_error->text(), QStringLiteral("Az importterv még nem készült el."));
  EXPECT_EQ(fixture.domain_changes, 0);

  // A failure that is not an import refusal: the session is gone under the plan builder.
  wizard->back();
  // The session is closed while the wizard still holds it, so building the plan fails. The wording
  // of that failure is not fixed here, only that some text appears, the step stays at 1 and no
  // commit is left marked as running.
  wizard->transaction().master_session()->close();
  wizard->footer->next_button->click();
  EXPECT_EQ(wizard->current_step(), 1);
  EXPECT_TRUE(wizard->mapping_error->isVisible());
  EXPECT_FALSE(wizard->mapping_error->text().isEmpty());
  EXPECT_FALSE(wizard->commit_in_progress());
}

TEST(ImportWizardMaster, CtrlFReturnsFromTheSummaryToTheReviewSearch) {
  WizardFixture fixture;
  ContractReviewPage* review = nullptr;
  auto wizard = shown_teachers_wizard(fixture, review);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 2);
  QTest::keyClick(wizard.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(wizard->current_step(), 1);
  // Qt reports a focus widget only while one of the application's windows is active, which the
  // helper has waited for.
  EXPECT_EQ(QApplication::focusWidget(), review->mapping_search);
}

TEST(ImportWizardMaster, AnUnbuildablePlanKeepsTheReviewStep) {
  WizardFixture fixture;
  // The same teacher twice leaves a row that needs a decision before any plan.
  std::vector<QStringList> rows = testing::teacher_rows();
  rows.push_back({QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")});
  auto wizard = fixture.master_wizard(fixture.teachers_workbook(rows));
  show(*wizard);
  // Checked first, so that the refusal below is known to come from an undecided row and not from
  // some other failure.
  ASSERT_GT(wizard->transaction().master_session()->review_required_count(), 0);
  wizard->footer->next_button->click();
  EXPECT_EQ(wizard->current_step(), 1);
  EXPECT_EQ(wizard->mapping_error->text(),
            QStringLiteral("A folytatáshoz javítsd a jelzett bizonytalan, hiányos vagy blokkolt sorokat."));
}

// One sheet of a workbook whose next sheet follows in the same run: its result says what
// comes next, and offers no new import of another file that would cut the run short.
TEST(ImportWizardMaster, TheResultOfASheetSaysWhichSheetComesNext) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  const QString next = QStringLiteral("Következik ugyanebből a munkafüzetből: Csoportok (2/2). Az eredmény bezárása "
                                      "után nyílik meg.");
  // The hint is given to the wizard before the run starts and is expected word for word on the
  // result page.
  wizard->set_next_step(next);
  show(*wizard);
  wizard->next();
  wizard->primary();
  ASSERT_EQ(wizard->current_step(), 3);
  const ImportWizardResultPage& page = *wizard->result_step->master_page;
  EXPECT_TRUE(page.next_step->isVisible());
  EXPECT_EQ(page.next_step->text(), next);
  EXPECT_FALSE(page.new_import->isVisible());
  EXPECT_TRUE(page.open_data->isVisible());
}

TEST(ImportWizardMaster, GuidedFlowClosesTowardsTheNextDataKind) {
  WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook(), false, true);
  show(*wizard);
  // The result page is not on screen yet, so `isVisible` would be false for whatever it holds.
  // `isVisibleTo` tells whether the button would show along with its page, and so whether it was
  // hidden on purpose.
  EXPECT_FALSE(wizard->result_step->master_page->open_data->isVisibleTo(wizard->result_step->master_page));
  EXPECT_FALSE(wizard->result_step->master_page->new_import->isVisibleTo(wizard->result_step->master_page));
  wizard->next();
  wizard->primary();
  ASSERT_EQ(wizard->current_step(), 3);
  // In the guided flow the closing button names the next data kind, but it still only ends the
  // dialog as accepted.
  EXPECT_EQ(wizard->footer->create_button->text(), QStringLiteral("Tovább a következő adattípushoz"));
  EXPECT_FALSE(wizard->result_step->master_page->open_data->isVisible());
  wizard->footer->create_button->click();
  EXPECT_EQ(wizard->result(), QDialog::Accepted);
}

TEST(ImportWizardMaster, ReimportThatOnlyLinksReportsTheLinks) {
  WizardFixture fixture;
  const QString path = fixture.teachers_workbook();
  {
    // The first import runs without being shown, and its wizard is gone before the second is built
    // on the project that now holds the three teachers.
    auto first = fixture.master_wizard(path);
    first->next();
    first->primary();
    ASSERT_TRUE(first->transaction().completed());
  }
  auto again = fixture.master_wizard(path);
  show(*again);
  again->next();
  ASSERT_EQ(again->current_step(), 2);
  const int changes = fixture.domain_changes;
  again->primary();
  ASSERT_TRUE(again->transaction().completed());
  // All three rows meet a teacher from the first run: 0 created, 3 linked, and the project still
  // has 3 teachers instead of 6.
  EXPECT_EQ(again->transaction().success_message(), QStringLiteral("Sikeres import: 0 létrehozva, 0 frissítve, 3 kapcsolva."));
  EXPECT_EQ(fixture.projects->project().teachers.size(), 3U);
  // Linking alone may or may not count as a change of the project; the test allows either, but not
  // one change per row.
  EXPECT_LE(fixture.domain_changes - changes, 1);
}

}  // namespace
}  // namespace zorvek
