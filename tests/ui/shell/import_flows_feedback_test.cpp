/*
 * Drives the import flows without a main window and checks which messages, page changes and bar
 * changes they ask for, and in what order. The fixture implements the workflow and page interfaces
 * itself, and its answers go into the same event list as the feedback, so one comparison covers
 * both. A test sets the scripted answers and fixture switches first, then calls make_flows, then
 * runs an import and compares the events. The page stack and the background work outlive each set
 * of flows, so pages and running work can also be checked after an import has ended or failed.
 */
#include "ui/shell/import_flows.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "data/demo_project.h"
#include "editing_session/editing_session.h"
#include "importing/import_errors.h"
#include "importing/sources/kreta_master_data/master_data_contracts.h"
#include "importing/sources/kreta_teaching_assignments/teaching_assignments_contract.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/import/import_center_page.h"
#include "ui/shell/background_work.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"
#include "ui/wizard/new_project_start_workspace.h"

#include "tests/importing/assignment_workbook_fixture.h"
#include "tests/ui/shell/recording_feedback.h"
#include "tests/ui/shell/scripted_wizard_run.h"
#include "tests/ui/shell/window_fixture.h"

#include <QDialog>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace zorvek::testing {
namespace {

// The import flows over a fake feedback, a page stack and the demonstration project, with the
// project workflow and the pages played by the fixture. What they do for the flows is recorded
// among the feedback's events as "window: …", so that the order of both shows.
class ImportFlowsFeedbackTest : public ::testing::Test, public ImportWorkflow, public ImportPages {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    pages_.addWidget(&home_);
  }

  // The prefix separates what the flows asked of the window from what they told the person, such
  // as "window: prepare" next to "error: …" in one list.
  void record(const QString& text) { feedback_.events << QStringLiteral("window: ") + text; }
  // Records the request and reports success without touching the stack, so the current page does
  // not change for the pages that use it.
  bool shown(const QString& page) {
    record(page);
    return true;
  }

  // The flows over the demonstration project, open for the person or not.
  ImportFlows& make_flows(bool has_project) {
    // The old flows go before the session whose commands they were given, and the session before
    // the service it was built on. Assigning a new service first would leave both with references
    // to a destroyed object.
    flows_.reset();
    session_.reset();
    // Without a project the service starts from nullopt, which is the state the flows meet before
    // anything has been opened or created.
    service_ = std::make_shared<ProjectService>(repository_,
                                                std::make_shared<RecoveryStore>(repository_, folder_.path()),
                                                has_project ? std::optional(demo_project()) : std::nullopt);
    session_ = std::make_unique<EditingSession>(*service_);
    // Built anew from answers_ on each call, so a test should script its answers before it calls
    // make_flows.
    dialogs_ = scripted_dialogs(answers_);
    // The date comes from a fixed function, so no result depends on the day the test runs. The
    // fixture is passed as both workflow and navigation, which brings the calls back to the
    // overrides below.
    flows_ = std::make_unique<ImportFlows>(
        feedback_, work_, dialogs_, *service_, session_->commands(), [] { return QDate(2031, 9, 1); },
        ImportFlowsParts{.pages = &pages_, .workflow = *this, .navigation = *this, .frame = frame_});
    return *flows_;
  }

  QString dialog_initial_folder() const override { return folder_.path(); }
  // Records the question before it answers, so a refusal leaves a trace too and a test can tell a
  // refused import from one that never asked.
  bool prepare_new_project() override {
    record(QStringLiteral("prepare"));
    return new_project_allowed_;
  }
  // Accepts the project without storing it. A test learns from the "activate" event, or from its
  // absence, whether an import got this far.
  bool activate_new_project(const ProjectAggregate&) override {
    record(QStringLiteral("activate"));
    return true;
  }
  void write_first_snapshot() override { record(QStringLiteral("recovery")); }

  void host_import_center() override {
    // Adds the import center to the stack only when the flows have not built one yet, so repeated
    // calls do not build or add it twice.
    if (!flows_->built_import_center()) pages_.addWidget(flows_->build_import_center());
  }
  bool show_import_center() override {
    record(QStringLiteral("import center"));
    // Unlike the other show functions this one really changes the current page, because tests
    // compare the stack with the import center of the current flows.
    pages_.setCurrentWidget(flows_->import_center());
    return true;
  }
  bool show_editor() override { return shown(QStringLiteral("editor")); }
  bool show_data_center() override { return shown(QStringLiteral("data center")); }
  bool show_lesson_card_manager() override { return shown(QStringLiteral("lesson cards")); }
  DataCenterPage* data_center() override { return nullptr; }
  DataCenterPage* built_data_center() const override { return nullptr; }
  QWidget* wizard_workspace() const override { return wizard_workspace_; }

  QTemporaryDir folder_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<ProjectService> service_;
  std::unique_ptr<EditingSession> session_;
  RecordingFeedback feedback_{true};
  QWidget window_;
  ShellFrame frame_{.window = window_,
                    .update_header = [this] { record(QStringLiteral("header")); },
                    .hide_toolbar = {},
                    .select_navigation = {},
                    .show_other_page =
                        [this](QWidget* page, const QString& context, const QString& navigation) {
                          record(QStringLiteral("other page: %1 / %2").arg(context, navigation));
                          // The page must already be in the stack, since QStackedWidget does not
                          // switch to a widget it does not contain. Tests therefore add their
                          // return page first.
                          pages_.setCurrentWidget(page);
                        },
                    .hide_bars_for_embedded_wizard = [this] { record(QStringLiteral("hide bars")); },
                    .restore_bars_after_embedded_wizard = [this] { record(QStringLiteral("restore bars")); },
                    .sync_status_bar = [] {}};
  // Belongs to the fixture and not to make_flows, so a test can still ask it after a failed import
  // whether work or an embedded wizard was left behind.
  BackgroundWork work_{feedback_, BackgroundWorkSurfaces{.window_area = &window_,
                                                         .current_page = [this] { return &window_; },
                                                         .progress_parent = [this] { return &window_; }}};
  QStackedWidget pages_;
  // Declared after the stack and so destroyed before it. A widget takes itself out of its parent
  // when it is destroyed; in the opposite order the stack would delete this member as its child.
  QWidget home_;
  ScriptedAnswers answers_;
  WindowDialogs dialogs_;
  // Stands for a new-project wizard under way when set; null means that none is running.
  QWidget* wizard_workspace_ = nullptr;
  bool new_project_allowed_ = true;
  // Declared last so that it is destroyed first, while the feedback, work, dialogs, pages and
  // session it was given still exist.
  std::unique_ptr<ImportFlows> flows_;
};

// The exact event list also fixes the order: the import center comes up first and the status text
// follows, so the explanation is given on the page where the person ends up.
TEST_F(ImportFlowsFeedbackTest, WithoutAProjectTheWorkbookAndPasteRoadsLeadToTheImportCenterAndPickNothing) {
  struct Case {
    const char* name;
    std::function<bool(ImportFlows&)> run;
    QString status;
  };
  const std::vector<Case> cases{
      {"a workbook", [](ImportFlows& flows) { return flows.open_import_file(); },
       QStringLiteral("Az importáláshoz előbb nyiss meg vagy hozz létre projektet")},
      {"a pasted table", [](ImportFlows& flows) { return flows.open_import_clipboard(); },
       QStringLiteral("A beillesztéshez előbb nyiss meg vagy hozz létre projektet")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    feedback_.events.clear();
    // Each case gets new flows and with them a new import center, so the page check cannot be met
    // by the one the previous case showed.
    ImportFlows& flows = make_flows(false);
    EXPECT_FALSE(c.run(flows));
    EXPECT_EQ(feedback_.events,
              (QStringList{QStringLiteral("window: import center"), QStringLiteral("status: ") + c.status}));
    EXPECT_EQ(pages_.currentWidget(), flows.built_import_center());
    EXPECT_TRUE(answers_.asked.isEmpty()) << "no file is picked and nothing is chosen";
  }
}

// The two refusals come at different points. A running wizard is brought to the front before the
// window is even asked, hence the empty event list, while a refused new project leaves exactly one
// "prepare" and the page as it was.
TEST_F(ImportFlowsFeedbackTest, ATimetableImportGivesWayToARunningWizardAndToTheWindowsRefusal) {
  NewProjectStartWorkspace running(&pages_, true);
  pages_.addWidget(&running);
  struct Case {
    const char* name;
    QWidget* wizard;
    bool allowed;
    QStringList events;
  };
  for (const Case& c :
       {Case{"a new-project wizard runs", &running, true, {}},
        Case{"the window refuses a new project", nullptr, false, {QStringLiteral("window: prepare")}}}) {
    SCOPED_TRACE(c.name);
    feedback_.events.clear();
    // Starting from the home page makes the switch to the running wizard visible in the first case
    // and the lack of any switch visible in the second.
    pages_.setCurrentWidget(&home_);
    wizard_workspace_ = c.wizard;
    new_project_allowed_ = c.allowed;
    EXPECT_FALSE(make_flows(true).import_kreta_timetable());
    EXPECT_EQ(feedback_.events, c.events);
    EXPECT_EQ(pages_.currentWidget(), c.wizard ? c.wizard : &home_);
    EXPECT_TRUE(answers_.asked.isEmpty()) << "neither the guide nor the file chooser opened";
  }
}

// The workbook opens but holds a single cell that is no timetable. The window is asked about a new
// project before the content is judged, so "prepare" precedes the error, and the exact list rules
// out an "activate" after it.
TEST_F(ImportFlowsFeedbackTest, AnUnreadableTimetableIsShownOnceUnderItsTitleAndNoProjectIsActivated) {
  const QString file = folder_.filePath(QStringLiteral("rossz.xlsx"));
  test::write_xlsx(file, {{.name = QStringLiteral("Munka1"), .rows = {{QStringLiteral("semmi")}}}});
  EXPECT_FALSE(make_flows(false).import_kreta_timetable(file));
  EXPECT_EQ(feedback_.events, (QStringList{QStringLiteral("window: prepare"),
                                           QStringLiteral("error: A KRÉTA-órarend nem importálható")}));
  EXPECT_NE(feedback_.last_error, nullptr);
  EXPECT_FALSE(work_.running());
}

// Declining the guide ends the import before a workbook is chosen. With a return page the person
// goes back to it and sees its status text; with null the import center is shown instead.
TEST_F(ImportFlowsFeedbackTest, ADeclinedTeachingAssignmentGuideReturnsToWhereTheImportStartedAndOnlyThen) {
  NewProjectStartWorkspace start(&pages_, true, true);
  pages_.addWidget(&start);
  answers_.imports.teaching_assignments_guide = [](QWidget*) { return false; };
  struct Case {
    const char* name;
    QWidget* return_page;
    QStringList events;
    bool start_shown;
  };
  for (const Case& c : {Case{"from the new project's data choice",
                             &start,
                             {QStringLiteral("window: other page: Új projekt · Adatbetöltés / Kezdőlap"),
                              QStringLiteral("status: Projektalap létrehozva · Válassz adatbetöltési módot.")},
                             true},
                        Case{"from the import center", nullptr, {QStringLiteral("window: import center")}, false}}) {
    SCOPED_TRACE(c.name);
    feedback_.events.clear();
    pages_.setCurrentWidget(&home_);
    ImportFlows& flows = make_flows(true);
    EXPECT_FALSE(flows.open_teaching_assignments_import(std::nullopt, false, c.return_page));
    EXPECT_EQ(feedback_.events, c.events);
    EXPECT_EQ(pages_.currentWidget() == &start, c.start_shown);
    // Once the import has ended, a later wrong export leads to the import center, never back
    // to the page that the earlier import started from.
    feedback_.events.clear();
    pages_.setCurrentWidget(&home_);
    // Called directly, with no import running, to show that the return page was forgotten. In the
    // first case a remembered one would add another "other page" event here and bring back start.
    flows.show_import_error(std::make_exception_ptr(TeachingAssignmentsExportVariantError()));
    // An assertion rather than an expectation, because the next line reads the second entry and
    // would run past a shorter list.
    ASSERT_EQ(feedback_.events.size(), 2) << feedback_.events.join(u'\n').toStdString();
    EXPECT_EQ(feedback_.events.at(1), QStringLiteral("window: import center"));
    EXPECT_EQ(pages_.currentWidget(), flows.built_import_center());
  }
}

// The wizard run throws, so everything checked after it has to happen while the exception passes
// through the flows: page, bars and embedded state are put back, and the error still reaches the
// caller.
TEST_F(ImportFlowsFeedbackTest, TheEmbeddedWizardHidesTheBarsAndTheWindowComesBackInOrderWhenItFails) {
  const QString workbook = folder_.filePath(QStringLiteral("ttf.xlsx"));
  test::write_assignment_workbook(
      workbook,
      {test::class_column_matrix({{QStringLiteral("9.b"), QString()}},
                                 {{QStringLiteral("Tanár 1"), QStringLiteral("Tantárgy 1"), {QStringLiteral("2")}}})});
  // Counted before the import, so a wizard page left in the stack afterwards would show as one
  // page too many.
  const int page_count = pages_.count();
  bool ran = false;
  answers_.imports.import_wizard = [&](QWidget*, ImportWizardRequest request, ImportWizardRequests) {
    EXPECT_TRUE(request.embedded);
    return std::make_unique<ScriptedWizardRun>(ScriptedWizardRun::Ending::Fails, [&](QWidget* wizard) {
      ran = true;
      EXPECT_EQ(pages_.currentWidget(), wizard) << "the wizard runs as the current page";
      EXPECT_EQ(work_.embedded_wizard(), wizard) << "it counts as work under way";
      // The bars are already hidden when the wizard starts to run, so the person does not meet it
      // with the window's own bars around it.
      EXPECT_EQ(feedback_.events.last(), QStringLiteral("window: hide bars"));
    });
  };
  pages_.setCurrentWidget(&home_);
  ImportFlows& flows = make_flows(true);
  EXPECT_THROW(flows.open_teaching_assignments_import(workbook), std::runtime_error);
  EXPECT_TRUE(ran);
  EXPECT_EQ(feedback_.events.last(), QStringLiteral("window: restore bars"));
  // Exactly one restore: a cleanup done both on the failure path and at the end of the scope would
  // be counted twice.
  EXPECT_EQ(feedback_.events.count(QStringLiteral("window: restore bars")), 1);
  EXPECT_EQ(pages_.currentWidget(), &home_) << "the page before the wizard comes back";
  EXPECT_EQ(pages_.count(), page_count) << "the wizard left the page stack";
  EXPECT_EQ(work_.embedded_wizard(), nullptr);
}

// The first text has real content and is refused for its contract. The second has an acceptable
// contract, but its space, line break and tab count as empty. In both cases the notice is the sole
// event, so no page changes either.
TEST_F(ImportFlowsFeedbackTest, APasteThatNoMasterDataImportCanTakeIsExplainedAndNoWizardOpens) {
  struct Case {
    const char* name;
    SourceContractId contract;
    QString text;
    QString notice;
  };
  for (const Case& c : {Case{"teaching assignments", KRETA_TEACHING_ASSIGNMENTS_V1.contract_id,
                             QStringLiteral("Tanár\nKiss Anna"), QStringLiteral("info: A TTF külön importút")},
                        Case{"an empty clipboard", TEACHERS_V1.contract_id, QStringLiteral(" \n\t"),
                             QStringLiteral("info: Üres vágólap")}}) {
    SCOPED_TRACE(c.name);
    feedback_.events.clear();
    EXPECT_FALSE(make_flows(true).open_import_clipboard(c.contract, c.text));
    EXPECT_EQ(feedback_.events, QStringList{c.notice});
    EXPECT_TRUE(answers_.asked.isEmpty());
  }
}

}  // namespace
}  // namespace zorvek::testing
