// The guide shown before a teaching-assignment workbook is chosen: its answer, its image and
// the text that stands in for a missing image.
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/import/teaching_assignments_export_guide_dialog.h"
#include "ui_system/components/buttons.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvek::testing {
namespace {

// The buttons are clicked on dialogs that were never shown. Accepting or rejecting stores the
// result at once, so it can be read without running a modal loop.
TEST(TeachingAssignmentsExportGuideDialog, ChoosingAcceptsAndCancellingRejects) {
  {
    TeachingAssignmentsExportGuideDialog dialog;
    dialog.choose_button->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  {
    TeachingAssignmentsExportGuideDialog dialog;
    dialog.cancel_button->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  TeachingAssignmentsExportGuideDialog dialog;
  EXPECT_TRUE(dialog.isModal());
  // As the default button it also answers to the Enter key.
  EXPECT_TRUE(dialog.choose_button->isDefault());
  EXPECT_EQ(dialog.width(), 560);
}

TEST(TeachingAssignmentsExportGuideDialog, ShowsTheDrawingOfTheMenuRowThatTheImportReads) {
  // The file is checked before the dialog because the dialog replaces a missing image with text. A
  // picture left out of the build is thus reported with its path.
  ASSERT_TRUE(QFileInfo::exists(teaching_assignments_export_guide_image_path()))
      << teaching_assignments_export_guide_image_path().toStdString();
  TeachingAssignmentsExportGuideDialog dialog;
  EXPECT_FALSE(dialog.image_label->pixmap().isNull());
  EXPECT_TRUE(dialog.image_label->text().isEmpty());
}

TEST(TeachingAssignmentsExportGuideDialog, AMissingImageIsReplacedByTheNameOfTheChoice) {
  // A path that cannot be loaded forces the fallback: the label then carries the name of the menu
  // choice instead of a pixmap.
  TeachingAssignmentsExportGuideDialog dialog(nullptr, QStringLiteral("/nonexistent/guide.png"));
  EXPECT_TRUE(dialog.image_label->pixmap().isNull());
  EXPECT_EQ(dialog.image_label->text(), "Export (Kereszttáblás, osztályoszlopokkal)");
}

TEST(TeachingAssignmentsExportGuideDialog, OpensWithTheChoiceButtonFocused) {
  install_application_theme();
  for (const int width : {1240, 1440}) {
    QWidget window;
    window.resize(width, 820);
    window.show();
    // Declared after its parent window, so it is destroyed first and the parent never tries to
    // delete an object on the stack.
    TeachingAssignmentsExportGuideDialog dialog(&window);
    dialog.show();
    // Focus is given once the dialog is on screen, so it is checked only after the window system
    // has exposed it; a timeout ends the test.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(dialog.choose_button->hasFocus());
    save_screenshot(dialog, QStringLiteral("ttf_export_guide_%1").arg(width));
  }
}

}  // namespace
}  // namespace zorvek::testing
