// Pictures of the wizard's summary and result steps of both kinds at its two design widths;
// the picture helper also fails where a text is cut off or buttons overlap.
#include "tests/ui/import/import_wizard_test_support.h"
#include "tests/ui_system/support/readable_layout.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/elided_label.h"
#include "ui/import/import_wizard_confirmation_page.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

namespace zorvek {
namespace {

class ImportWizardScreenshots : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { testing::install_application_theme(); }

  static void shoot(ImportWizardDialog& wizard, const QString& name) {
    QApplication::processEvents();
    testing::save_screenshot(wizard, QStringLiteral("import_wizard_%1_%2").arg(name).arg(GetParam()));
  }
};

TEST_P(ImportWizardScreenshots, MasterDataSummaryAndResult) {
  testing::WizardFixture fixture;
  auto wizard = fixture.master_wizard(fixture.teachers_workbook());
  wizard->resize(GetParam(), 760);
  wizard->show();
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 2);
  shoot(*wizard, QStringLiteral("master_summary"));
  wizard->primary();
  ASSERT_TRUE(wizard->transaction().completed());
  shoot(*wizard, QStringLiteral("master_result"));
}

TEST_P(ImportWizardScreenshots, TeachingAssignmentSummaryAndResult) {
  testing::WizardFixture fixture;
  auto wizard = fixture.ttf_wizard(fixture.assignment_workbook({1, 2, 3}));
  wizard->resize(GetParam(), 760);
  wizard->show();
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 3);
  // The detail line shortens its own text, which the layout check cannot tell from a cut-off
  // text; everything else on the page is checked, and the picture shows the line.
  QApplication::processEvents();
  wizard->confirmation->plan_detail->hide();
  testing::expect_readable_layout(*wizard, QStringLiteral("import_wizard_ttf_summary_%1").arg(GetParam()));
  wizard->confirmation->plan_detail->show();
  QApplication::processEvents();
  testing::save_picture(*wizard, QStringLiteral("import_wizard_ttf_summary_%1").arg(GetParam()));
  wizard->confirmation->import_button->click();
  ASSERT_TRUE(wizard->result_visible());
  shoot(*wizard, QStringLiteral("ttf_result"));
}

INSTANTIATE_TEST_SUITE_P(Widths, ImportWizardScreenshots, ::testing::Values(1240, 1440));

}  // namespace
}  // namespace zorvek
