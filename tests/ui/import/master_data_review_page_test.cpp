/*
 * Drives the review page in code and checks three sides of it: what the widgets show, what the
 * session has recorded and which signals the page sends. Most tests prepare project_, write a
 * sheet, open a session on it and build the page on both, in that order, so that session and page
 * know the same project. Decisions are set through the combos, saved with record_mapping or the
 * confirm button, and read back with decision_for under a key of sheet and row, such as Tanárok!2.
 * Sheets of groups take another path, through the hosted group review.
 */
#include "ui/import/master_data_review_page.h"

#include "editing_session/mapping_rows_model.h"
#include "importing/services/master_data_review_session.h"
#include "tests/importing/project_fixture.h"
#include "tests/ui/import/group_class_review_fixture.h"
#include "tests/ui/import/master_data_review_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/group_class_review.h"
#include "ui/import/master_data_decision_editor.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// Returns the texts in display order, so comparing the whole list also catches an extra, missing
// or moved choice.
QStringList combo_texts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  return texts;
}

// GoogleTest builds a new fixture for every test, so records added to project_ and the workbook in
// files_ do not carry over to the next one.
class MasterDataReviewPageTest : public ::testing::Test {
 protected:
  // Puts the header in front, so the first given teacher is in sheet row 2 and gets the key
  // Tanárok!2, the second Tanárok!3.
  std::unique_ptr<ImportReviewSession> teachers(const std::vector<QStringList>& names_and_ids) {
    std::vector<QStringList> rows{{s("Tanár neve"), s("Oktatási azonosító")}};
    rows.insert(rows.end(), names_and_ids.begin(), names_and_ids.end());
    return files_.review(s("Tanárok"), rows, project_, TEACHERS_V1);
  }
  // The sheet has no column for branch or site, so these have to come from the common defaults or
  // from the decision on the row.
  std::unique_ptr<ImportReviewSession> classes() {
    return files_.review(s("Osztályok"),
                         {{s("Osztály neve"), s("Évfolyam")}, {s("9.a"), s("9. évfolyam")}, {s("9.b"), s("9. évfolyam")}},
                         project_, CLASSES_V1);
  }
  // The key is kept under UserRole of the current cell. Without a current row the index is invalid
  // and the result is an empty string.
  static QString current_source_row(const MasterDataReviewPage& page) {
    return page.mapping_table->currentIndex().data(Qt::UserRole).toString();
  }
  // Asks the form layout and not the widget, because the pages here are never shown and isVisible
  // would be false for every field. The tests use isHidden elsewhere for the same reason: it tells
  // whether the widget itself was hidden.
  static bool row_visible(const MasterDataReviewPage& page, QWidget* field) { return page.mapping_editor->mapping_form->isRowVisible(field); }

  test::ReviewWorkbooks files_;
  ProjectAggregate project_ = test::school_project();
};

TEST_F(MasterDataReviewPageTest, ListsEveryRowAtFirstAndSelectsTheFirst) {
  auto session = teachers({{s("Kovács Anna"), s("7000000001")}, {s("Szabó Ödön"), s("7000000002")}});
  MasterDataReviewPage page(*session, project_);
  EXPECT_FALSE(page.exceptions_only->isChecked());
  EXPECT_EQ(page.mapping_model->rowCount(), 2);
  EXPECT_EQ(current_source_row(page), s("Tanárok!2"));
  EXPECT_TRUE(page.mapping_empty->isHidden());
  // A row that needs no review shows the ready banner instead of the editor.
  EXPECT_FALSE(page.mapping_ready_banner->isHidden());
  EXPECT_TRUE(page.mapping_editor->isHidden());
  EXPECT_EQ(page.review_numbers.value(s("Feldolgozva"))->text(), s("2"));
  EXPECT_EQ(page.review_numbers.value(s("Importálásra kész"))->text(), s("2"));
  EXPECT_TRUE(page.can_continue());
  // Neither row needs review, so the filter leaves nothing and the empty state takes the place of
  // the list.
  page.exceptions_only->setChecked(true);
  EXPECT_EQ(page.mapping_model->rowCount(), 0);
  EXPECT_FALSE(page.mapping_empty->isHidden());
}

TEST_F(MasterDataReviewPageTest, ARowWithoutCandidatesOffersOnlyCreateAndSkip) {
  // Both rows carry the same identifier under different names, which sends them to review. The
  // project has no teacher added here, so there is nothing to link to or update.
  auto session = teachers({{s("Tóth Ede"), s("7000000003")}, {s("Tóth Ede II"), s("7000000003")}});
  ASSERT_TRUE(session->row_plan_for(s("Tanárok!2"))->requires_review);
  MasterDataReviewPage page(*session, project_);
  EXPECT_EQ(combo_texts(page.mapping_editor->action_combo),
            (QStringList{s("Válassz döntést"), s("Új adatként létrehozás"), s("Ezt a sort kihagyom")}));
  EXPECT_FALSE(page.mapping_editor->isHidden());
  EXPECT_FALSE(page.can_continue());
}

TEST_F(MasterDataReviewPageTest, ARowWithOneCandidateListsItAndOffersTheLinkToIt) {
  const QString kiss = test::add_teacher(project_, s("Kiss Béla"));
  // A second teacher with another name shows that only the matching one is listed as a target.
  test::add_teacher(project_, s("Nagy Éva"));
  auto session = teachers({{s("Kiss Béla"), s("7000000002")}});
  MasterDataReviewPage page(*session, project_);
  EXPECT_EQ(combo_texts(page.mapping_editor->action_combo),
            (QStringList{s("Válassz döntést"), s("Új adatként létrehozás"), s("A meglévő adat használata"),
                         s("A meglévő adat frissítése"), s("Ezt a sort kihagyom")}));
  EXPECT_EQ(combo_texts(page.mapping_editor->target_combo), (QStringList{s("Válaszd ki a felismert adatot"), s("Kiss Béla")}));
  // Entry 0 is the prompt, so the first real target is entry 1; its data holds the record id that
  // a decision refers to.
  EXPECT_EQ(page.mapping_editor->target_combo->itemData(1).toString(), kiss);
  // The one project teacher of that name is most likely the same person.
  EXPECT_EQ(page.mapping_editor->action_combo->currentText(), s("A meglévő adat használata"));
  EXPECT_EQ(page.mapping_editor->target_combo->currentIndex(), 1);
  // Choosing to update shows the existing-record row and the name box.
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("A meglévő adat frissítése")));
  EXPECT_TRUE(row_visible(page, page.mapping_editor->target_combo));
  EXPECT_TRUE(row_visible(page, page.mapping_editor->update_name));
  EXPECT_TRUE(page.mapping_editor->update_name->isEnabled());
}

TEST_F(MasterDataReviewPageTest, ATeachersSheetNeverShowsTheCodeRow) {
  test::add_teacher(project_, s("Kiss Béla"));
  // The first row has a candidate and the second has none, so the loop below goes through both
  // forms of the action list.
  auto session = teachers({{s("Kiss Béla"), s("7000000002")}, {s("Tóth Ede"), s("7000000003")}});
  MasterDataReviewPage page(*session, project_);
  for (int row = 0; row < page.mapping_model->rowCount(); ++row) {
    page.mapping_table->setCurrentIndex(page.mapping_model->index(row, 0));
    // The count is read from the combo for the selected row, so exactly the actions offered for
    // that row are tried, the prompt included.
    for (int action = 0; action < page.mapping_editor->action_combo->count(); ++action) {
      page.mapping_editor->action_combo->setCurrentIndex(action);
      EXPECT_FALSE(row_visible(page, page.mapping_editor->code_field)) << row << " " << action;
      EXPECT_FALSE(page.mapping_editor->code_field->isEnabled());
    }
  }
  const QStringList labels = [&] {
    QStringList texts;
    for (int row = 0; row < page.mapping_editor->mapping_form->rowCount(); ++row) {
      auto* label = page.mapping_editor->mapping_form->itemAt(row, QFormLayout::LabelRole);
      // The label item can be null, since a form row may span both columns, and hidden rows are
      // left out because their labels still exist in the layout.
      if (label && label->widget() && page.mapping_editor->mapping_form->isRowVisible(row)) texts << qobject_cast<QLabel*>(label->widget())->text();
    }
    return texts;
  }();
  EXPECT_FALSE(labels.contains(s("Rövid kód")));
  // A create of a teacher needs no code.
  page.mapping_table->setCurrentIndex(page.mapping_model->index(0, 0));
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Új adatként létrehozás")));
  page.record_mapping();
  EXPECT_TRUE(page.mapping_error->isHidden());
  EXPECT_EQ(session->decision_for(s("Tanárok!2"))->action, ImportAction::Create);
}

TEST_F(MasterDataReviewPageTest, SavingACreateTwiceKeepsOneNewId) {
  test::add_teacher(project_, s("Kiss Béla"));
  auto session = teachers({{s("Kiss Béla"), s("7000000002")}});
  MasterDataReviewPage page(*session, project_);
  QSignalSpy changed(&page, &MasterDataReviewPage::reviewChanged);
  // Selects the row and sets the action anew each time, so the second save goes through the same
  // steps as the first and does not depend on what the editor shows after it.
  const auto save_create = [&] {
    page.mapping_table->setCurrentIndex(page.mapping_model->index(0, 0));
    page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Új adatként létrehozás")));
    page.mapping_editor->confirm_mapping->click();
    return session->decision_for(s("Tanárok!2"))->target_id;
  };
  const auto first = save_create();
  const auto second = save_create();
  ASSERT_TRUE(first.has_value());
  // The second save keeps the id given by the first; a fresh one each time would change the
  // identity of the record to be created.
  EXPECT_EQ(first, second);
  // Each save is announced, even when the action is the same as before.
  EXPECT_EQ(changed.size(), 2);
  EXPECT_EQ(session->decision_for(s("Tanárok!2"))->origin, MappingDecisionOrigin::User);
  EXPECT_TRUE(page.can_continue());
  EXPECT_EQ(page.review_numbers.value(s("Ellenőrzést igényel"))->text(), s("0"));
}

TEST_F(MasterDataReviewPageTest, SavingMovesToTheNextRowAndTheLastRowStays) {
  // Rows 2 and 3 share an identifier and need review, while row 4 is ready.
  auto session = teachers({{s("Tóth Ede"), s("7000000003")}, {s("Tóth Ede II"), s("7000000003")},
                           {s("Kovács Anna"), s("7000000001")}});
  MasterDataReviewPage page(*session, project_);
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Ezt a sort kihagyom")));
  page.record_mapping();
  EXPECT_EQ(current_source_row(page), s("Tanárok!3"));
  // Jumps to the last row in the list, index 2, which is sheet row 4. Saving there has no next row
  // to move to, so the selection stays. The skip is recorded although this row did not need
  // review.
  page.mapping_table->setCurrentIndex(page.mapping_model->index(2, 0));
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Ezt a sort kihagyom")));
  page.record_mapping();
  EXPECT_EQ(current_source_row(page), s("Tanárok!4"));
  EXPECT_EQ(session->decision_for(s("Tanárok!4"))->action, ImportAction::Skip);
}

TEST_F(MasterDataReviewPageTest, WithTheExceptionsFilterOnTheRowThatTookTheSavedRowsPlaceIsSelected) {
  auto session = teachers({{s("Tóth Ede"), s("7000000003")}, {s("Tóth Ede II"), s("7000000003")},
                           {s("Kovács Anna"), s("7000000001")}});
  MasterDataReviewPage page(*session, project_);
  page.exceptions_only->setChecked(true);
  // The ready row is filtered out, so the list holds sheet rows 2 and 3 at indexes 0 and 1.
  ASSERT_EQ(page.mapping_model->rowCount(), 2);
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Ezt a sort kihagyom")));
  page.record_mapping();
  EXPECT_EQ(page.mapping_model->rowCount(), 1);
  // The saved row leaves the list and row 3 moves up to index 0. Moving one index further, as in
  // the unfiltered list, would pass over it.
  EXPECT_EQ(current_source_row(page), s("Tanárok!3"));
}

TEST_F(MasterDataReviewPageTest, RefusedDecisionsAreShownAndThePageStaysUsable) {
  // Two project teachers of the name: none of them is offered, so a link needs its target.
  test::add_teacher(project_, s("Kiss Béla"));
  test::add_teacher(project_, s("Kiss Béla"));
  auto session = teachers({{s("Kiss Béla"), s("7000000002")}});
  MasterDataReviewPage page(*session, project_);
  QSignalSpy failed(&page, &MasterDataReviewPage::requestFailed);
  const struct {
    const char* action;
    const char* message;
  } cases[] = {
      {"Válassz döntést", "Válassz forrássort és műveletet."},
      {"A meglévő adat használata", "Válaszd ki a meglévő célrekordot."},
      {"A meglévő adat frissítése", "Válaszd ki a meglévő célrekordot."},
  };
  // Kept to prove that none of the refused saves below alters the recorded decision.
  const auto before = session->decision_for(s("Tanárok!2"));
  for (const auto& c : cases) {
    page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s(c.action)));
    page.mapping_editor->confirm_mapping->click();
    EXPECT_FALSE(page.mapping_error->isHidden()) << c.action;
    EXPECT_EQ(page.mapping_error->text(), s(c.message));
    ASSERT_FALSE(failed.isEmpty());
    // Takes the signal out of the spy, so the check above it in the next round needs a new one and
    // cannot pass on an old refusal.
    EXPECT_EQ(failed.takeLast()[0].toString(), s(c.message));
  }
  EXPECT_EQ(session->decision_for(s("Tanárok!2")), before);
  // Still usable: a complete decision is recorded and hides the error.
  page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("A meglévő adat használata")));
  // Entry 0 is the prompt, so 1 is the first real target. It has to be set by hand, as the two
  // teachers of the same name leave no obvious choice.
  page.mapping_editor->target_combo->setCurrentIndex(1);
  page.mapping_editor->confirm_mapping->click();
  EXPECT_TRUE(page.mapping_error->isHidden());
  EXPECT_EQ(session->decision_for(s("Tanárok!2"))->action, ImportAction::Link);
}

TEST_F(MasterDataReviewPageTest, AnInlineEditRefusalReachesTheErrorLine) {
  auto session = files_.review(s("Tantárgyak"), {{s("Tantárgy neve"), s("Tantárgy kategóriája")}, {s("Matematika"), s("Közismereti")}},
                               project_, SUBJECTS_V1);
  MasterDataReviewPage page(*session, project_);
  QSignalSpy failed(&page, &MasterDataReviewPage::requestFailed);
  // Column 0 is the name and column 1 the code. A refused edit returns false from setData, and the
  // page adds which value could not be saved in front of the reason.
  EXPECT_FALSE(page.mapping_model->setData(page.mapping_model->index(0, 0), QString()));
  EXPECT_EQ(page.mapping_error->text(), s("A megnevezés nem menthető: Az új adathoz megnevezés kell."));
  EXPECT_FALSE(page.mapping_error->isHidden());
  EXPECT_EQ(failed.size(), 1);
  // Created after the refusal, so it counts only the accepted edit of the code, which also clears
  // the error.
  QSignalSpy changed(&page, &MasterDataReviewPage::reviewChanged);
  EXPECT_TRUE(page.mapping_model->setData(page.mapping_model->index(0, 1), s("MAT1")));
  EXPECT_EQ(changed.size(), 1);
  EXPECT_TRUE(page.mapping_error->isHidden());
}

TEST_F(MasterDataReviewPageTest, ARefreshAfterTheSessionClosedEmptiesThePageAndRefusesDecisions) {
  auto session = teachers({{s("Tóth Ede"), s("7000000003")}, {s("Tóth Ede II"), s("7000000003")}});
  MasterDataReviewPage page(*session, project_);
  // The page is not told of the closing; refresh makes it read the session again and drop its
  // rows.
  session->close();
  page.refresh();
  EXPECT_EQ(page.mapping_model->rowCount(), 0);
  EXPECT_FALSE(page.mapping_empty->isHidden());
  EXPECT_TRUE(page.mapping_editor->isHidden());
  EXPECT_EQ(page.review_numbers.value(s("Feldolgozva"))->text(), s("0"));
  EXPECT_FALSE(page.can_continue());
  // With the list empty there is no current row, so the page refuses with the same message that it
  // gives when no action is chosen.
  page.mapping_editor->confirm_mapping->click();
  EXPECT_EQ(page.mapping_error->text(), s("Válassz forrássort és műveletet."));
  // A request that reaches the closed session is refused by it and shown, not thrown.
  page.mapping_editor->regenerate_codes->click();
  EXPECT_FALSE(page.mapping_error->isHidden());
  // Only the difference from the page's own message is checked, which shows that the refusal came
  // from another place without fixing its wording.
  EXPECT_NE(page.mapping_error->text(), s("Válassz forrássort és műveletet."));
}

TEST_F(MasterDataReviewPageTest, RegeneratingCodesReplacesTypedCodesAndTellsTheFrame) {
  // Occupies the code 9A in the project before the session is opened, so that new codes have
  // something to avoid.
  test::add_class(project_, s("Régi 9.a"), s("9A"));
  auto session = classes();
  MasterDataReviewPage page(*session, project_);
  // Types the occupied code into the second class, index 1 in the list and row 3 in the sheet, so
  // that regenerating has a clash to replace.
  ASSERT_TRUE(page.mapping_model->setData(page.mapping_model->index(1, 1), s("9A")));
  QSignalSpy changed(&page, &MasterDataReviewPage::reviewChanged);
  page.mapping_editor->regenerate_codes->click();
  // One signal for the whole run, although the codes of two rows are set.
  EXPECT_EQ(changed.size(), 1);
  const QString first = session->decision_for(s("Osztályok!2"))->code;
  const QString second = session->decision_for(s("Osztályok!3"))->code;
  // The codes differ from the project's and from each other, typed ones included.
  EXPECT_NE(first.toCaseFolded(), s("9a"));
  EXPECT_NE(second.toCaseFolded(), s("9a"));
  EXPECT_NE(first, second);
  // The table has to show the new code too, not only the session.
  EXPECT_EQ(page.mapping_model->index(1, 1).data().toString(), second);
}

TEST_F(MasterDataReviewPageTest, ARefusedCommonDefaultIsShownAndChangesNothing) {
  // The page offers a site that the session's copy of the project does not know.
  auto session = files_.review(s("Termek"), {{s("Helyiség neve"), s("Helyiség kódja")}, {s("Tornaterem"), s("T1")}},
                               project_, ROOMS_V1);
  // The new site goes into a copy, which only the page receives. The session was opened on
  // project_, so it does not know the id that the page offers.
  ProjectAggregate later = project_;
  const QString unknown = test::add_linked_site(later, s("Új telephely"));
  MasterDataReviewPage page(*session, later);
  // Kept to prove that the refused choice leaves the session's defaults as they were.
  const auto defaults = session->defaults();
  const int index = page.mapping_editor->site_combo->findData(unknown);
  // findData returns -1 for a missing id, so this stops the test before it would select nothing.
  ASSERT_GT(index, 0);
  page.mapping_editor->site_combo->setCurrentIndex(index);
  // Setting the index in code does not send activated, which QComboBox keeps for choices made by
  // the user, so the test sends it itself.
  emit page.mapping_editor->site_combo->activated(index);
  EXPECT_FALSE(page.mapping_error->isHidden());
  EXPECT_EQ(page.mapping_error->text(),
            s("A kiválasztott feladatellátási hely már nincs a projektben. Válassz másikat."));
  EXPECT_EQ(session->defaults(), defaults);
  // The known site is applied and clears the error.
  const int known = page.mapping_editor->site_combo->findData(test::first_site(project_));
  page.mapping_editor->site_combo->setCurrentIndex(known);
  emit page.mapping_editor->site_combo->activated(known);
  EXPECT_TRUE(page.mapping_error->isHidden());
  EXPECT_EQ(session->defaults().site_id, test::first_site(project_));
}

TEST_F(MasterDataReviewPageTest, TheBranchRowNeedsMoreThanOneBranchAndABranchWithOneSiteTakesIt) {
  // A second site makes the choice of site open for a class, while the project still has one
  // branch.
  const QString second_site = test::add_linked_site(project_, s("Telephely"));
  {
    // The inner block ends this session and page before project_ gets its second branch; the later
    // part opens new ones on the changed project.
    auto session = classes();
    ASSERT_TRUE(session->row_plan_for(s("Osztályok!2"))->reason_codes.contains(s("class_defaults_required")));
    MasterDataReviewPage page(*session, project_);
    EXPECT_FALSE(row_visible(page, page.mapping_editor->branch_combo));
    EXPECT_TRUE(row_visible(page, page.mapping_editor->site_combo));
    // The only branch is taken for the row, so its sites are offered and a new class completes.
    const int site = page.mapping_editor->site_combo->findData(second_site);
    ASSERT_GT(site, 0);
    // No activated is sent here, so the site is chosen for this row and taken over when the
    // decision is saved.
    page.mapping_editor->site_combo->setCurrentIndex(site);
    page.mapping_editor->action_combo->setCurrentIndex(page.mapping_editor->action_combo->findText(s("Új adatként létrehozás")));
    page.record_mapping();
    EXPECT_TRUE(page.mapping_error->isHidden()) << page.mapping_error->text().toStdString();
    const auto decision = session->decision_for(s("Osztályok!2"));
    // The test never picks a branch: the page fills in the only one, and the schedule profile of
    // the decision matches that branch.
    EXPECT_EQ(decision->education_branch_id, test::first_branch(project_));
    EXPECT_EQ(decision->site_id, second_site);
    EXPECT_EQ(decision->schedule_profile_id, project_.education_branches.nth(0).second.schedule_profile_id);
  }
  const QString branch = test::add_branch(project_, s("Gimnázium"), test::first_site(project_));
  auto session = classes();
  MasterDataReviewPage page(*session, project_);
  EXPECT_TRUE(row_visible(page, page.mapping_editor->branch_combo));
  const int index = page.mapping_editor->branch_combo->findData(branch);
  page.mapping_editor->branch_combo->setCurrentIndex(index);
  emit page.mapping_editor->branch_combo->activated(index);
  EXPECT_TRUE(page.mapping_error->isHidden()) << page.mapping_error->text().toStdString();
  EXPECT_EQ(session->defaults().education_branch_id, branch);
  // Only the branch was chosen. It has a single site, so that site becomes the default along with
  // it and is shown in the combo.
  EXPECT_EQ(session->defaults().site_id, test::first_site(project_));
  EXPECT_EQ(page.mapping_editor->site_combo->currentData().toString(), test::first_site(project_));
  // The new branch is taught at the first site only, so the other site is no longer offered.
  EXPECT_EQ(page.mapping_editor->site_combo->findData(second_site), -1);
}

TEST_F(MasterDataReviewPageTest, AnEmptySearchShowsTheEmptyStateAndClearingItSelectsTheFirstRow) {
  auto session = teachers({{s("Kovács Anna"), s("7000000001")}, {s("Szabó Ödön"), s("7000000002")}});
  MasterDataReviewPage page(*session, project_);
  // Starts from the second row, so the final check shows that clearing the search selects the
  // first row and does not return to the earlier one.
  page.mapping_table->setCurrentIndex(page.mapping_model->index(1, 0));
  page.mapping_search->setText(s("nincs ilyen"));
  EXPECT_EQ(page.mapping_model->rowCount(), 0);
  EXPECT_FALSE(page.mapping_empty->isHidden());
  page.mapping_search->clear();
  EXPECT_TRUE(page.mapping_empty->isHidden());
  EXPECT_EQ(current_source_row(page), s("Tanárok!2"));
}

TEST(MasterDataReviewPageGroups, HostsTheGroupClassReviewAndShowsItsRefusals) {
  testing::GroupReviewSchool school({s("9.a angol 1"), s("Szakkör"), s("Kórus")});
  MasterDataReviewPage page(*school.session, school.project);
  ASSERT_NE(page.group_review, nullptr);
  // A groups review has no mapping list, so this pointer stays null and must not be used; the
  // numbers that the list page shows are absent as well.
  EXPECT_EQ(page.mapping_table, nullptr);
  EXPECT_TRUE(page.review_numbers.isEmpty());
  EXPECT_EQ(page.group_review->phase(), s("automatic"));
  EXPECT_FALSE(page.can_continue());
  QSignalSpy failed(&page, &MasterDataReviewPage::requestFailed);
  QSignalSpy changed(&page, &MasterDataReviewPage::reviewChanged);

  // Saving a group without source classes is refused: the page shows why and stays usable.
  page.focus_search();
  EXPECT_EQ(page.group_review->phase(), s("manual"));
  page.group_review->save_button->click();
  ASSERT_EQ(failed.size(), 1);
  EXPECT_FALSE(page.mapping_error->isHidden());
  // Only the start is compared, as the message may go on after this sentence.
  EXPECT_TRUE(page.mapping_error->text().startsWith(
      s("A csoport importálásához legalább egy forrásosztályt ki kell választani.")));
  EXPECT_EQ(changed.size(), 0);

  // Skipping the group is a recorded decision: the error goes and the frame hears of it.
  const QString skipped = page.group_review->current_row_id();
  page.group_review->skip_button->click();
  EXPECT_EQ(changed.size(), 1);
  EXPECT_TRUE(page.mapping_error->isHidden());
  EXPECT_EQ(school.session->decision_for(skipped)->action, ImportAction::Skip);
  // The page's own list handlers leave a groups review alone.
  page.record_mapping();
  page.filter_mapping(s("x"));
  EXPECT_EQ(changed.size(), 1);
}

}  // namespace
}  // namespace zorvek
