/*
 * Opens the dialog of kept planning variants on variants from one real quick run and checks its
 * rows, tooltips, selection and ways of closing. The variants go in oldest first and are listed
 * newest first, so the row numbers in the tests run against the sequence numbers. The selected row
 * decides the detail text, the open button and selected_variant(), which is how the caller learns
 * the choice. Tests that need other modes or missing numbers edit their own copies, because the
 * run is shared by the whole suite.
 */
#include "ui/planning/planning_variants_dialog.h"

#include "tests/ui/planning/demo_planning_run.h"
#include "tests/ui_system/support/ui_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek {
namespace {

// The quick run over the demonstration school, made once for the suite.
class PlanningVariantsDialogTest : public ::testing::Test {
 protected:
  // Planning takes time, so the run is made before the first test of the suite and released after
  // the last one.
  static void SetUpTestSuite() { run = std::make_unique<testing::DemoPlanningRun>(); }
  static void TearDownTestSuite() { run.reset(); }
  void SetUp() override {
    testing::install_application_theme();
    // A fatal failure in SetUp keeps the test body from running, so no test asks an unloaded run
    // for variants.
    ASSERT_TRUE(run->loaded()) << "the build writes demo-projects beside the program";
  }

  // The kept variants numbered first to last, oldest first.
  static std::vector<PlanningVariant> variants(int first, int last) {
    // Both ends are included: variants(5, 24) gives 20. The list is built afresh on each call, so
    // a test may change its elements freely.
    std::vector<PlanningVariant> kept;
    for (int sequence = first; sequence <= last; ++sequence) kept.push_back(run->placement_variant(sequence));
    return kept;
  }

  static QStringList row_texts(const QTableWidget& table, int row) {
    QStringList texts;
    // Needs an item in every cell of the row, because a missing one would be a null pointer.
    for (int column = 0; column < table.columnCount(); ++column) texts.push_back(table.item(row, column)->text());
    return texts;
  }

  static inline std::unique_ptr<testing::DemoPlanningRun> run;
};

TEST_F(PlanningVariantsDialogTest, VariantsFiveToTwentyFourOpenOnTheNewest) {
  PlanningVariantsDialog dialog(variants(5, 24));
  // Row r shows variant 24 - r, so the last row, 19, holds variant 5.
  ASSERT_EQ(dialog.table->rowCount(), 20);
  EXPECT_EQ(dialog.table->item(0, 0)->text(), "24. tervváltozat");
  EXPECT_EQ(dialog.table->item(19, 0)->text(), "5. tervváltozat");
  EXPECT_EQ(dialog.table->currentRow(), 0);
  ASSERT_TRUE(dialog.selected_variant().has_value());
  EXPECT_EQ(dialog.selected_variant()->sequence, 24);
  const PlanningVariant newest = run->placement_variant(24);
  EXPECT_EQ(dialog.detail->text(), newest.summary);
  EXPECT_TRUE(dialog.open_button->isEnabled());

  // The real run fills every column.
  ASSERT_TRUE(newest.mandatory_violations.has_value());
  // The expected numbers are read from the variant itself, so the test fixes which column shows
  // which value without depending on what the run found.
  EXPECT_EQ(row_texts(*dialog.table, 0),
            (QStringList{"24. tervváltozat", "Elhelyezés", newest.result_label,
                         QString::number(*newest.mandatory_violations), QString::number(*newest.class_gaps),
                         QString::number(*newest.late_days), QString::number(*newest.unplaced_count),
                         QStringLiteral("%1 óra").arg(*newest.changed_count)}));
  dialog.show();
  testing::save_screenshot(dialog, QStringLiteral("planning_variants_dialog"));
}

TEST_F(PlanningVariantsDialogTest, MissingNumbersShowADash) {
  std::vector<PlanningVariant> kept = variants(1, 2);
  // A change-set run without metrics records no quality numbers and no changes.
  kept[0].mode = PlanningMode::Optimisation;
  kept[0].result = OptimizationResult{.status = OptimisationStatus::NoBetterPlan};
  kept[0].result_label = optimisation_status_label(OptimisationStatus::NoBetterPlan);
  kept[0].mandatory_violations = kept[0].class_gaps = kept[0].late_days = kept[0].unplaced_count = std::nullopt;
  // A recorded zero and a missing number must look different: this one shows "0 óra", the nullopt
  // set further down shows a dash.
  kept[0].changed_count = 0;
  kept[1].mode = PlanningMode::Regeneration;
  kept[1].result = RegenerationResult{.status = RegenerationStatus::NoPlan};
  kept[1].changed_count = std::nullopt;
  PlanningVariantsDialog dialog(kept);
  // mid(1) leaves out the variant's name, which another test checks.
  EXPECT_EQ(row_texts(*dialog.table, 1).mid(1),
            (QStringList{"Optimalizálás", kept[0].result_label, "—", "—", "—", "—", "0 óra"}));
  EXPECT_EQ(dialog.table->item(0, 1)->text(), "Újratervezés");
  EXPECT_EQ(dialog.table->item(0, 7)->text(), "—");
  // The chosen variant carries its run's result back to the page.
  ASSERT_TRUE(dialog.selected_variant().has_value());
  // The result type follows the mode set on the newest variant, so this also proves that row 0 was
  // returned and not the older one.
  EXPECT_TRUE(std::holds_alternative<RegenerationResult>(dialog.selected_variant()->result));
}

TEST_F(PlanningVariantsDialogTest, EachCountCellSaysWhatItCountsInItsRowsMode) {
  std::vector<PlanningVariant> kept = variants(1, 2);
  kept[1].mode = PlanningMode::Optimisation;
  kept[1].result = OptimizationResult{.status = OptimisationStatus::Improved};
  // Any present number will do; what matters is that the cells have one, as a cell without a
  // number gets a different tooltip.
  kept[1].mandatory_violations = kept[1].class_gaps = kept[1].late_days = kept[1].unplaced_count = 3;
  PlanningVariantsDialog dialog(kept);
  const QTableWidget& table = *dialog.table;
  const int change_set = 0;  // newest first
  const int placement = 1;
  // kept[0] remains an untouched placement variant, and its tooltips can be checked only if the
  // run measured its numbers.
  ASSERT_TRUE(kept[0].mandatory_violations.has_value());

  // The mandatory column counts broken linked units in a plan, the check's errors in a proposal.
  EXPECT_TRUE(table.item(placement, 3)->toolTip().contains(QStringLiteral("szétbontott összetartozó órák")));
  EXPECT_FALSE(table.item(placement, 3)->toolTip().contains(QStringLiteral("ellenőrzésének hibái")));
  EXPECT_TRUE(table.item(change_set, 3)->toolTip().contains(QStringLiteral("ellenőrzésének hibái")));
  EXPECT_FALSE(table.item(change_set, 3)->toolTip().contains(QStringLiteral("szétbontott")));
  // Unplaced: the lessons a plan still misses, against every unplaced card of a proposal.
  EXPECT_TRUE(table.item(change_set, 6)->toolTip().contains(QStringLiteral("kizártakat is")));
  EXPECT_FALSE(table.item(placement, 6)->toolTip().contains(QStringLiteral("kizártakat")));
  // Columns 3 to 6 are the four counts: mandatory violations, class gaps, late days and unplaced
  // lessons. Their tooltips must also say which timetable was measured, and the header has its own
  // explanation.
  for (int column = 3; column <= 6; ++column) {
    SCOPED_TRACE(column);
    EXPECT_TRUE(table.item(placement, column)->toolTip().contains(QStringLiteral("tervvel kiegészített")));
    EXPECT_TRUE(table.item(change_set, column)->toolTip().contains(QStringLiteral("javasolt órarend")));
    EXPECT_FALSE(table.horizontalHeaderItem(column)->toolTip().isEmpty());
  }

  // A cell without a number says so instead of a meaning it does not have.
  kept[1].class_gaps = std::nullopt;
  PlanningVariantsDialog unmeasured(kept);
  EXPECT_EQ(unmeasured.table->item(change_set, 4)->toolTip(), QStringLiteral("Ennél a tervváltozatnál nincs mért érték."));
}

TEST_F(PlanningVariantsDialogTest, ADoubleClickChoosesThatRowsVariantAndAccepts) {
  PlanningVariantsDialog dialog(variants(1, 4));
  dialog.show();
  // Mouse events need a window that is on screen and laid out, or the cell's rectangle would not
  // be the real one.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and not
  // to the table.
  const QRect cell = dialog.table->visualItemRect(dialog.table->item(2, 3));
  // The single click comes first, as it does when a user double-clicks, so the row is already
  // selected when the double click accepts.
  QTest::mouseClick(dialog.table->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(dialog.table->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_TRUE(dialog.selected_variant().has_value());
  // Row 2 of variants 4, 3, 2, 1 is variant 2.
  EXPECT_EQ(dialog.selected_variant()->sequence, 2);
}

TEST_F(PlanningVariantsDialogTest, ClosingRejectsAndKeepsTheLastSelection) {
  PlanningVariantsDialog dialog(variants(1, 3));
  dialog.table->selectRow(1);
  dialog.show();
  dialog.close_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The selection outlives a rejected dialog, so the caller must look at the result before using
  // the variant.
  ASSERT_TRUE(dialog.selected_variant().has_value());
  EXPECT_EQ(dialog.selected_variant()->sequence, 2);

  // Without a selected row there is no choice at all; the dialog does not fall back to the newest
  // variant.
  dialog.table->clearSelection();
  EXPECT_FALSE(dialog.selected_variant().has_value());
  EXPECT_FALSE(dialog.open_button->isEnabled());
  EXPECT_TRUE(dialog.detail->text().isEmpty());
}

TEST_F(PlanningVariantsDialogTest, WithoutVariantsNothingCanBeOpened) {
  // An empty list is a valid input: no row can be selected, so the open button must start
  // disabled.
  PlanningVariantsDialog dialog({});
  EXPECT_EQ(dialog.table->rowCount(), 0);
  EXPECT_FALSE(dialog.open_button->isEnabled());
  EXPECT_FALSE(dialog.selected_variant().has_value());
}

}  // namespace
}  // namespace zorvek
