/*
 * Checks what the program sets up at its start: the identity and look of the application object,
 * the Hungarian texts of the toolkit, the splash, and the state of a main window built over a
 * service that already has a project. The first tests work on the one QApplication of the test
 * process, so what they set stays for later tests. The window tests go through WindowFixture,
 * which supplies the service, settings and scripted answers.
 */
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/program_start.h"
#include "ui_system/components/app_header.h"
#include "ui_system/theme.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QStyle>
#include <QTemporaryDir>

namespace zorvek::testing {
namespace {

TEST(ProgramStart, TheExistingApplicationTakesItsIdentityAndLookAgainOnEveryCall) {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  ASSERT_NE(app, nullptr);
  int argc = 1;
  char name[] = "zorvek";
  char* argv[] = {name, nullptr};
  // Sheet and organization name are wiped before each call, so the second round passes only if
  // create_application() sets them again and does not skip an application it has seen.
  for (int call = 0; call < 2; ++call) {
    app->setStyleSheet(QString());
    QCoreApplication::setOrganizationName(QString());
    // The object that exists is taken, never a second one made.
    EXPECT_EQ(create_application(argc, argv), nullptr);
    EXPECT_EQ(QCoreApplication::instance(), app);
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("ZORVEK"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("ZORVEK Ridevuz"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("2.2.10"));
    EXPECT_EQ(app->styleSheet(), application_stylesheet());
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light_application_palette().color(QPalette::Window));
    // Under the sheet the style is wrapped; without it the chosen style shows.
    app->setStyleSheet(QString());
    EXPECT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
  }
  // The loop ends with an empty style sheet; this call puts the look back for the tests that
  // follow in the same process.
  EXPECT_EQ(create_application(argc, argv), nullptr);
}

// The kinds that the toolkit's file dialog lists are Hungarian too, though the toolkit's own
// Hungarian leaves them in English; its other texts keep coming from that translation.
TEST(ProgramStart, TheFileDialogNamesAFolderInHungarian) {
  install_toolkit_translation(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  const QTemporaryDir folder;
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())), QStringLiteral("Mappa"));
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Meghajtó"));
  // A text without a translation must come back unchanged, not empty, or the added kinds would
  // blank out other texts of the same context.
  EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Something else"),
            QStringLiteral("Something else"));
}

// On Windows the body is empty and the test passes without checking anything.
TEST(ProgramStart, OutsideWindowsTheSplashRunsInTheProgramsOwnProcess) {
#ifndef Q_OS_WIN
  EXPECT_FALSE(start_platform_splash().has_value());
#endif
}

using StartStateTest = WindowFixture;

TEST_F(StartStateTest, AServiceWithAFileStartsOnTheEditor) {
  MainWindow& first = make_window();
  ASSERT_TRUE(first.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // The first window goes before the second is built over the same service_, so the open project
  // can reach the new window through the service alone.
  window_.reset();
  window_ = std::make_unique<MainWindow>(MainWindowOptions{
      .settings = settings_, .project_service = service_, .interactive_prompts = false,
      .dialogs = scripted_dialogs(answers_)});
  EXPECT_TRUE(window_->host().has_active_project());
  EXPECT_EQ(window_->pages()->currentIndex(), MainWindow::EditorIndex);
  EXPECT_EQ(window_->page_navigator().current_context(), QStringLiteral("Órarend"));
  EXPECT_TRUE(window_->header()->has_project());
}

TEST_F(StartStateTest, OneDetailsDialogAtATime) {
  const QString file = project_file(QStringLiteral("iskola.zorvek"));
  MainWindow& window = make_window();
  window.show();
  QDialog* first = window.project_workflow().recent().show_project_details(file);
  ASSERT_NE(first, nullptr);
  // While a dialog is open it is returned for a different file too, and no second one is made.
  EXPECT_EQ(window.project_workflow().recent().show_project_details(path(QStringLiteral("masik.zorvek"))), first);
  first->reject();
  // Rejecting the first dialog freed the place, so this call does try the file; it cannot be read,
  // which gives nullptr and a status message.
  EXPECT_EQ(window.project_workflow().recent().show_project_details(path(QStringLiteral("hianyzo.zorvek"))), nullptr);
  EXPECT_TRUE(status().startsWith(QStringLiteral("A projekt részletei nem olvashatók: "))) << status().toStdString();
}

}  // namespace
}  // namespace zorvek::testing
