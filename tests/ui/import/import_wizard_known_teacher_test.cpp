// A KRÉTA teachers sheet with one teacher whom the project already holds and one new one, taken
// through the wizard's own pages with clicks and keys as a planner goes: the known teacher is
// offered as a link, a decision can be changed again, and a name that the commit would refuse
// is shown on the summary, with its row, before anything is pressed.
#include "importing/services/master_data_review_session.h"
#include "tests/ui/import/import_wizard_test_support.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui/import/master_data_decision_editor.h"
#include "ui/import/master_data_review_page.h"
#include "ui_system/components/banners.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/data_table.h"
#include "ui_system/components/wizard_bars.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

// Clicks the review table's row that shows `name`.
void click_row(MasterDataReviewPage& review, const QString& name) {
  QAbstractItemModel* model = review.mapping_table->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (index.data().toString() != name) continue;
    QTest::mouseClick(review.mapping_table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      review.mapping_table->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "no row " << name.toStdString();
}

// Chooses `text` in the combo with the keyboard, as its focus and arrow keys allow.
void choose(QComboBox* combo, const QString& text) {
  combo->setFocus(Qt::TabFocusReason);
  QTest::keyClick(combo, Qt::Key_Home);
  for (int step = 0; step < combo->count() && combo->currentText() != text; ++step) QTest::keyClick(combo, Qt::Key_Down);
  ASSERT_EQ(combo->currentText(), text);
}

QString blocking_count(const MasterDataReviewPage& review) {
  return review.review_numbers.value(QStringLiteral("Blokkoló hiba"))->text();
}

TEST(ImportWizardKnownTeacher, OffersTheLinkLetsTheDecisionChangeAndShowsARefusedNameOnTheSummary) {
  ProjectAggregate project = test::school_project();
  const QString known_id = test::add_teacher(project, QStringLiteral("Kovács Anna"));
  testing::WizardFixture fixture(std::move(project));
  const ProjectAggregate before = fixture.projects->project();
  const QString path = fixture.teachers_workbook({{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító")},
                                                  {QStringLiteral("Kovács Anna"), QStringLiteral("7000000001")},
                                                  {QStringLiteral("Szabó Éva"), QStringLiteral("7000000002")}});
  ImportWizardDialog wizard(*fixture.projects, path, std::nullopt,
                            ImportReviewSession::from_file(path, fixture.projects->project()), nullptr, false);
  wizard.show();
  wizard.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
  auto* review = qobject_cast<MasterDataReviewPage*>(wizard.second_page.widget);
  ASSERT_NE(review, nullptr);
  const QString known_row = wizard.transaction().master_session()->parse_result().records.front().source_row_id;

  // The known teacher comes offered as the project's own, and still asks for a look.
  EXPECT_EQ(blocking_count(*review), QStringLiteral("1"));
  click_row(*review, QStringLiteral("Kovács Anna"));
  ASSERT_TRUE(review->mapping_editor->isVisible());
  EXPECT_EQ(review->mapping_editor->action_combo->currentText(), QStringLiteral("A meglévő adat használata"));
  EXPECT_EQ(review->mapping_editor->target_combo->currentText(), QStringLiteral("Kovács Anna"));
  EXPECT_TRUE(review->mapping_reason->isVisible());
  EXPECT_EQ(review->mapping_reason->text(),
            QStringLiteral("A projektben már van ilyen nevű adat. Ha ugyanarról van szó, használd a meglévőt; ha nem, "
                           "hozd létre újként, vagy hagyd ki a sort."));

  // Decided as new after all, and then looked at again: the decision stays open to change.
  choose(review->mapping_editor->action_combo, QStringLiteral("Új adatként létrehozás"));
  QTest::mouseClick(review->mapping_editor->confirm_mapping, Qt::LeftButton);
  EXPECT_EQ(blocking_count(*review), QStringLiteral("0"));
  click_row(*review, QStringLiteral("Kovács Anna"));
  EXPECT_TRUE(review->mapping_editor->isVisible()) << "a decided row can be changed again";
  EXPECT_EQ(review->mapping_editor->action_combo->currentText(), QStringLiteral("Új adatként létrehozás"));

  // A second "Kovács Anna" is what the commit refuses: the summary says so and offers no import.
  QTest::mouseClick(wizard.footer->next_button, Qt::LeftButton);
  ASSERT_EQ(wizard.current_step(), 2);
  const QString banner = wizard.confirmation->banner->text();
  EXPECT_EQ(wizard.confirmation->banner->property("state").toString(), QStringLiteral("danger"));
  // The row is named as the workbook shows it ("Tanárok 2. sor"), not by its id ("Tanárok!2").
  ASSERT_EQ(known_row, QStringLiteral("Tanárok!2"));
  EXPECT_TRUE(banner.contains(
      QStringLiteral("Tanárok 2. sor · „Kovács Anna”: A projektben már van „Kovács Anna” nevű aktív tanár.")))
      << banner.toStdString();
  EXPECT_FALSE(banner.contains(QStringLiteral("biztonságosan"))) << banner.toStdString();
  EXPECT_FALSE(wizard.confirmation->narrative->text().contains(QStringLiteral("Nincs valódi hiba")));
  EXPECT_FALSE(wizard.footer->create_button->isEnabled());
  QTest::mouseClick(wizard.footer->create_button, Qt::LeftButton);
  EXPECT_FALSE(wizard.transaction().completed());
  EXPECT_EQ(fixture.projects->project(), before) << "nothing is written from a refused summary";

  // Back, linked to the project's teacher: the summary is safe and the import adds only the new one.
  QTest::mouseClick(wizard.footer->back_button, Qt::LeftButton);
  ASSERT_EQ(wizard.current_step(), 1);
  click_row(*review, QStringLiteral("Kovács Anna"));
  ASSERT_TRUE(review->mapping_editor->isVisible());
  choose(review->mapping_editor->action_combo, QStringLiteral("A meglévő adat használata"));
  choose(review->mapping_editor->target_combo, QStringLiteral("Kovács Anna"));
  QTest::mouseClick(review->mapping_editor->confirm_mapping, Qt::LeftButton);
  QTest::mouseClick(wizard.footer->next_button, Qt::LeftButton);
  ASSERT_EQ(wizard.current_step(), 2);
  EXPECT_EQ(wizard.confirmation->banner->property("state").toString(), QStringLiteral("success"));
  EXPECT_EQ(wizard.confirmation->banner->text(),
            QStringLiteral("Minden szükséges döntés elkészült. Az importálás biztonságosan elindítható."));
  ASSERT_TRUE(wizard.footer->create_button->isEnabled());
  QTest::mouseClick(wizard.footer->create_button, Qt::LeftButton);
  ASSERT_TRUE(wizard.transaction().completed());
  EXPECT_EQ(wizard.transaction().master_summary()->created, 1);
  EXPECT_EQ(wizard.transaction().master_summary()->linked, 1);
  const auto& teachers = fixture.projects->project().teachers;
  EXPECT_EQ(teachers.size(), before.teachers.size() + 1);
  EXPECT_EQ(teachers.at(known_id).name, QStringLiteral("Kovács Anna"));
  EXPECT_EQ(std::count_if(teachers.begin(), teachers.end(),
                          [](const auto& entry) { return entry.second.name == u"Szabó Éva"; }),
            1);
}

}  // namespace
}  // namespace zorvek
