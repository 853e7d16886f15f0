// The save button of the constraint and settings dialogs is the kit's primary button and is
// painted in its colour once the dialog is shown, as the planner sees it.
#include "tests/editing_session/session_fixture.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/data/class_scheduling_dialog.h"
#include "ui/data/editor_frame.h"
#include "ui/data/settings_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/tokens.h"

#include <QColor>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvek::testing {
namespace {

struct PrimaryButtonCase {
  const char* name;
  QString text;
  std::function<std::unique_ptr<QDialog>(EditingSession&)> open;
  std::function<QPushButton*(QDialog&)> save_button;
};

TEST(DialogPrimaryButtons, TheSaveButtonIsThePrimaryKindAndPaintedSo) {
  install_application_theme();
  const std::vector<PrimaryButtonCase> cases = {
      {"constraints", QStringLiteral("Beállítások mentése"),
       [](EditingSession& session) { return std::make_unique<ClassSchedulingDialog>(session, QStringLiteral("k1")); },
       [](QDialog& dialog) -> QPushButton* { return static_cast<ClassSchedulingDialog&>(dialog).buttons->primary_button; }},
      {"settings", QStringLiteral("Módosítások mentése"),
       [](EditingSession& session) {
         return std::make_unique<SettingsDialog>(nullptr, session.commands().master_data_service());
       },
       [](QDialog& dialog) -> QPushButton* { return static_cast<SettingsDialog&>(dialog).save_button; }},
  };
  for (const PrimaryButtonCase& test_case : cases) {
    SessionSchool school;
    EditingSession& session = school.open();
    const std::unique_ptr<QDialog> dialog = test_case.open(session);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QPushButton* button = test_case.save_button(*dialog);
    EXPECT_EQ(button->text(), test_case.text) << test_case.name;
    EXPECT_NE(qobject_cast<PrimaryButton*>(button), nullptr) << test_case.name;
    EXPECT_EQ(button->property("uiRole").toString(), "primary") << test_case.name;
    // Beside the text, inside the border: the fill the style sheet gives the primary kind.
    const QImage picture = button->grab().toImage();
    EXPECT_EQ(picture.pixelColor(6, picture.height() / 2), QColor(QString(COLORS.teal_600))) << test_case.name;
  }
}

}  // namespace
}  // namespace zorvek::testing
