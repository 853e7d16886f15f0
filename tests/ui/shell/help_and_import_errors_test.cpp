/*
 * Checks what a user is told by the contextual help, the support notice, the about box and failed
 * imports, and that one secondary dialog is open at a time. Most tests script the dialogs and read
 * back the recorded questions, import error notices, settings and status line. Two show real modal
 * boxes instead; there a zero timer is queued before the blocking call, so that its callback runs
 * inside the box's event loop, inspects it and closes it.
 */
#include "importing/import_errors.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/help_and_notices.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/help/contextual_help_dialog.h"
#include "ui/help/support_contact_notice_dialog.h"
#include "ui/program_start.h"
#include "ui/shell/import_flows.h"
#include "ui_system/components/message_box.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <stdexcept>

namespace zorvek::testing {
namespace {

using HelpTest = WindowFixture;

// Key under which the settings remember that the support notice was closed.
const QString SEEN = QString::fromLatin1(SUPPORT_CONTACT_NOTICE_SETTING);

// Finds the action by its F1 shortcut, so the tests do not depend on its caption. Null means no
// action of the window carries that key.
QAction* help_action(MainWindow& window) {
  for (QAction* action : window.actions()) {
    if (action->shortcuts().contains(QKeySequence(Qt::Key_F1))) return action;
  }
  return nullptr;
}

// An empty string stands for no current topic, so a missing selection fails the comparison instead
// of crashing.
QString selected_topic(const ContextualHelpDialog& help) {
  const QListWidgetItem* item = help.topic_list->currentItem();
  return item != nullptr ? item->text() : QString();
}

TEST_F(HelpTest, F1TwiceLeavesOneHelpWindowOnTheSecondPagesTopicWithAnEmptySearch) {
  MainWindow& window = make_window();
  QAction* f1 = help_action(window);
  ASSERT_NE(f1, nullptr);
  f1->trigger();
  ContextualHelpDialog* help = window.findChild<ContextualHelpDialog*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  EXPECT_EQ(help->context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Kezdőlap"));
  EXPECT_EQ(selected_topic(*help), QStringLiteral("Az első órarendig"));
  // Left in the field on purpose: the next F1 has to clear it, or the list would open filtered by
  // an old search.
  help->search_field->setText(QStringLiteral("TTF"));
  help->close();

  // Without a project the relationships item shows the page that asks for one, under its name.
  window.page_navigator().set_primary_context(QStringLiteral("Kapcsolatok"));
  f1->trigger();
  EXPECT_EQ(window.findChildren<ContextualHelpDialog*>().size(), 1);
  // The same pointer shows that closing merely hid the window and that it is reused.
  EXPECT_EQ(window.help().show_contextual_help(), help);
  EXPECT_TRUE(help->isVisible());
  EXPECT_TRUE(help->search_field->text().isEmpty());
  // With the search cleared the list is back to its full nine topics.
  EXPECT_EQ(help->topic_list->count(), 9);
  EXPECT_EQ(help->context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Kapcsolatok"));
  EXPECT_EQ(selected_topic(*help), QStringLiteral("Kapcsolatok és korlátozások"));
  // The help reads nothing of a project and builds no page on first use.
  EXPECT_FALSE(window.host().has_active_project());
  EXPECT_TRUE(answers_.asked.isEmpty());
}

TEST_F(HelpTest, AnOpenWizardAndThePlanningPageGiveTheirOwnHelpContexts) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().new_project());
  ASSERT_EQ(window.page_navigator().current_context(), QStringLiteral("Órarend"));
  QWidget wizard_page;
  // From here the wizard decides the help context, although the navigator reported Órarend just
  // before.
  window.page_navigator().set_wizard_workspace(&wizard_page);
  help_action(window)->trigger();
  ContextualHelpDialog* help = window.findChild<ContextualHelpDialog*>();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Új projekt · Adatbetöltés"));
  EXPECT_EQ(selected_topic(*help), QStringLiteral("Adatbetöltés és hozzárendelések"));

  // Null ends the wizard's claim while the stack widget is still alive, and the topic follows the
  // timetable page again.
  window.page_navigator().set_wizard_workspace(nullptr);
  window.help().show_contextual_help();
  EXPECT_EQ(selected_topic(*help), QStringLiteral("Órák kézi elhelyezése"));
  // Switches the page directly, without the navigator's commands, so the help must take its
  // context from the page now in front.
  window.pages()->setCurrentIndex(MainWindow::AutomaticPlanningIndex);
  window.help().show_contextual_help();
  EXPECT_EQ(help->context_label->text(), QStringLiteral("Segítség ehhez a munkaterülethez: Tervezés"));
  EXPECT_EQ(selected_topic(*help), QStringLiteral("Automatikus tervezés"));
}

TEST_F(HelpTest, WithoutPromptsTheSupportNoticeIsNotShownAndStaysUnseen) {
  MainWindow& window = make_window();
  EXPECT_FALSE(window.help().show_startup_notices());
  EXPECT_FALSE(window.help().show_startup_support_contact_notice());
  // isValid() is false when the key was never written, which is stricter than finding false stored
  // there.
  EXPECT_FALSE(settings_->value(SEEN).isValid());
  EXPECT_TRUE(answers_.asked.isEmpty());

  // The next start with prompts shows it once, and never again once it has closed.
  MainWindow& prompting = make_window(true);
  // Runs while the notice counts as open. The nested request has to return false, or a second
  // notice would open on top of the first.
  answers_.while_support_notice = [&prompting] {
    EXPECT_TRUE(prompting.help().support_contact_notice_open());
    EXPECT_FALSE(prompting.help().show_startup_support_contact_notice());
  };
  EXPECT_TRUE(prompting.help().show_startup_notices());
  EXPECT_FALSE(prompting.help().support_contact_notice_open());
  EXPECT_EQ(settings_->value(SEEN), QVariant(true));
  // A single entry confirms that the nested request above added none.
  EXPECT_EQ(answers_.asked, QStringList{QStringLiteral("support")});
  // A new window on the same settings finds the stored mark, so the count of one below stays as it
  // was.
  EXPECT_FALSE(make_window(true).help().show_startup_support_contact_notice());
  EXPECT_EQ(answers_.asked.size(), 1);
}

TEST_F(HelpTest, ASupportNoticeThatFailsIsNoLongerOpenAndNotMarkedSeen) {
  MainWindow& window = make_window(true);
  // The exception leaves from the middle of showing the notice, at the point where it already
  // counts as open.
  answers_.while_support_notice = [] { throw std::runtime_error("a tájékoztató nem épült fel"); };
  EXPECT_THROW(window.help().show_startup_support_contact_notice(), std::runtime_error);
  // The open state must be undone while the exception passes through; otherwise the retry at the
  // end would be refused as a second notice.
  EXPECT_FALSE(window.help().support_contact_notice_open());
  EXPECT_FALSE(settings_->value(SEEN).isValid());
  answers_.while_support_notice = nullptr;
  EXPECT_TRUE(window.help().show_startup_support_contact_notice());
}

TEST_F(HelpTest, TheRealNoticeRunsModallyAndClosingItCountsAsSeen) {
  install_application_theme();
  // The fixture's earlier window is destroyed first, so two windows never share the settings
  // during this test.
  window_.reset();
  window_ = std::make_unique<MainWindow>(MainWindowOptions{
      .settings = settings_,
      .interactive_prompts = true,
      .dialogs = [this] {
        // Everything stays scripted except the support notice, which is swapped for the real one.
        WindowDialogs dialogs = scripted_dialogs(answers_);
        dialogs.support_contact_notice = standard_window_dialogs().support_contact_notice;
        return dialogs;
      }()});
  window_->show();
  // Set from inside the timer callback; if that never reached the notice, the check after the call
  // would fail.
  bool seen_open = false;
  // Queued before the modal call, because that call does not return until the notice is closed.
  QTimer::singleShot(0, window_.get(), [this, &seen_open] {
    auto* notice = window_->findChild<SupportContactNoticeDialog*>();
    ASSERT_NE(notice, nullptr);
    seen_open = window_->help().support_contact_notice_open();
    // Even dismissing the notice by reject counts as seen, as the stored value below shows.
    notice->reject();
  });
  EXPECT_TRUE(window_->help().show_startup_support_contact_notice());
  EXPECT_TRUE(seen_open);
  EXPECT_EQ(settings_->value(SEEN), QVariant(true));
}

TEST_F(HelpTest, TheAboutCommandOpensNothingWithoutPrompts) {
  MainWindow& window = make_window();
  window.help().show_about_dialog();
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("ZORVEK Ridevuz névjegye"));
  EXPECT_EQ(status(), QStringLiteral("ZORVEK Ridevuz névjegye"));
  EXPECT_TRUE(answers_.asked.isEmpty());
  make_window(true).help().show_about_dialog();
  EXPECT_EQ(answers_.asked, QStringList{QStringLiteral("about")});
}

TEST_F(HelpTest, AnAboutDialogThatCannotBeBuiltIsReported) {
  MainWindow& window = make_window(true);
  // Thrown while the about box is being built; the help has to catch it and turn it into a
  // message.
  answers_.while_about = [] { throw ZorvekError(QStringLiteral("A ZORVEK-logó nem tölthető be: assets/logo/logo.png")); };
  EXPECT_NO_THROW(window.help().show_about_dialog());
  // The attempt is recorded first, then the title of the box that reports the failure.
  EXPECT_EQ(answers_.asked,
            (QStringList{QStringLiteral("about"), QStringLiteral("A névjegy nem jeleníthető meg")}));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A ZORVEK-logó nem tölthető be: assets/logo/logo.png"));
}

using ImportErrorTest = WindowFixture;

TEST_F(ImportErrorTest, TheExportVariantCaseShowsNoDetailAndLeadsBackToTheImportChoice) {
  MainWindow& window = make_window(true);
  window.page_navigator().show_start_center();
  // The flow takes an exception pointer, so the error can be handed over without being thrown.
  window.import_flows().show_import_error(std::make_exception_ptr(TeachingAssignmentsExportVariantError()));
  ASSERT_EQ(answers_.import_errors.size(), 1u);
  const ImportErrorNotice& shown = answers_.import_errors.front();
  EXPECT_EQ(shown.title, QStringLiteral("Nem megfelelő tantárgyfelosztás-export"));
  EXPECT_TRUE(shown.export_variant_required);
  EXPECT_TRUE(shown.developer_detail.isEmpty());
  EXPECT_TRUE(shown.message.startsWith(QStringLiteral("Ez nem a szükséges KRÉTA tantárgyfelosztás-export.")));
  EXPECT_EQ(window.host().last_notice(), shown.message);
  // Support can still read the code, although the box did not show it.
  EXPECT_EQ(
      window.import_flows().last_import_developer_detail(),
      QStringLiteral("diagnostic_code=ttf_export_variant_required\nmessage_key=import.ttf.export_variant_required"));
  // The start center was in front before, so the error itself moved the user to the import page.
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::ImportCenterIndex);
}

TEST_F(ImportErrorTest, AnyOtherImportErrorShowsItsDetailAndKeepsThePage) {
  MainWindow& window = make_window(true);
  window.page_navigator().show_start_center();
  // Sixty-four characters match the length of a SHA-256 digest written in hexadecimal.
  const ImportInspectionFacts facts{.sheet_count = 2, .header_rows = {1}, .artifact_sha256 = QString(64, u'a')};
  window.import_flows().show_import_error(
      std::make_exception_ptr(ImportCoreError(QStringLiteral("zip_encrypted"), QStringLiteral("import.xlsx.encrypted"))),
      facts, QStringLiteral("Tanárok"), TEACHERS_V1.contract_id);
  ASSERT_EQ(answers_.import_errors.size(), 1u);
  const ImportErrorNotice& shown = answers_.import_errors.front();
  EXPECT_EQ(shown.title, QStringLiteral("A munkafüzet jelszóval védett"));
  EXPECT_FALSE(shown.export_variant_required);
  // Here the box and the kept detail carry the same text, unlike in the variant case, where the
  // box gets none.
  EXPECT_EQ(shown.developer_detail, window.import_flows().last_import_developer_detail());
  EXPECT_TRUE(shown.developer_detail.startsWith(QStringLiteral("diagnostic_code=zip_encrypted\n")));
  // An encrypted workbook is not a header problem, so the message must not speak of column titles
  // even though header facts were passed along.
  EXPECT_FALSE(shown.message.contains(QStringLiteral("oszlopcím")));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
}

// A workbook whose header row is not a teachers' one, chosen as teachers or left to be
// recognised: the box says which column titles the file needs, and shows no code; support
// still reads the code in the kept detail.
TEST_F(ImportErrorTest, AnUnknownHeaderRowNamesTheTitlesItNeedsAndNoCode) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  const QString workbook = path(QStringLiteral("ismeretlen.xlsx"));
  test::write_xlsx(workbook, {{.name = QStringLiteral("Munka1"),
                               .rows = {{QStringLiteral("Dolgozó"), QStringLiteral("Azonosító")},
                                        {QStringLiteral("Kiss Anna"), QStringLiteral("72345678901")}}}});
  for (const std::optional<SourceContractId>& contract :
       {std::optional<SourceContractId>(TEACHERS_V1.contract_id), std::optional<SourceContractId>()}) {
    SCOPED_TRACE(contract ? "chosen as teachers" : "left to be recognised");
    // Both passes share the answer object; without clearing, the second pass would count two
    // errors and read the first one again.
    answers_.import_errors.clear();
    EXPECT_FALSE(window.import_flows().open_import_file(contract, workbook));
    ASSERT_EQ(answers_.import_errors.size(), 1u);
    const ImportErrorNotice& shown = answers_.import_errors.front();
    EXPECT_TRUE(shown.message.contains(QStringLiteral("„Tanár neve” (kötelező)"))) << shown.message.toStdString();
    // The list of other kinds of file belongs to the undecided case: with teachers chosen,
    // !contract is false and the text must be missing; with no contract it must be there.
    EXPECT_EQ(shown.message.contains(QStringLiteral("Osztályok: ")), !contract) << shown.message.toStdString();
    EXPECT_FALSE(shown.message.contains(QStringLiteral("diagnostic_code"))) << shown.message.toStdString();
    EXPECT_TRUE(shown.developer_detail.isEmpty()) << shown.developer_detail.toStdString();
    EXPECT_TRUE(window.import_flows().last_import_developer_detail().startsWith(QStringLiteral("diagnostic_code=")));
  }
}

TEST_F(ImportErrorTest, WithoutPromptsTheMessageGoesToTheStatusBarOnOneLine) {
  MainWindow& window = make_window();
  // The exception text holds a path. The exact comparisons below make sure that it reaches neither
  // the message nor the kept detail.
  window.import_flows().show_import_error(std::make_exception_ptr(std::runtime_error("C:/Users/tanar/titkos.xlsx")));
  const QString message = QStringLiteral(
      "Az import nem indult el, és a projekt változatlan maradt. Ellenőrizd a fájl típusát és szerkezetét.");
  EXPECT_EQ(status(), message);
  EXPECT_EQ(window.host().last_notice(), message);
  EXPECT_EQ(window.import_flows().last_import_developer_detail(),
            QStringLiteral("diagnostic_code=unexpected_error\nmessage_key=import.unexpected"));
  window.import_flows().show_import_error(std::make_exception_ptr(TeachingAssignmentsExportVariantError()));
  // The parts of the message are joined by two spaces on the one line, and the comparison includes
  // them.
  EXPECT_EQ(status(), QStringLiteral("Ez nem a szükséges KRÉTA tantárgyfelosztás-export.  A KRÉTA Export menüjéből "
                                     "ezt a változatot töltsd le: Export (Kereszttáblás, osztályoszlopokkal)  A "
                                     "kiválasztott fájlt nem dolgoztuk fel; a projekt változatlan maradt."));
  // The way back to the import choice does not depend on prompts being on.
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::ImportCenterIndex);
  EXPECT_TRUE(answers_.asked.isEmpty());
}

// The box that the program really shows, with the toolkit's Hungarian translation loaded as the
// program loads it: the detail folds behind its own button, which the variant case does not have.
TEST(ImportErrorBox, TheDetailFoldsBehindTechnicalDetailsExceptInTheVariantCase) {
  install_application_theme();
  ASSERT_TRUE(install_toolkit_translation(*qApp));
  QWidget host;
  host.resize(1000, 700);
  host.show();
  // False is an ordinary error with a detail, true the variant case without one.
  for (const bool variant : {false, true}) {
    bool inspected = false;
    // Has to be queued before import_error() is called below, which blocks until the box is
    // closed.
    QTimer::singleShot(0, &host, [&host, &inspected, variant] {
      auto* box = host.findChild<ZorvekMessageBox*>();
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->windowTitle(), QStringLiteral("Importhiba"));
      EXPECT_EQ(box->accessibleName(), QStringLiteral("Importhiba"));
      EXPECT_EQ(box->icon(), QMessageBox::Warning);
      EXPECT_EQ(box->button(QMessageBox::Close)->text(), QStringLiteral("Bezárás"));
      // The box relabels its generated buttons once it has settled after showing; a person sees
      // it settled, so the check waits for that (bounded) instead of racing the box's own timers.
      const auto details_button = [box]() -> QAbstractButton* {
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
          if (button->text() == QStringLiteral("Technikai részletek…")) return button;
        }
        return nullptr;
      };
      QElapsedTimer settling;
      settling.start();
      // Waits up to 2000 ms for the relabelled button, handling events in slices of at most 20 ms.
      // The variant case skips the loop, as no such button is expected there.
      while (!variant && details_button() == nullptr && settling.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      }
      // One more round of events for both cases; for the variant it is the chance for an unwanted
      // button to turn up.
      QCoreApplication::processEvents();
      QAbstractButton* details = details_button();
      if (variant) {
        EXPECT_EQ(details, nullptr);
        EXPECT_TRUE(box->detailedText().isEmpty());
        EXPECT_EQ(box->accessibleDescription(), QStringLiteral("A szükséges KRÉTA-export rövid leírása."));
      } else {
        EXPECT_NE(details, nullptr);
        EXPECT_EQ(box->detailedText(), QStringLiteral("diagnostic_code=zip_encrypted\nmessage_key=import.xlsx.encrypted"));
        EXPECT_EQ(box->accessibleDescription(),
                  QStringLiteral("A technikai részletek külön megnyithatók és másolhatók."));
      }
      // Reached only if the assertions above did not return early, so the check after the call
      // also catches a callback that stopped halfway.
      inspected = true;
      // Ends the modal call, so the loop can go on to the next case.
      box->button(QMessageBox::Close)->click();
    });
    standard_window_dialogs().import_error(
        &host, {.title = QStringLiteral("Importhiba"),
                .message = QStringLiteral("Az import nem indult el."),
                .developer_detail = variant ? QString()
                                            : QStringLiteral("diagnostic_code=zip_encrypted\nmessage_key=import.xlsx.encrypted"),
                .export_variant_required = variant});
    EXPECT_TRUE(inspected) << variant;
  }
}

using DialogTest = WindowFixture;

TEST_F(DialogTest, OneSecondaryDialogAtATime) {
  MainWindow& window = make_window();
  window.show();
  int built = 0;
  // Counts how often a dialog is really built, which tells a reused dialog from a new one.
  const auto make = [&built](QWidget* parent) {
    ++built;
    auto* dialog = new QDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    return dialog;
  };
  QDialog* first = window.open_dialog(make);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->windowModality(), Qt::WindowModal);
  EXPECT_EQ(first->parent(), &window);
  // Whatever is asked for, the open dialog comes to the front and nothing new is made.
  EXPECT_EQ(window.open_dialog(make), first);
  // Even a request for a different dialog gets the open one back, and the count stays at 1.
  EXPECT_EQ(window.project_workflow().recent().show_project_details(project_file(QStringLiteral("iskola.zorvek"))), first);
  EXPECT_EQ(built, 1);
  // Closing frees the place, so the next request runs the builder again and the count goes from 1
  // to 2.
  first->reject();
  QDialog* second = window.open_dialog(make);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(built, 2);
  second->reject();
}

}  // namespace
}  // namespace zorvek::testing
