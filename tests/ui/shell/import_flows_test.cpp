/*
 * Checks the import flows from the main window down to the wizard run: recognising a source,
 * running a step in the background, committing, and what the window tells the person or the log.
 * Background steps spin an event loop in the calling thread, so the tests queue timers beforehand
 * and act from them while the step or a modal dialog is still open. File choices and the wizard
 * are scripted through the fixture's answers, except where the real dialog is the thing under
 * test. The tests at the end need no window and check the rows of the guided entry lists.
 */
#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "local_logging/local_logging.h"
#include "tests/importing/workbook_fixture.h"
#include "tests/local_logging/log_test_support.h"
#include "tests/ui/shell/scripted_wizard_run.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/import/import_center_page.h"
#include "ui/import/import_wizard_dialog.h"
#include "ui/import/import_wizard_result_page.h"
#include "ui/import/import_wizard_result_step.h"
#include "ui/shell/import_dialogs.h"
#include "ui_system/components/wizard_bars.h"
#include "ui/shell/background_work.h"
#include "ui/shell/guided_entry_rows.h"
#include "ui/shell/import_flows.h"
#include "ui_system/components/busy_overlay.h"
#include "ui_system/components/buttons.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoCommand>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>

namespace zorvek::testing {
namespace {

using ImportFlowsTest = WindowFixture;
using test::write_xlsx;

// The one text expected for a second worker, whether it arrives as an exception or as a notice
// from the import center.
const QString BUSY = QStringLiteral("Már folyamatban van egy importellenőrzés.");

void write_flow_teachers(const QString& path, int rows) {
  std::vector<QStringList> table{{QStringLiteral("Tanár neve"), QStringLiteral("Oktatási azonosító"),
                                  QStringLiteral("Munkakör")}};
  for (int row = 1; row <= rows; ++row) {
    // The identifier is a 7 followed by the row number padded with zeros to ten digits, eleven
    // digits in all. Row 1 gives 70000000001 and row 12 gives 70000000012, so the rows never share
    // one.
    table.push_back({QStringLiteral("Tanár %1").arg(row), QStringLiteral("7%1").arg(row, 10, 10, QChar(u'0')),
                     QStringLiteral("Tanár")});
  }
  write_xlsx(path, {{.name = QStringLiteral("Tanárok"), .rows = table}});
}

// Without prompts the flows cannot ask which source is meant, so an undecided workbook has to end
// the import. The test also checks that the import step is over and the project equals its earlier
// copy.
TEST_F(ImportFlowsTest, AnAmbiguousWorkbookWithoutPromptsEndsWithTheStatusTextAndNoWizard) {
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  // "Név" and "Kategória" are column titles of several master-data sheets.
  const QString workbook = path(QStringLiteral("ketes.xlsx"));
  write_xlsx(workbook, {{.name = QStringLiteral("Munka1"),
                         .rows = {{QStringLiteral("Név"), QStringLiteral("Kategória")},
                                  {QStringLiteral("Kiss Anna"), QStringLiteral("Tanár")}}}});
  // A copy taken before the import, so the later comparison covers the whole project and not just
  // the teachers.
  const ProjectAggregate before = service_->project();
  EXPECT_FALSE(window.import_flows().open_import_file(std::nullopt, workbook));
  EXPECT_EQ(status(), QStringLiteral("A forrástípus nem dönthető el egyértelműen"));
  EXPECT_TRUE(answers_.choices.isEmpty()) << "no choice is offered without prompts";
  EXPECT_EQ(service_->project(), before);
  EXPECT_FALSE(window.background_work().import_step_running());
}

// The diagnostics log keeps one line per refused import, under the shell's category and with
// the failure's kind or code, never the pasted or read values themselves.
TEST_F(ImportFlowsTest, ARefusedImportLeavesOneCategorisedLineWithItsCauseInTheDiagnosticsLog) {
  // One window and one project serve both cases, since neither import gets far enough to change
  // anything.
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  const QString workbook = path(QStringLiteral("ismeretlen.xlsx"));
  // The column titles belong to no known source, while the row below holds a name that must not
  // turn up in the log.
  write_xlsx(workbook, {{.name = QStringLiteral("Munka1"),
                         .rows = {{QStringLiteral("Alma"), QStringLiteral("Körte")},
                                  {QStringLiteral("Kiss Anna"), QStringLiteral("Tanár")}}}});
  struct Case {
    const char* name;
    std::function<bool()> import;
    QString line;
  };
  // A null character in the middle of the name makes the cell unacceptable, although its header is
  // a valid teacher column. The refusal therefore concerns the value and not the source.
  const QString refused_cell = QStringLiteral("Tanár neve\nKiss ") + QChar(u'\0') + QStringLiteral("Anna");
  for (const Case& c :
       {Case{"a workbook of no known source",
             [&] { return window.import_flows().open_import_file(std::nullopt, workbook); },
             QStringLiteral(" WARNING zorvek_v2 Import rejected safely: source_unknown")},
        Case{"a paste with a refused cell",
             [&] { return window.import_flows().open_import_clipboard(TEACHERS_V1.contract_id, refused_cell); },
             QStringLiteral(" WARNING zorvek_v2 Clipboard import rejected: invalid_value")}}) {
    SCOPED_TRACE(c.name);
    // Each case logs into its own folder, so the count of one line cannot be disturbed by what the
    // case before it wrote.
    QTemporaryDir logs;
    const std::optional<QString> log = configure_local_logging(logs.path());
    ASSERT_TRUE(log.has_value());
    EXPECT_FALSE(c.import());
    const QStringList lines = read_lines(*log);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    // Compared from the level to the end of the line, which leaves whatever stands before it out
    // of the test.
    EXPECT_TRUE(lines[0].endsWith(c.line)) << lines[0].toStdString();
    EXPECT_FALSE(lines[0].contains(QStringLiteral("Kiss")));
  }
}

// The first step holds its thread until release is set, and all the competing requests are made
// from a timer that fires inside its event loop. They have to be refused at once: waiting for the
// first step there would block the very code that lets it finish.
TEST_F(ImportFlowsTest, ASecondWorkerIsRefusedAndTheRunningOneGoesOn) {
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  std::atomic<bool> release{false};
  QString refusal;
  QString requested_notice;
  bool closing_refused = false;
  bool opening_refused = false;
  QTimer::singleShot(0, &window, [&] {
    try {
      // The second step is turned away with an exception instead of being queued. Its value 2
      // differs from the 1 of the first step, so the result below shows which task was answered.
      window.background_work().run_import_step(QStringLiteral("második"), [](const CancellationTest&) { return std::any(2); });
    } catch (const ZorvekError& error) {
      refusal = error.message();
    }
    // A request of the import center meets the same refusal and ends on its own.
    answers_.files.push_back(path(QStringLiteral("nincs.xlsx")));
    // Sent as a signal, the way a click on the page would arrive. No caller is there to catch an
    // exception, so the refusal has to come back as a notice.
    emit window.import_flows().import_center()->masterFileRequested();
    requested_notice = window.host().last_notice();
    // Nothing may pull the project from under the running step.
    closing_refused = !window.close();
    // Closing and opening are both attempted before release is set, so neither can succeed merely
    // because the step had already ended.
    opening_refused = !window.project_workflow().open_project(project_file(QStringLiteral("masik.zorvek")));
    release = true;
  });
  const std::any result = window.background_work().run_import_step(QStringLiteral("első"), [&](const CancellationTest& cancelled) {
    while (!release && !cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return std::any(1);
  });
  // The running step returns its own value, so none of the refused requests cancelled or replaced
  // it.
  EXPECT_EQ(std::any_cast<int>(result), 1);
  EXPECT_EQ(refusal, BUSY);
  EXPECT_EQ(requested_notice, BUSY);
  EXPECT_TRUE(closing_refused);
  EXPECT_TRUE(opening_refused);
  EXPECT_FALSE(window.background_work().import_step_running());
}

// What counts is the request and not how the task ends. In one case the task notices the
// cancellation and throws; in the other it returns a normal 5, which the step has to discard and
// report as cancelled all the same.
TEST_F(ImportFlowsTest, CancellingOnTheOverlayEndsTheTaskAsCancelledAlsoWhenItFinishedMeanwhile) {
  MainWindow& window = make_window(false);
  struct Case {
    const char* name;
    bool task_ignores_cancel;
  };
  for (const Case& c : {Case{"the task stops at its next check", false},
                        Case{"the task returned after the request", true}}) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> cancel_clicked{false};
    QString detail;
    // The delay lets the step start and put up its overlay, which the callback then looks for
    // among the window's children.
    QTimer::singleShot(20, &window, [&] {
      auto* overlay = window.findChild<ZorvekBusyOverlay*>();
      ASSERT_NE(overlay, nullptr);
      overlay->cancel_button->click();
      // A second click changes nothing more.
      overlay->cancel_button->click();
      detail = overlay->detail_label->text();
      // Set after the clicks and the reading of the label, so the task that ignores cancellation
      // cannot return before the cancellation has been requested.
      cancel_clicked = true;
    });
    bool cancelled_error = false;
    try {
      window.background_work().run_import_step(QStringLiteral("hosszú"), [&](const CancellationTest& cancelled) {
        while (!cancel_clicked) {
          // The throw is left out for the ignoring task, which keeps waiting for the click and
          // then returns as if nothing had happened.
          if (!c.task_ignores_cancel && cancelled()) throw ImportCancelledError();
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return std::any(5);
      });
    } catch (const ImportCancelledError&) {
      cancelled_error = true;
    }
    EXPECT_TRUE(cancelled_error);
    EXPECT_EQ(detail, QStringLiteral("A folyamat biztonságos leállítása folyamatban van; a projekt nem változik."));
    EXPECT_FALSE(window.background_work().import_step_running());
  }
}

// Both wizards end as Committed, so the ending alone cannot decide about the history. With an
// unchanged project the earlier entry stays and the count remains 1; after a published change it
// drops to 0.
TEST_F(ImportFlowsTest, OnlyACommitThatChangedTheProjectClearsTheUndoHistory) {
  struct Case {
    const char* name;
    bool changes_project;
    int undo_count_after;
  };
  for (const Case& c : {Case{"a commit that changed nothing", false, 1}, Case{"a committed change", true, 0}}) {
    SCOPED_TRACE(c.name);
    MainWindow& window = make_window(false);
    ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
    const QString workbook = path(QStringLiteral("tanarok.xlsx"));
    write_flow_teachers(workbook, 3);
    // An empty command stands for an earlier edit. It changes nothing itself, so a change in the
    // count can come only from how the import treats the stack.
    window.session().commands().undo_stack().push(new QUndoCommand(QStringLiteral("korábbi szerkesztés")));
    ASSERT_EQ(window.session().commands().undo_stack().count(), 1);
    ImportWizardRequest seen;
    answers_.imports.import_wizard = [&](QWidget*, ImportWizardRequest request, ImportWizardRequests) {
      // Kept for the checks after the import, when the wizard and its request are otherwise gone.
      seen = request;
      // The wizard commits (which may change nothing) and ends accepted.
      return std::make_unique<ScriptedWizardRun>(ScriptedWizardRun::Ending::Committed, [&](QWidget*) {
        if (!c.changes_project) return;
        // The change is made on a copy and published through the service, not through the undo
        // stack, so the count is not raised by the change itself.
        ProjectAggregate copy = service_->project();
        copy.metadata.notes = QStringLiteral("importált");
        service_->publish_candidate(std::move(copy));
      });
    };
    EXPECT_TRUE(window.import_flows().open_import_file(TEACHERS_V1.contract_id, workbook));
    EXPECT_EQ(window.session().commands().undo_stack().count(), c.undo_count_after);
    EXPECT_FALSE(seen.embedded) << "master data runs in a dialog";
    // The session held by the request shows that the master-data review was prepared, and not that
    // of another kind of import.
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<ImportReviewSession>>(seen.session));
    EXPECT_EQ(status(), QStringLiteral("Az import kész."));
  }
}

// Classes pasted from the clipboard go through the workbook import, but they are no KRÉTA
// export: the wizard that opens is titled for what is imported.
TEST_F(ImportFlowsTest, PastedClassesAreImportedUnderTheirOwnTitleNotAsAKretaImport) {
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  QString title;
  QString window_title;
  // Builds the program's own wizard just to read its titles and then hands back a scripted run in
  // its place. No modal dialog has to be driven, and the real one is destroyed when this function
  // returns.
  answers_.imports.import_wizard = [&](QWidget* parent, ImportWizardRequest request, ImportWizardRequests requests) {
    const std::unique_ptr<ImportWizardRun> real =
        standard_import_dialogs().import_wizard(parent, std::move(request), std::move(requests));
    auto* dialog = qobject_cast<ImportWizardDialog*>(real->widget());
    // If the widget were of another type both titles would stay empty, and the comparisons at the
    // end would fail.
    if (dialog != nullptr) {
      title = dialog->header->title->text();
      window_title = dialog->windowTitle();
    }
    return std::make_unique<ScriptedWizardRun>(ScriptedWizardRun::Ending::Rejected, [](QWidget*) {});
  };
  // The result is false because the scripted run ends as Rejected; the titles were read before
  // that.
  EXPECT_FALSE(window.import_flows().open_import_clipboard(CLASSES_V1.contract_id,
                                                           QStringLiteral("Osztály neve\n9.D\n9.E\n")));
  EXPECT_EQ(title, QStringLiteral("Beillesztett adatok importálása · Osztályok"));
  EXPECT_EQ(window_title, QStringLiteral("Beillesztett adatok importálása · Osztályok – ZORVEK Ridevuz"));
}

// "Új import" on the result of a master-data import asks for the next file, as its name says,
// instead of only closing the wizard.
TEST_F(ImportFlowsTest, NewImportOnTheResultPageAsksForTheNextFile) {
  MainWindow& window = make_window(true);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  answers_.imports = standard_import_dialogs();
  const QString workbook = path(QStringLiteral("tanarok.xlsx"));
  write_flow_teachers(workbook, 2);
  // One workbook is queued for the first question. The second question is only counted, and no
  // further import is prepared for it.
  answers_.files = {workbook};
  window.show();
  bool clicked = false;
  QTimer drive;
  drive.setInterval(10);
  QObject::connect(&drive, &QTimer::timeout, [&] {
    auto* wizard = qobject_cast<ImportWizardDialog*>(QApplication::activeModalWidget());
    // Ticks that come before the wizard is visible do nothing, and neither do those after the
    // button was pressed, so a later dialog is not driven by accident.
    if (wizard == nullptr || !wizard->isVisible() || clicked) return;
    // Steps 0 and 1 are passed with next, step 2 commits through the primary button, and anything
    // beyond is the result page. Reading the step on each tick lets a step that takes longer
    // simply be met again.
    if (wizard->current_step() < 2) {
      wizard->next();
    } else if (wizard->current_step() == 2) {
      wizard->primary();
    } else {
      clicked = true;
      QTest::mouseClick(wizard->result_step->master_page->new_import, Qt::LeftButton);
    }
  });
  // Started before the import, because the next call does not return until the wizard has been
  // left.
  drive.start();
  EXPECT_TRUE(window.import_flows().open_import_file());
  drive.stop();
  ASSERT_TRUE(clicked) << "the import reached its result";
  EXPECT_EQ(answers_.asked.count(QStringLiteral("KRÉTA importfájl kiválasztása")), 2) << answers_.asked.join(u',').toStdString();
}

// The master-data road cannot take a teaching-assignment contract. The test fixes when this is
// said: the file question is asked first, and the notice follows. No workbook is written under the
// chosen path, so the refusal does not rest on its content.
TEST_F(ImportFlowsTest, ATeachingAssignmentContractIsRefusedOnTheMasterDataRoadAfterTheFilePick) {
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  answers_.files.push_back(path(QStringLiteral("ttf.xlsx")));
  EXPECT_FALSE(window.import_flows().open_import_file(KRETA_TEACHING_ASSIGNMENTS_V1.contract_id, std::nullopt, false));
  EXPECT_TRUE(answers_.asked.contains(QStringLiteral("KRÉTA importfájl kiválasztása")));
  EXPECT_TRUE(window.host().last_notice().startsWith(QStringLiteral("A tantárgyfelosztást")));
}

// One key has two meanings depending on the page in front, and the caption of the file question
// tells which of them was taken.
TEST_F(ImportFlowsTest, TheOpenKeyPicksAWorkbookOnTheImportCenterAndAProjectElsewhere) {
  MainWindow& window = make_window(false);
  ASSERT_TRUE(window.project_workflow().open_project(project_file(QStringLiteral("iskola.zorvek"))));
  QAction* open = nullptr;
  // The action is found by its shortcut, so the test does not depend on its text or on its place
  // in a menu.
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->shortcut() == QKeySequence(QKeySequence::Open)) open = action;
  }
  ASSERT_NE(open, nullptr);
  struct Case {
    std::function<bool()> show;
    QString caption;
  };
  for (const Case& c : {Case{[&] { return window.page_navigator().show_import_center(); },
                             QStringLiteral("KRÉTA importfájl kiválasztása")},
                        Case{[&] { return window.host().show_editor(); }, QStringLiteral("ZORVEK projekt megnyitása")}}) {
    SCOPED_TRACE(c.caption.toStdString());
    ASSERT_TRUE(c.show());
    // Cleared after the page is shown and before the key is used, so the list holds just the
    // question asked by the action.
    answers_.asked.clear();
    open->trigger();
    // Comparing the whole list also rules out that both questions are asked one after the other.
    EXPECT_EQ(answers_.asked, QStringList{c.caption});
  }
}

// The three teachers are added out of order, and each differs in one thing that could affect
// sorting or the detail text: letter case, id, sort order, missing specialty, inactive state.
TEST(GuidedEntryRows, DetailsNameTheSpecialtyCodeAndLinkedClassesWithoutStraySeparators) {
  ProjectAggregate project;
  project.teachers.insert_or_assign(QStringLiteral("t2"), Teacher{.id = QStringLiteral("t2"), .name = QStringLiteral("béla"),
                                                                  .specialty = QString(), .active = false});
  project.teachers.insert_or_assign(QStringLiteral("t1"), Teacher{.id = QStringLiteral("t1"), .name = QStringLiteral("Béla"),
                                                                  .specialty = QStringLiteral("matematika")});
  project.teachers.insert_or_assign(QStringLiteral("t0"), Teacher{.id = QStringLiteral("t0"), .name = QStringLiteral("Zoltán"),
                                                                  .specialty = QStringLiteral("fizika"), .sort_order = -1});
  const std::vector<ManualEntry> teachers = guided_entry_rows(project, QStringLiteral("teachers"));
  ASSERT_EQ(teachers.size(), 3U);
  // "Béla" and "béla" count as the same name despite the capital, so t1 comes before t2 by id.
  EXPECT_EQ(teachers[0].id, QStringLiteral("t1")) << "equal names by id";
  // An empty specialty is replaced by a text of its own and the inactive mark joins it with one
  // separator. The active teacher below shows the specialty alone.
  EXPECT_EQ(teachers[1].detail, QStringLiteral("Nincs megadott szak · Inaktív"));
  EXPECT_EQ(teachers[0].detail, QStringLiteral("matematika"));
  // Its sort order of -1 would put this teacher first if it were considered before the name.
  EXPECT_EQ(teachers[2].id, QStringLiteral("t0")) << "the name orders before the sort order";

  project.groups.insert_or_assign(
      QStringLiteral("g1"), Group{.id = QStringLiteral("g1"), .class_id = QStringLiteral("c1"), .name = QStringLiteral("9.a német"),
                                  .code = QString(), .source_class_ids = {QStringLiteral("c1"), QStringLiteral("c2")}});
  // The class is not in the project yet, so the 2 comes from the group's list of source classes
  // and not from a lookup. The empty code adds neither text nor separator.
  EXPECT_EQ(guided_entry_rows(project, QStringLiteral("groups")).at(0).detail, QStringLiteral("2 kapcsolt osztály"));
  project.classes.insert_or_assign(QStringLiteral("c1"), NamedEntity{.id = QStringLiteral("c1"), .name = QStringLiteral("9.a"),
                                                                     .code = QString(), .active = false});
  // With an empty code the inactive mark stands alone, without a separator in front of it.
  EXPECT_EQ(guided_entry_rows(project, QStringLiteral("classes")).at(0).detail, QStringLiteral("Inaktív"));
  EXPECT_TRUE(guided_entry_rows(project, QStringLiteral("lesson_cards")).empty());
}

// The guided entry lists what the project holds in Hungarian order, whatever order the entries
// were added in: accented initials and double letters take their own places, numbers go by value.
TEST(GuidedEntryRows, EveryListIsInHungarianOrder) {
  // The ids and sort orders follow the order of adding, which differs from the expected one. A
  // list that fell back on either of them would begin with Zoltán.
  ProjectAggregate project;
  int order = 0;
  for (const char* name : {"Zoltán Ödön", "Ödön Béla", "Csaba Anna", "Cecília Kata", "Ábel Dóra"}) {
    const QString id = QStringLiteral("t%1").arg(order);
    project.teachers.insert_or_assign(id, Teacher{.id = id, .name = QString::fromUtf8(name), .sort_order = order++});
  }
  for (const char* name : {"10.A", "9.B", "9.A"}) {
    // The counter runs on from the teachers, so the classes become c5, c6 and c7.
    const QString id = QStringLiteral("c%1").arg(order);
    project.classes.insert_or_assign(id, NamedEntity{.id = id, .name = QString::fromUtf8(name), .sort_order = order++});
  }
  const auto titles = [&project](const QString& section) {
    QStringList shown;
    for (const ManualEntry& entry : guided_entry_rows(project, section)) shown << entry.title;
    return shown;
  };
  // Compared by character code, Ábel and Ödön would land after Zoltán, because accented capitals
  // come later than the plain letters.
  EXPECT_EQ(titles(QStringLiteral("teachers")),
            (QStringList{"Ábel Dóra", "Cecília Kata", "Csaba Anna", "Ödön Béla", "Zoltán Ödön"}));
  // As plain text "10.A" would come before "9.A", since 1 sorts before 9; by value 9 is the
  // smaller, and the letter then decides between 9.A and 9.B.
  EXPECT_EQ(titles(QStringLiteral("classes")), (QStringList{"9.A", "9.B", "10.A"}));
}

}  // namespace
}  // namespace zorvek::testing
