// The window's settings and teachers commands open their dialogs once over the open project.
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/window_commands.h"
#include "ui/data/settings_dialog.h"
#include "ui/data/teachers_dialog.h"

#include <QApplication>
#include <QTableWidget>

namespace zorvek::testing {
namespace {

using DataDialogsHookupTest = SchoolWindowFixture;
using DataDialogsWithoutProjectHookupTest = WindowFixture;

// Each command returns while its dialog is still open, which lets the test look the dialog up
// among the window's children and close it itself. Getting the same pointer from the second
// request proves that no second dialog was made.
TEST_F(DataDialogsHookupTest, TheSettingsCommandOpensOneDialogOverTheProject) {
  MainWindow& window = *window_;
  window.commands().run_command(QStringLiteral("settings"));
  auto* dialog = window.findChild<SettingsDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(window.commands().open_settings_dialog(), dialog) << "a second request raises the open dialog";
  dialog->reject();
  // Lets events left over from closing the settings run before the next command.
  QApplication::processEvents();
  window.commands().run_command(QStringLiteral("teachers"));
  auto* teachers = window.findChild<TeachersDialog*>();
  ASSERT_NE(teachers, nullptr);
  // The table must have one row per teacher of the open project.
  EXPECT_EQ(teachers->table->rowCount(), static_cast<int>(window.project_service().project().teachers.size()));
  teachers->reject();
}

TEST_F(DataDialogsWithoutProjectHookupTest, WithoutAProjectTheCommandsLeadToTheStartCenter) {
  MainWindow& window = make_window();
  // Without a project the caller gets a null pointer, so the result must be checked before use.
  EXPECT_EQ(window.commands().open_settings_dialog(), nullptr);
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
}

}  // namespace
}  // namespace zorvek::testing
