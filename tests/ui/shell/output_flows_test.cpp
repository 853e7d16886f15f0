// The window's output flows over a real project: the KRÉTA workbook from the output center,
// the export wizard's outputs, cancellation, failures and the autosave hold.
#include "application/project/demo_catalog.h"
#include "application/project/project_service.h"
#include "exporting/errors.h"
#include "exporting/filenames.h"
#include "exporting/snapshots.h"
#include "tests/exporting/workbook_reader.h"
#include "tests/ui/shell/recording_opener.h"
#include "tests/ui/shell/window_fixture.h"
#include "tests/ui_system/support/answering_print_dialog.h"
#include "ui/shell/window_commands.h"
#include "ui/shell/export_wizard_flow.h"
#include "ui/shell/output_flows.h"
#include "ui/shell/window_output_names.h"
#include "ui/output/export_wizard_dialog.h"
#include "ui/output/native_print_controller.h"
#include "ui/output/output_center_page.h"
#include "ui/output/printing_center_page.h"
#include "ui/shell/workspace_pages.h"
#include "ui_system/components/app_header.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/wizard_bars.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPdfDocument>
#include <QPrintPreviewDialog>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <atomic>

namespace zorvek::testing {
namespace {

// Presses "Megszakítás" as soon as an output's progress dialog shows, before its task starts.
class CancelOnShow : public QObject {
 public:
  // The filter sits on the application because the dialog is created inside the flow, where a test
  // has no pointer to it beforehand. It works as long as this object lives, so tests limit it to
  // one output with a block.
  CancelOnShow() { qApp->installEventFilter(this); }
  ~CancelOnShow() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* progress = qobject_cast<QProgressDialog*>(watched);
    // The filter sees the events of every widget, so both the event type and the object name are
    // checked before anything is pressed.
    if (event->type() == QEvent::Show && progress != nullptr && progress->objectName() == u"OutputProgressDialog") {
      title = progress->windowTitle();
      if (auto* cancel = progress->findChild<QPushButton*>(); cancel != nullptr && cancel->isEnabled()) cancel->click();
    }
    // The event is passed on, so the dialog still handles its own show event.
    return false;
  }
  // Stays empty when no progress dialog was shown, so a test that compares it also proves that the
  // cancel had something to press.
  QString title;
};

// A print preview that draws its pages once and is closed without printing; with the answering
// print dialog and a printer that writes a PDF into the test's folder it stands in for printing.
class ClosingPreview : public QPrintPreviewDialog {
 public:
  // The printer is kept by reference and must outlive the dialog.
  ClosingPreview(QPrinter& printer, QWidget* parent) : QPrintPreviewDialog(&printer, parent), printer_(printer) {}
  // Replaces the modal loop of the base class: the signal makes the connected slots draw onto the
  // printer at once, and no window waits for a person. The Rejected result is that of a preview
  // closed by hand.
  int exec() override {
    emit paintRequested(&printer_);
    return Rejected;
  }

 private:
  QPrinter& printer_;
};

// Builds the printing collaborators for a window. `print_answer` is what the print dialog returns,
// so Accepted lets a print run go on and Rejected plays a person who cancels. The lambdas copy
// their arguments, because they are called long after this function has returned.
std::shared_ptr<const NativePrintFactories> fake_printing(const QString& printed_file, QDialog::DialogCode print_answer) {
  return std::make_shared<const NativePrintFactories>(NativePrintFactories{
      .printer_factory =
          [printed_file](const PageSettings& page) {
            std::unique_ptr<QPrinter> printer = create_configured_printer(page);
            // The configured printer keeps its page settings but writes to a file, so no test
            // needs a printer and the printed pages can be counted afterwards.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed_file);
            return printer;
          },
      .preview_dialog_factory = [](QPrinter& printer, QWidget* parent) -> std::unique_ptr<QPrintPreviewDialog> {
        return std::make_unique<ClosingPreview>(printer, parent);
      },
      .print_dialog_factory = [print_answer](QPrinter&, QWidget* parent) -> std::unique_ptr<QDialog> {
        return std::make_unique<AnsweringPrintDialog>(parent, print_answer);
      }});
}

// Drives a complete window from the fixture, mostly through the buttons, keys and menus a person
// would use. Scripted answers stand in for file dialogs and questions, `opener_` records the files
// that would be opened, and the fake printing writes to a PDF.
class OutputFlowsTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // The opener and the print factories are set before a test makes its window. A test that needs
    // another print answer replaces `print_factories_` and then makes a further window.
    output_opener_ = &opener_;
    print_factories_ = fake_printing(path(QStringLiteral("nyomtato.pdf")), QDialog::Accepted);
  }

  MainWindow& demo_window() {
    MainWindow& window = make_window();
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns a reference. If the demo fails to open, the test goes on with the window as it
    // is.
    EXPECT_TRUE(window.project_workflow().demos().open(DEMO_CATALOG.front().key));
    return window;
  }

  // Opens the wizard from the output center's menu, choosing the entry by the title of the kind.
  // The result is null when no wizard is open, so callers check it first. With an older wizard
  // still alive, the search could return that one instead.
  ExportWizardDialog* open_wizard(MainWindow& window, ExportKind kind) {
    window.page_navigator().show_output_center();
    for (QAction* action : window.workspace_pages().output_center()->wizard_button->menu()->actions()) {
      if (action->text() == export_kind_title(kind)) action->trigger();
    }
    return window.findChild<ExportWizardDialog*>();
  }

  RecordingOpener opener_;
};

TEST_F(OutputFlowsTest, WithoutAProjectTheOutputPagesLeadToTheStartCenter) {
  MainWindow& window = make_window();
  // The navigation refuses with false and lands on the start center; the wizard refuses with null.
  // Each leaves its own status text, which is why the status is read after each call.
  EXPECT_FALSE(window.page_navigator().show_output_center(QStringLiteral("print")));
  EXPECT_EQ(window.pages()->currentIndex(), MainWindow::StartCenterIndex);
  EXPECT_EQ(status(), QStringLiteral("A művelethez előbb nyiss meg vagy hozz létre projektet"));
  EXPECT_EQ(window.output_flows().export_wizard().open(), nullptr);
  EXPECT_EQ(status(), QStringLiteral("A kiadáshoz előbb nyiss meg vagy hozz létre projektet"));
}

TEST_F(OutputFlowsTest, TheKretaWorkbookOfADemonstrationSchoolIsWrittenListedAndOpened) {
  MainWindow& window = demo_window();
  window.show();
  window.activateWindow();
  // Key shortcuts reach only an active window, so the test waits for activation before it presses
  // Ctrl+E.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::keyClick(&window, Qt::Key_E, Qt::ControlModifier);
  OutputCenterPage* page = window.workspace_pages().output_center();
  ASSERT_EQ(window.pages()->currentWidget(), page);
  EXPECT_EQ(window.page_navigator().current_context(), QStringLiteral("Export"));
  EXPECT_EQ(status(), QStringLiteral("Export · Órarend exportálása XLSX-be"));
  // Taken before the export, because the expected file name is computed from it further down.
  const ExportSnapshot snapshot = window.workspace_pages().export_snapshot();
  const auto [start, end] = page->selected_validity();
  // The demonstration timetables are not complete: without an override the export is blocked,
  // and only the status bar says so.
  ASSERT_FALSE(page->override_box->isHidden());
  const QString blocked = path(QStringLiteral("blokkolt.xlsx"));
  answers_.files.push_back(blocked);
  // The save dialog counts as asked too, so one more entry after the blocked export means that the
  // save dialog was the only thing shown.
  const qsizetype boxes = answers_.asked.size();
  window.output_flows().start_kreta_export(start, end);
  EXPECT_EQ(status(), QStringLiteral("Az export nem készült el: %1").arg(window.host().last_notice()));
  // Only the start of the notice is compared, up to the first bullet; the listed problems depend
  // on the demonstration data.
  EXPECT_TRUE(window.host().last_notice().startsWith(QStringLiteral("A kimenet az ellenőrzési hibák miatt nem készíthető el.\n\n• ")));
  EXPECT_EQ(answers_.asked.size(), boxes + 1) << "the save dialog, and no box";
  EXPECT_FALSE(QFileInfo::exists(blocked));

  // The override unblocks the same export that was refused above.
  page->override_box->setChecked(true);
  ASSERT_TRUE(page->export_button->isEnabled());
  // Chosen without an extension: the flow has to add .xlsx, and the status, the opened address and
  // the list of recent outputs must all name the completed path.
  const QString chosen = path(QStringLiteral("orarend_kreta"));
  answers_.files.push_back(chosen);
  page->export_button->click();

  const QString target = chosen + QStringLiteral(".xlsx");
  ASSERT_TRUE(answers_.asked.contains(QStringLiteral("KRÉTA-nak szánt órarend-XLSX mentése")));
  const QString project_folder = QFileInfo(*window.project_service().file_path()).absolutePath();
  // The save dialog starts in the project's own folder with a generated name. The next check
  // spells out the name's ending, so an error in the name function cannot hide behind its use on
  // both sides.
  EXPECT_EQ(answers_.starts.back(),
            QDir(project_folder).filePath(kreta_output_file_name(snapshot, snapshot.selected_profile_id, start, end)));
  EXPECT_TRUE(QFileInfo(answers_.starts.back())
                  .fileName()
                  .endsWith(QStringLiteral("_KRETA_%1_%2.xlsx").arg(start.toString(Qt::ISODate), end.toString(Qt::ISODate))));
  EXPECT_EQ(status(), QStringLiteral("A KRÉTA-nak szánt XLSX elkészült: %1").arg(target));
  // The list holds exactly one address, so the blocked attempt before did not open anything.
  EXPECT_EQ(opener_.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
  ASSERT_FALSE(page->recent_outputs().empty());
  EXPECT_EQ(page->recent_outputs().front().path, target);
  const QJsonArray sheets = read_back(target)[QStringLiteral("sheets")].toArray();
  ASSERT_FALSE(sheets.isEmpty());
  EXPECT_GT(sheets[0].toObject()[QStringLiteral("max_row")].toInt(), 1) << "the main sheet holds lesson rows";
  // The hold taken for the output must be gone once the export has returned.
  EXPECT_FALSE(window.project_workflow().autosave_held());
}

TEST_F(OutputFlowsTest, AnOutputThatNoProgramOpensIsStillASuccessAndNamesItsFolder) {
  opener_.refuse = true;
  MainWindow& window = demo_window();
  window.show();
  QTest::mouseClick(window.header()->button(QStringLiteral("Export")), Qt::LeftButton);
  OutputCenterPage* output = window.workspace_pages().output_center();
  ASSERT_EQ(window.pages()->currentWidget(), output);
  // A check box reacts only on its indicator and label, so a click in the middle of a wide one can
  // miss. This one goes 8 pixels from the left edge at half height.
  QTest::mouseClick(output->override_box, Qt::LeftButton, {}, QPoint(8, output->override_box->height() / 2));
  ASSERT_TRUE(output->override_box->isChecked());
  answers_.files.push_back(path(QStringLiteral("kreta")));
  QTest::mouseClick(output->export_button, Qt::LeftButton);
  const QString workbook = path(QStringLiteral("kreta.xlsx"));
  ASSERT_TRUE(QFileInfo::exists(workbook));
  // The opener records an attempt even when it refuses, so one entry means one try and no retry.
  EXPECT_EQ(opener_.urls, QList<QUrl>{QUrl::fromLocalFile(workbook)}) << "opening was tried once";
  // The file was written, so it is listed among the recent outputs although nothing could open it.
  EXPECT_EQ(output->recent_outputs().front().path, workbook);
  // No error box after the fact: the output ends with a notice that names where it is.
  const QString notice = QStringLiteral("A fájl elkészült, de a rendszer nem nyitotta meg. A fájl mappája: %1")
                             .arg(QDir::toNativeSeparators(QFileInfo(workbook).absolutePath()));
  EXPECT_TRUE(window.host().last_notice().startsWith(notice)) << window.host().last_notice().toStdString();
  // ... in the status line, with no box to close after every export.
  EXPECT_TRUE(status().startsWith(notice)) << status().toStdString();
  EXPECT_FALSE(answers_.asked.contains(QStringLiteral("A kimenet elkészült"))) << answers_.asked.join(u'|').toStdString();

  // The same rule for a PDF from the printing center. The opener's list is not cleared, so its
  // size goes from 1 to 2.
  ASSERT_TRUE(window.page_navigator().show_output_center(QStringLiteral("print")));
  answers_.files.push_back(path(QStringLiteral("osztalyok")));
  QTest::mouseClick(window.workspace_pages().printing_center()->a4_actions->pdf_button, Qt::LeftButton);
  const QString pdf = path(QStringLiteral("osztalyok.pdf"));
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_EQ(opener_.urls.size(), 2);
  const QString pdf_notice = QStringLiteral("A fájl elkészült, de a rendszer nem nyitotta meg. A fájl mappája: %1")
                                 .arg(QDir::toNativeSeparators(QFileInfo(pdf).absolutePath()));
  EXPECT_TRUE(status().startsWith(pdf_notice)) << status().toStdString();
  EXPECT_TRUE(window.host().last_notice().startsWith(pdf_notice)) << window.host().last_notice().toStdString();
  EXPECT_FALSE(answers_.asked.contains(QStringLiteral("A kimeneti fájl nem nyitható meg")));
  EXPECT_FALSE(answers_.asked.contains(QStringLiteral("A kimenet elkészült"))) << answers_.asked.join(u'|').toStdString();
}

TEST_F(OutputFlowsTest, TheWizardWritesAPdfOfEveryClassAndANewOutputStartsAFreshWizard) {
  MainWindow& window = demo_window();
  // A guarded pointer, because the wizard is deleted later in this test and the pointer must then
  // read null instead of dangling.
  const QPointer<ExportWizardDialog> wizard = open_wizard(window, ExportKind::Pdf);
  ASSERT_NE(wizard, nullptr);
  EXPECT_TRUE(wizard->isVisible());
  EXPECT_TRUE(window.project_workflow().autosave_held()) << "no autosave changes the project under an open wizard";
  wizard->content_step->scope_combo->setCurrentText(QStringLiteral("Osztályok"));
  wizard->next();
  ASSERT_EQ(wizard->current_step(), 1);

  // The wrong extension is deliberate: osztalyok.txt has to become osztalyok.pdf in the request.
  answers_.files.push_back(path(QStringLiteral("osztalyok.txt")));
  wizard->settings_step->browse_button->click();
  const ExportSnapshot snapshot = window.workspace_pages().export_snapshot();
  // The expected name carries a fixed date, so the window has to take its day from the test setup
  // and not from the system clock.
  EXPECT_EQ(QFileInfo(answers_.starts.back()).fileName(),
            suggested_output_name(snapshot.project_name, QStringLiteral("PDF"), QStringLiteral("A-B"),
                                  QStringLiteral("pdf"), QDate(2031, 9, 2)));
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("PDF kimenet mentése")));
  const QString target = path(QStringLiteral("osztalyok.pdf"));
  EXPECT_EQ(wizard->request().output_path, target) << "the extension is replaced";
  // The demonstration timetables are incomplete: a draft lets their unplaced cards pass.
  wizard->settings_step->draft->setChecked(true);
  wizard->next();
  ASSERT_EQ(wizard->current_step(), ExportWizardDialog::CHECK_STEP);
  // The call returns after the output has ended, so the result can be read directly on the next
  // lines.
  wizard->primary();

  ASSERT_EQ(wizard->current_step(), ExportWizardDialog::RESULT_STEP) << window.host().last_notice().toStdString();
  ASSERT_TRUE(wizard->result()->success) << wizard->result()->warnings.join(u'\n').toStdString();
  EXPECT_EQ(wizard->result()->actual_output_path, target);
  EXPECT_EQ(status(), QStringLiteral("A kimenet elkészült: %1").arg(target));
  EXPECT_TRUE(opener_.urls.isEmpty()) << "the wizard opens a file only on request";
  EXPECT_EQ(window.workspace_pages().output_center()->recent_outputs().front().path, target);
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None);
  // The page count the wizard reports is compared with the file itself; the check after it rules
  // out that both are 0.
  EXPECT_EQ(pdf.pageCount(), wizard->result()->pages);
  EXPECT_GT(pdf.pageCount(), 0);

  wizard->result_step->open_button->click();
  EXPECT_EQ(opener_.urls, QList<QUrl>{QUrl::fromLocalFile(target)});

  wizard->result_step->new_output_button->click();
  // The old wizard is deleted only when events are processed, so the test waits for it. After that
  // the search below can find just the fresh wizard.
  QTRY_VERIFY(wizard.isNull());
  auto* fresh = window.findChild<ExportWizardDialog*>();
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->kind(), ExportKind::Pdf);
  EXPECT_EQ(fresh->current_step(), 0);
  EXPECT_FALSE(fresh->request().output_path.has_value()) << "a fresh wizard starts over";
  fresh->cancel();
  QTRY_VERIFY(window.findChild<ExportWizardDialog*>() == nullptr);
  // Closing the last wizard ends the hold that was in force while it was open.
  EXPECT_FALSE(window.project_workflow().autosave_held());
}

TEST_F(OutputFlowsTest, ACancelledOutputLeavesTheTargetFolderAsItWas) {
  MainWindow& window = demo_window();
  // The folder must exist beforehand: a missing folder would also list as empty, and the check
  // below would prove nothing.
  ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("kimenet"))));
  ExportWizardDialog* wizard = open_wizard(window, ExportKind::Pdf);
  ASSERT_NE(wizard, nullptr);
  wizard->next();
  wizard->set_output_path(path(QStringLiteral("kimenet/orarend.pdf")));
  wizard->settings_step->draft->setChecked(true);
  wizard->next();
  {
    // The block limits the automatic cancel to this one output; the title shows that the progress
    // dialog did appear.
    CancelOnShow cancel;
    wizard->primary();
    EXPECT_EQ(cancel.title, QStringLiteral("ZORVEK kiadás"));
  }
  EXPECT_EQ(status(), QStringLiteral("A kimenet megszakítva; a célfájl változatlan maradt."));
  // After a cancel the wizard is back on its check step with the create button enabled, so the
  // output can be started again.
  EXPECT_FALSE(wizard->processing());
  EXPECT_EQ(wizard->current_step(), ExportWizardDialog::CHECK_STEP);
  EXPECT_TRUE(wizard->footer->create_button->isEnabled());
  // Hidden and system entries are listed too, so a temporary file left behind would be noticed as
  // well as a half-written target.
  EXPECT_TRUE(QDir(path(QStringLiteral("kimenet")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .isEmpty());
  // The wizard has to go before the output center can export by itself in the second half.
  wizard->cancel();

  window.page_navigator().show_output_center();
  OutputCenterPage* page = window.workspace_pages().output_center();
  // The override is ticked only if the page offers it, since a hidden one means that it is not
  // needed.
  if (!page->override_box->isHidden()) page->override_box->setChecked(true);
  answers_.files.push_back(path(QStringLiteral("kimenet/kreta.xlsx")));
  {
    CancelOnShow cancel;
    page->export_button->click();
  }
  EXPECT_EQ(status(), QStringLiteral("Az export megszakítva; a célfájl változatlan maradt."));
  EXPECT_TRUE(opener_.urls.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("kimenet/kreta.xlsx"))));
}

TEST_F(OutputFlowsTest, ABlockedWizardOutputShowsItsFailureOnTheResultStep) {
  MainWindow& window = demo_window();
  ExportWizardDialog* wizard = open_wizard(window, ExportKind::Pdf);
  ASSERT_NE(wizard, nullptr);
  wizard->next();
  wizard->set_output_path(path(QStringLiteral("vegleges.pdf")));
  const ExportSnapshot snapshot = window.workspace_pages().export_snapshot();
  const qsizetype boxes = answers_.asked.size();
  // A final PDF of an incomplete timetable: the window's own check blocks it.
  window.output_flows().export_wizard().execute_request(*wizard, snapshot, wizard->request());
  ASSERT_TRUE(wizard->result().has_value());
  EXPECT_FALSE(wizard->result()->success);
  // The code tells a blocked export from one that failed while writing; the summary gives the
  // result step something to show.
  EXPECT_EQ(wizard->result()->diagnostic_code, QStringLiteral("export_blocked"));
  EXPECT_FALSE(wizard->result()->preflight_summary.isEmpty());
  EXPECT_TRUE(window.host().last_notice().startsWith(QStringLiteral("A kimenet az ellenőrzési hibák miatt nem készíthető el.")));
  EXPECT_EQ(status(), QStringLiteral("A kimenet nem készült el; ellenőrizd a részleteket"));
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("vegleges.pdf"))));
  // The count is taken before the call, so a box of any title would be noticed.
  EXPECT_EQ(answers_.asked.size(), boxes) << "no box opens for a failed output";
}

// Plays a task that is past its last cancellation check. The task waits in a worker thread while a
// timer in the window's thread looks at the project, presses cancel and then lets the task end.
TEST_F(OutputFlowsTest, AnOutputThatReturnedCountsAsFinishedAndTheAutosaveWaitsForIt) {
  MainWindow& window = make_window();
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("tarto.zorvek"))));
  window.project_service().mark_domain_changed();
  ASSERT_TRUE(window.project_service().dirty());
  // With 1 ms the autosave is due almost at once, so only the hold can keep the project dirty
  // while the output runs.
  window.project_workflow().autosave_timer()->setInterval(1);
  window.project_workflow().autosave_timer()->start();

  // These two flags pass between the worker and the window's thread and must be atomic. The other
  // two variables are touched only in the window's thread.
  std::atomic<bool> started{false};
  std::atomic<bool> released{false};
  bool dirty_while_running = false;
  QString label_after_cancel;
  QTimer poll;
  // Runs while `run_output_worker` waits, which works because the wait keeps processing events.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("OutputProgressDialog"));
    // Nothing happens before the task has started and its dialog exists, and nothing more after
    // the release, so the steps below run once.
    if (!started || progress == nullptr || released) return;
    // The autosave fell due before the task started: held, it has not saved.
    dirty_while_running = window.project_service().dirty();
    progress->findChild<QPushButton*>()->click();
    // The second press checks that a repeated cancel is harmless: the first has already disabled
    // the button and changed the label.
    progress->findChild<QPushButton*>()->click();
    label_after_cancel = progress->labelText();
    EXPECT_FALSE(progress->findChild<QPushButton*>()->isEnabled());
    // Comes last, because the task may end at once and take the progress dialog with it.
    released = true;
  });
  poll.start(5);
  const std::any result =
      window.output_flows().run_output_worker(QStringLiteral("Próba"), [&](const CancellationTest&) -> std::any {
        // Tells the poll that the task is running. The task never consults its cancellation test,
        // so the cancel cannot stop it and its result has to come back unchanged.
        started = true;
        while (!released) QThread::msleep(2);
        return ExportResult{.success = true, .rows = 7};
      });
  poll.stop();
  EXPECT_EQ(std::any_cast<ExportResult>(result).rows, 7) << "a cancel after the task's last check changes nothing";
  EXPECT_TRUE(dirty_while_running);
  EXPECT_EQ(label_after_cancel, QStringLiteral("Megszakítás folyamatban…"));
  // The autosave needs the event loop, so the test waits with events running, for at most 10
  // seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window.project_service().dirty(); }, 10'000))
      << "the held autosave runs once the output is over";
}

// Checks the name functions alone, with no window and no file: the paths below are plain text and
// are never opened.
TEST(OutputFileNames, FollowTheProjectProfileScopeLayoutWeekAndPaper) {
  // The slash cannot stay in a file name: "2025/26" must come out as "2025_26".
  ExportSnapshot snapshot{.project_name = QStringLiteral("Minta Iskola 2025/26")};
  snapshot.profiles.push_back({.id = QStringLiteral("p1"), .name = QStringLiteral("Nappali")});
  const QDate start(2025, 9, 1);
  const QDate end(2026, 6, 18);
  EXPECT_EQ(kreta_output_file_name(snapshot, QStringLiteral("p1"), start, end),
            QStringLiteral("ZORVEK_Minta Iskola 2025_26_Nappali_KRETA_2025-09-01_2026-06-18.xlsx"));
  // No profile has the id p9, so a fixed word takes the place of the profile's name and the rest
  // of the name stays the same.
  EXPECT_EQ(kreta_output_file_name(snapshot, QStringLiteral("p9"), start, end),
            QStringLiteral("ZORVEK_Minta Iskola 2025_26_REVOZAZ_KRETA_2025-09-01_2026-06-18.xlsx"));
  // In the A4 rows the name follows scope and selection: two classes give OSSZES, the single
  // teacher t7 gives its id, and the aggregate mode does not show. In the A3 rows scope and
  // selection both read OSSZES, even for the single room r1, and the layout comes from the
  // aggregate mode, with a fixed word for an unknown one. Both weeks are written as A-B.
  const struct {
    TimetableScope scope;
    QStringList selected;
    const char* aggregate_mode;
    WeekSelection week;
    const char* paper;
    const char* expected;
  } pdfs[] = {
      {TimetableScope::Classes, {"k1", "k2"}, "entity_pages", WeekSelection::Both, "A4",
       "ZORVEK_Minta Iskola 2025_26_OSZTALY_OSSZES_EGYENI_A-B_A4.pdf"},
      {TimetableScope::Teachers, {"t7"}, "day_overview", WeekSelection::A, "A4",
       "ZORVEK_Minta Iskola 2025_26_TANAR_t7_EGYENI_A_A4.pdf"},
      {TimetableScope::Rooms, {"r1"}, "day_overview", WeekSelection::A, "A3",
       "ZORVEK_Minta Iskola 2025_26_OSSZES_OSSZES_NAPI_ATTEKINTO_A_A3.pdf"},
      {TimetableScope::Subjects, {}, "poster_2x2", WeekSelection::B, "A3",
       "ZORVEK_Minta Iskola 2025_26_OSSZES_OSSZES_FALI_POSZTER_2X2_B_A3.pdf"},
      {TimetableScope::Classes, {}, "no_such_layout", WeekSelection::Both, "A3",
       "ZORVEK_Minta Iskola 2025_26_OSSZES_OSSZES_REVOZAZ_A-B_A3.pdf"},
  };
  for (const auto& pdf : pdfs) {
    EXPECT_EQ(print_center_pdf_name(snapshot, pdf.scope, pdf.selected, QString::fromLatin1(pdf.aggregate_mode),
                                    pdf.week, QString::fromLatin1(pdf.paper)),
              QString::fromUtf8(pdf.expected));
  }
  // Another extension is replaced, and a matching one is kept as typed, even in capitals. Only the
  // last suffix of the file name counts: the dot in the folder v1.0 is left alone, and
  // orarend.2026.xlsx does not change.
  const struct {
    const char* chosen;
    const char* expected;
  } extensions[] = {
      {"/tmp/orarend", "/tmp/orarend.xlsx"},
      {"/tmp/orarend.csv", "/tmp/orarend.xlsx"},
      {"/tmp/orarend.XLSX", "/tmp/orarend.XLSX"},
      {"/tmp/v1.0/orarend", "/tmp/v1.0/orarend.xlsx"},
      {"/tmp/orarend.2026.xlsx", "/tmp/orarend.2026.xlsx"},
  };
  for (const auto& extension : extensions) {
    EXPECT_EQ(with_output_extension(QString::fromLatin1(extension.chosen), QStringLiteral(".xlsx")),
              QString::fromLatin1(extension.expected));
  }
}

TEST_F(OutputFlowsTest, ThePrintKeyShowsThePrintingCenterWhoseOwnPreviewItThenReaches) {
  MainWindow& window = demo_window();
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QAction* print_action = nullptr;
  // The window's print action has no accessor used here, so it is found by its text; the assertion
  // below catches a changed text.
  for (QAction* action : window.actions()) {
    if (action->text() == QStringLiteral("Nyomtatási előnézet")) print_action = action;
  }
  ASSERT_NE(print_action, nullptr);
  // The first press goes to the window's action, which only shows the printing center and prints
  // nothing.
  QTest::keySequence(&window, QKeySequence::Print);
  PrintingCenterPage* page = window.workspace_pages().printing_center();
  ASSERT_EQ(window.pages()->currentWidget(), page);
  EXPECT_EQ(window.page_navigator().current_context(), QStringLiteral("Nyomtatás"));
  EXPECT_EQ(status(), QStringLiteral("Nyomtatás · A4/A3 előnézetek, PDF-ek és nyomtatási csomagok"));
  // Two enabled shortcuts with the same key are ambiguous in Qt and neither is triggered, so the
  // window's action has to be off while the page's own is on.
  EXPECT_FALSE(print_action->isEnabled()) << "the page's own print key is the only one";
  ASSERT_FALSE(page->selected_entity_ids().isEmpty()) << "every timetable is selected on first show";

  // The same key now reaches the page's preview. The fake preview draws its pages and closes at
  // once, so the status already has the page count when the call returns.
  QTest::keySequence(&window, QKeySequence::Print);
  EXPECT_TRUE(status().startsWith(QStringLiteral("Előnézet bezárva · "))) << status().toStdString();
  // A count of 0 would mean that the preview closed without drawing anything.
  EXPECT_FALSE(status().startsWith(QStringLiteral("Előnézet bezárva · 0 oldal")));
  window.host().show_editor();
  // Leaving the page gives the key back to the window's action.
  EXPECT_TRUE(print_action->isEnabled());
}

TEST_F(OutputFlowsTest, ThePrintingCenterWritesAPdfOfEveryClassWithoutAQuestionOfItsOwn) {
  MainWindow& window = demo_window();
  ASSERT_TRUE(window.page_navigator().show_output_center(QStringLiteral("print")));
  PrintingCenterPage* page = window.workspace_pages().printing_center();
  ASSERT_EQ(page->individual_request().scope, TimetableScope::Classes);
  const QString target = path(QStringLiteral("osztalyok.pdf"));
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  // These bytes are not a PDF, so a target that loads as one later proves that it was replaced.
  existing.write("régi");
  existing.close();
  // Without the extension, so the flow itself arrives at the existing osztalyok.pdf. No answer to
  // a question is queued.
  answers_.files.push_back(path(QStringLiteral("osztalyok")));
  page->a4_actions->pdf_button->click();

  ASSERT_TRUE(answers_.asked.contains(QStringLiteral("Órarendi PDF mentése")));
  EXPECT_TRUE(answers_.starts.back().endsWith(QStringLiteral("_OSZTALY_OSSZES_EGYENI_A-B_A4.pdf")))
      << answers_.starts.back().toStdString();
  EXPECT_EQ(status(), QStringLiteral("A PDF elkészült: %1").arg(target));
  EXPECT_EQ(opener_.urls, QList<QUrl>{QUrl::fromLocalFile(target)});
  EXPECT_EQ(window.workspace_pages().output_center()->recent_outputs().front().path, target);
  QPdfDocument pdf;
  ASSERT_EQ(pdf.load(target), QPdfDocument::Error::None) << "the old file was replaced";
  // At least, not exactly: a timetable may take more than one page.
  EXPECT_GE(pdf.pageCount(), page->selected_entity_ids().size()) << "every class has its timetable";

  // The second window is made after the factories are replaced, so its print dialog answers with a
  // refusal; the first window was made with the accepting ones.
  print_factories_ = fake_printing(path(QStringLiteral("nyomtato.pdf")), QDialog::Rejected);
  MainWindow& refusing = demo_window();
  refusing.page_navigator().show_output_center(QStringLiteral("print"));
  refusing.workspace_pages().printing_center()->a4_actions->print_button->click();
  EXPECT_EQ(status(), QStringLiteral("A nyomtatás megszakítva; a projekt nem változott."));
}

TEST_F(OutputFlowsTest, TheWizardPreviewsAndPrintsThroughTheNativeDialogs) {
  MainWindow& window = demo_window();
  QPointer<ExportWizardDialog> preview = open_wizard(window, ExportKind::PrintPreview);
  ASSERT_NE(preview, nullptr);
  // Two steps lead to the check step without an output path, since a preview does not write a file
  // the person has chosen.
  preview->next();
  preview->next();
  preview->primary();
  ASSERT_TRUE(preview->result().has_value());
  EXPECT_TRUE(preview->result()->success);
  // A preview that is closed without printing counts as a success, with a code of its own and the
  // number of pages drawn.
  EXPECT_EQ(preview->result()->diagnostic_code, QStringLiteral("preview_closed"));
  EXPECT_GT(preview->result()->pages, 0);
  EXPECT_EQ(status(), QStringLiteral("A natív nyomtatási előnézet bezárult"));
  preview->cancel();
  // The first wizard must be gone before the next one is opened, because `open_wizard` returns a
  // wizard found among the window's children.
  QTRY_VERIFY(preview.isNull());

  ExportWizardDialog* print = open_wizard(window, ExportKind::Print);
  ASSERT_NE(print, nullptr);
  print->next();
  print->next();
  print->primary();
  ASSERT_TRUE(print->result().has_value());
  EXPECT_TRUE(print->result()->success) << print->result()->warnings.join(u'\n').toStdString();
  EXPECT_GT(print->result()->pages, 0);
  EXPECT_EQ(status(), QStringLiteral("Nyomtatás elküldve · %1 oldal").arg(print->result()->pages));
  QPdfDocument printed;
  ASSERT_EQ(printed.load(path(QStringLiteral("nyomtato.pdf"))), QPdfDocument::Error::None);
  // The preview and the print share one output file and the print comes last, so the pages counted
  // here are those of the print.
  EXPECT_EQ(printed.pageCount(), print->result()->pages);
}

TEST_F(OutputFlowsTest, AnEditWhileTheOutputCenterIsShownRefreshesItsReadiness) {
  MainWindow& window = demo_window();
  ASSERT_TRUE(window.page_navigator().show_output_center());
  OutputCenterPage* page = window.workspace_pages().output_center();
  ASSERT_FALSE(window.project_service().dirty());
  EXPECT_TRUE(page->unsaved_banner->isHidden());
  // No call to the page follows: the change alone must make it show the banner.
  window.project_service().mark_domain_changed();
  EXPECT_FALSE(page->unsaved_banner->isHidden()) << "the page shows the edited, unsaved state";
}

TEST_F(OutputFlowsTest, AnExistingKretaTargetIsReplacedOnlyAfterAYes) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("kerdes.zorvek"))));
  const QString target = path(QStringLiteral("kreta.xlsx"));
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("régi");
  existing.close();
  answers_.files.push_back(target);
  // The one queued answer is a no to the overwrite question.
  answers_.questions.push_back(false);
  window.output_flows().start_kreta_export(QDate(2025, 9, 1), QDate(2026, 6, 18), true);
  EXPECT_EQ(answers_.asked.last(), QStringLiteral("Létező fájl felülírása"));
  EXPECT_EQ(answers_.question_texts.last(), QStringLiteral("A fájl már létezik:\n%1\n\nFelülírod?\n").arg(target));
  // After the no the old bytes are still there, and nothing is opened.
  EXPECT_EQ(file_bytes(target), QByteArray("régi"));
  EXPECT_TRUE(opener_.urls.isEmpty());
}

TEST_F(OutputFlowsTest, TheWizardReplacesAnExistingTargetOnlyAfterAYes) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("felulir.zorvek"))));
  const QString target = path(QStringLiteral("meglevo.pdf"));
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("régi");
  existing.close();
  ExportWizardDialog* wizard = open_wizard(window, ExportKind::Pdf);
  ASSERT_NE(wizard, nullptr);
  wizard->content_step->scope_combo->setCurrentText(QStringLiteral("Osztályok"));
  wizard->next();
  wizard->set_output_path(target);
  wizard->settings_step->draft->setChecked(true);
  // This policy makes the wizard ask before it replaces a file; the entry is chosen by its visible
  // text.
  wizard->settings_step->overwrite_policy->setCurrentText(QStringLiteral("Felülírás külön megerősítéssel"));
  wizard->next();
  // The answers are used in order: the first press of the primary button gets the no, the second
  // gets the yes.
  answers_.questions = {false, true};
  wizard->primary();
  EXPECT_EQ(answers_.asked.last(), QStringLiteral("Létező fájl felülírása"));
  // A no is not a failure: the wizard stays on its check step with the file untouched, and the
  // same button can be pressed again.
  EXPECT_FALSE(wizard->processing());
  EXPECT_EQ(wizard->current_step(), ExportWizardDialog::CHECK_STEP);
  EXPECT_EQ(file_bytes(target), QByteArray("régi"));

  // Nothing was changed in between, so the request is the same and only the answer differs.
  wizard->primary();
  ASSERT_EQ(wizard->current_step(), ExportWizardDialog::RESULT_STEP);
  ASSERT_TRUE(wizard->result()->success) << wizard->result()->warnings.join(u'\n').toStdString();
  QPdfDocument pdf;
  EXPECT_EQ(pdf.load(target), QPdfDocument::Error::None) << "the old file was replaced";
}

TEST_F(OutputFlowsTest, AProducedFileThatIsGoneIsReportedAndAnOpenDialogIsRaisedInsteadOfTheWizard) {
  MainWindow& window = demo_window();
  // The path was never written, so the flow reports the missing file in the status line and as the
  // last notice, and does not call the opener.
  EXPECT_FALSE(window.output_flows().open_export_result(path(QStringLiteral("nincs.pdf"))));
  EXPECT_EQ(status(), QStringLiteral("A kimeneti fájl nem nyitható meg: A létrehozott kimeneti fájl nem található."));
  EXPECT_EQ(window.host().last_notice(), QStringLiteral("A létrehozott kimeneti fájl nem található."));
  // Here the folder is missing as well, so there is nothing to show either.
  EXPECT_FALSE(window.output_flows().open_export_result_folder(path(QStringLiteral("nincs/nincs.pdf"))));
  EXPECT_TRUE(opener_.urls.isEmpty());

  QDialog* settings = window.commands().open_settings_dialog();
  ASSERT_NE(settings, nullptr);
  // The open settings dialog is returned in place of a wizard, and the search below confirms that
  // none was created behind it.
  EXPECT_EQ(window.output_flows().export_wizard().open(), settings);
  EXPECT_EQ(window.findChild<ExportWizardDialog*>(), nullptr);
  // Closes the dialog before the test ends, so it does not stay open while the window is taken
  // down.
  settings->reject();
}

}  // namespace
}  // namespace zorvek::testing
