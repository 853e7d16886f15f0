// The guide that shows where KRÉTA exports the weekly timetable, and its pictures.
#include "ui_system/dialog_fit_geometry.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/kreta_timetable_export_guide_dialog.h"
#include "ui/import/kreta_timetable_guide_image.h"
#include "ui_system/components/buttons.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

QStringList step_texts(const KretaTimetableExportGuideDialog& dialog) {
  QStringList texts;
  for (const QLabel* label : dialog.scroll->widget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (qobject_cast<const KretaTimetableGuideImage*>(label) != nullptr) continue;
    texts.append(label->text().left(12));
  }
  return texts;
}

TEST(TimetableExportGuide, ShowsTheStepsWithBothDrawingsAndAcceptsOnlyTheFileChoice) {
  const CapturedMessages messages;
  KretaTimetableExportGuideDialog dialog;
  // The drawings use nothing that the SVG renderer skips with a warning.
  EXPECT_EQ(messages.warnings(), QStringList());
  EXPECT_EQ(dialog.windowTitle(), "Kész órarend importálása a KRÉTÁ-ból");
  EXPECT_EQ(step_texts(dialog), (QStringList{"Így töltsd l", "1. A KRÉTA f", "2. Görgess a", "3. Hagyd bej",
                                             "4. Válaszd k", "Az export ne"}));
  ASSERT_TRUE(dialog.menu_image->has_image()) << dialog.menu_image_path().toStdString();
  ASSERT_TRUE(dialog.export_image->has_image()) << dialog.export_image_path().toStdString();
  EXPECT_EQ(dialog.menu_image->accessibleName(), "KRÉTA: Órarend importálás → Excel import");
  EXPECT_EQ(dialog.menu_image->maximumWidth(), 220);
  EXPECT_EQ(dialog.export_image->maximumWidth(), 870);
  // The test platform's 800 × 800 screen narrows the wanted 960 × 760, with room at the sides
  // and for the title bar, as the editor dialogs keep.
  EXPECT_EQ(dialog.size(), QSize(800 - 48, 800 - UNKNOWN_FRAME_OVERHEAD - 24));

  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  dialog.cancel_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  dialog.show();
  dialog.choose_button->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(TimetableExportGuide, APictureFollowsItsWidthAndKeepsItsProportions) {
  KretaTimetableGuideImage image(KretaTimetableExportGuideDialog::export_image_path(), QStringLiteral("Export"), 870);
  ASSERT_TRUE(image.has_image());
  // The drawing is 1740 × 560: half its width shown at 870 px, a quarter at 435 px.
  EXPECT_EQ(image.height(), 280);
  image.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&image));
  image.resize(435, image.height());
  EXPECT_EQ(image.height(), 140);
  EXPECT_EQ(image.pixmap().deviceIndependentSize().toSize(), QSize(435, 140));
}

TEST(TimetableExportGuide, APictureThatCannotBeLoadedShowsItsDescription) {
  KretaTimetableGuideImage image(QStringLiteral("/nincs/ilyen/kep.svg"), QStringLiteral("Az Export panel"), 870);
  EXPECT_FALSE(image.has_image());
  EXPECT_EQ(image.text(), "Az Export panel");
  EXPECT_EQ(image.accessibleName(), "Az Export panel");
}

TEST(TimetableExportGuide, Picture) {
  install_application_theme();
  KretaTimetableExportGuideDialog dialog;
  dialog.resize(1240, 900);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  QApplication::processEvents();
  save_screenshot(dialog, "kreta_timetable_export_guide_1240");
}

}  // namespace
}  // namespace zorvek::testing
