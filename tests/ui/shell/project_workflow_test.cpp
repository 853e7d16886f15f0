/*
 * Checks how the project workflow guards the open project: the question about unsaved edits,
 * failed saves, the block while planning runs, the shutdown gate and held autosaves. The fixture
 * plays the workflow's partners, so a request runs from a test into workflow_, on to the real
 * service and files, and back into the fixture's overrides. What is shown to the user is recorded
 * in feedback_->events, what is asked of the partners in window_events, and which dialogs opened
 * in answers_.asked. A test calls make_workflow() first, since feedback_ and workflow_ are null
 * until then.
 */
#include "ui/shell/project_workflow.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "persistence/sqlite_project_repository.h"
#include "tests/support/aggregate_fixture.h"
#include "tests/ui/shell/recording_feedback.h"
#include "tests/ui/shell/window_fixture.h"
#include "ui/shell/background_work.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/shell_frame.h"
#include "ui/shell/window_dialogs.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {
namespace {

// Carries the "status: " prefix of a recorded event, because the tests compare it with whole
// entries of the events list.
const QString PLANNING_RUNS =
    QStringLiteral("status: Az automatikus tervezés még fut. Várd meg a végét, vagy szakítsd meg.");

// The project workflow over a fake feedback, scripted dialogs and a real project service on
// scratch files; the pages, the editor and the shutdown participants are played here and what
// the workflow asks of them is recorded in `window_events`.
class ProjectWorkflowTest : public ::testing::Test,
                            public WorkflowPages,
                            public WorkflowEditor,
                            public NewProjectScreens,
                            public ShutdownParticipant {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    // An ini file in the scratch folder keeps the test away from the settings of the user who runs
    // it.
    settings_ = std::make_unique<QSettingsStore>(
        std::make_unique<QSettings>(folder_.filePath(QStringLiteral("beallitasok.ini")), QSettings::IniFormat));
    settings_->setValue(QStringLiteral("files/preferredProjectFolder"), folder_.filePath(QStringLiteral("Projektek")));
    reset_service();
    // The dialogs read answers_ itself, so a test can change the answers after this call and find
    // the questions in answers_.asked.
    dialogs_ = scripted_dialogs(answers_);
  }

  // A service over the same files and recovery folder, with no project open yet.
  void reset_service() {
    // The workflow holds a reference to the old service and must be gone before that is replaced.
    // A reference returned by make_workflow() is dead after this, and make_workflow() has to be
    // called again.
    workflow_.reset();
    service_ = std::make_shared<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, folder_.filePath(QStringLiteral("recovery"))));
  }

  // Builds the workflow over the current service_, so after a reset_service() it must come second.
  // The old objects go in the order of their dependence: the workflow uses the work and the slot,
  // and all three use the feedback, which is replaced last.
  ProjectWorkflow& make_workflow(bool prompts) {
    workflow_.reset();
    work_.reset();
    slot_.reset();
    feedback_ = std::make_unique<RecordingFeedback>(prompts);
    work_ = std::make_unique<BackgroundWork>(*feedback_,
                                             BackgroundWorkSurfaces{.window_area = &area_,
                                                                    .current_page = [this] { return &area_; },
                                                                    .progress_parent = [this] { return &area_; }});
    slot_ = std::make_unique<DialogSlot>(area_, *feedback_);
    // The clock is a fixed day, so that no result depends on when the tests run.
    workflow_ = std::make_unique<ProjectWorkflow>(
        *feedback_, *work_, dialogs_, *settings_, repository_, *service_, [] { return QDate(2031, 9, 2); },
        DemoSearchLocations{},
        ProjectWorkflowParts{.pages = *this,
                             .editor = *this,
                             .dialog_slot = *slot_,
                             .frame = frame_,
                             .new_project_screens = *this});
    // The order of adding is the order in which finish() shuts the participants down. The fixture
    // comes first and is the one that can refuse to stop.
    workflow_->shutdown().participants().add(*this);
    workflow_->shutdown().participants().add(updates_);
    workflow_->shutdown().participants().add(view_settings_);
    return *workflow_;
  }

  // Returns an action and records nothing by itself: record("editor")() records at once, while a
  // bare record("header") can be handed over as a callback. The text is kept as a pointer, so it
  // has to be a literal or something that lives as long. Since just pointers are captured, frame_
  // can call this before window_events is constructed.
  std::function<void()> record(const char* event) {
    return [this, event] { window_events << QString::fromLatin1(event); };
  }

  bool show_editor() override {
    record("editor")();
    return true;
  }
  void refresh_start_center() override { record("start center")(); }
  bool start_center_shown() const override { return false; }
  // The returned action is not run here, so "restored" appears when the workflow goes back to the
  // remembered page, not when it remembers it.
  std::function<void()> remember_shown_page() override { return record("restored"); }
  bool return_to_running_wizard() override { return false; }
  void show_class_data() override { record("class data")(); }
  bool planning_runs() const override { return planning_runs_; }
  void forget_planning() override { record("forget planning")(); }

  void project_opened() override { record("opened")(); }
  void project_created() override { record("created")(); }
  void refresh_controls() override { record("controls")(); }
  QString default_view_project_id() const override { return QString(); }
  void restore_default_view_project_id(const QString&) override {}
  bool has_undo_history() const override { return false; }
  std::optional<ProjectAggregate> project_from_wizard() override { return std::nullopt; }
  void follow_data_path() override { record("data path")(); }

  // The planning page's say in the shutdown.
  bool agree_to_shut_down() override {
    record("stop planning")();
    return planning_stops_;
  }
  void shut_down() override {}

  // A participant that only stops: the update flow and the editor's view settings.
  struct Stopping : ShutdownParticipant {
    Stopping(ProjectWorkflowTest& owner, const char* stop_event) : test(owner), event(stop_event) {}
    bool agree_to_shut_down() override { return true; }
    void shut_down() override { test.record(event)(); }
    ProjectWorkflowTest& test;
    const char* event;
  };

  // A file of rich_project() at `name`, opened through the workflow, with an unsaved edit.
  QString open_edited_file(ProjectWorkflow& workflow, const QString& name) {
    const QString file = folder_.filePath(name);
    repository_->create(file, rich_project());
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(workflow.open_project(file));
    service_->mark_domain_changed();
    feedback_->events.clear();
    window_events.clear();
    return file;
  }

  // An unreadable file gives an empty array, the same as an empty file.
  QByteArray bytes(const QString& file) const {
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) return {};
    return input.readAll();
  }

  QStringList errors() const { return feedback_->events.filter(QStringLiteral("error: ")); }

  QTemporaryDir folder_;
  std::unique_ptr<QSettingsStore> settings_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<ProjectService> service_;
  ScriptedAnswers answers_;
  WindowDialogs dialogs_;
  QWidget area_;
  std::unique_ptr<RecordingFeedback> feedback_;
  std::unique_ptr<BackgroundWork> work_;
  std::unique_ptr<DialogSlot> slot_;
  ShellFrame frame_{.window = area_,
                    .update_header = record("header"),
                    .hide_toolbar = {},
                    .select_navigation = {},
                    .show_other_page = {},
                    .hide_bars_for_embedded_wizard = {},
                    .restore_bars_after_embedded_wizard = {},
                    .sync_status_bar = {}};
  Stopping updates_{*this, "stop updates"};
  Stopping view_settings_{*this, "view settings"};
  std::unique_ptr<ProjectWorkflow> workflow_;
  bool planning_runs_ = false;
  // When false, the fixture refuses the shutdown as a planning run that goes on would.
  bool planning_stops_ = true;
  QStringList window_events;
};

TEST_F(ProjectWorkflowTest, TheUnsavedDecisionSavesDiscardsOrStays) {
  struct Case {
    const char* name;
    bool prompts;
    std::optional<UnsavedChangesDecision> given;
    // The answer is loaded even where no dialog may open. In "given, without prompts" it is Save
    // against a given Discard, so a wrongly opened dialog would write the file and fail the case.
    UnsavedChangesDecision answered;
    bool settled;
    bool saved;
    bool asked;
  };
  using enum UnsavedChangesDecision;
  int index = 0;
  for (const Case& c : {Case{"asked, save", true, std::nullopt, Save, true, true, true},
                        Case{"asked, discard", true, std::nullopt, Discard, true, false, true},
                        Case{"asked, cancel", true, std::nullopt, Cancel, false, false, true},
                        Case{"given, without prompts", false, Discard, Save, true, false, false},
                        Case{"nobody to ask", false, std::nullopt, Save, false, false, false}}) {
    SCOPED_TRACE(c.name);
    // The service comes before the workflow that refers to it, and starts with no project, so the
    // edit of the last round cannot raise a question in this one.
    reset_service();
    answers_ = {};
    ProjectWorkflow& workflow = make_workflow(c.prompts);
    const QString name = QStringLiteral("eset%1.zorvek").arg(index++);
    const QString file = open_edited_file(workflow, name);
    const QByteArray before = bytes(file);
    answers_.unsaved = {c.answered};

    EXPECT_EQ(workflow.confirm_unsaved(c.given), c.settled);
    EXPECT_EQ(answers_.asked.contains(QStringLiteral("unsaved")), c.asked);
    // Discard settles the question but does not touch the service: the project stays dirty until
    // something replaces it. With nobody to ask, the edit stays too, and the answer is no.
    EXPECT_EQ(service_->dirty(), !c.saved);
    EXPECT_EQ(bytes(file) != before, c.saved) << "only a save writes the file";
    EXPECT_EQ(feedback_->events.contains(QStringLiteral("status: Mentve · ") + name), c.saved);
    EXPECT_TRUE(errors().isEmpty()) << feedback_->events.join(u'\n').toStdString();
  }
}

TEST_F(ProjectWorkflowTest, TheDecisionInTextIsCancelUnlessItNamesSaveOrDiscard) {
  using enum UnsavedChangesDecision;
  // Case is ignored, but blanks are not trimmed and the Hungarian word is not known. Whatever is
  // not recognized becomes Cancel, which neither writes nor drops the edit.
  const std::pair<QString, UnsavedChangesDecision> cases[] = {{QStringLiteral("save"), Save},
                                                              {QStringLiteral("SAVE"), Save},
                                                              {QStringLiteral("Discard"), Discard},
                                                              {QStringLiteral("cancel"), Cancel},
                                                              {QStringLiteral("mentés"), Cancel},
                                                              {QStringLiteral(" save"), Cancel},
                                                              {QString(), Cancel}};
  for (const auto& [text, decision] : cases) {
    EXPECT_EQ(ProjectWorkflow::decision_from_text(text), decision) << text.toStdString();
  }
}

TEST_F(ProjectWorkflowTest, AFailedSaveLeavesTheOldFileWholeAndShowsOneErrorUnderItsTitle) {
  ProjectWorkflow& workflow = make_workflow(true);
  const QString file = open_edited_file(workflow, QStringLiteral("iskola.zorvek"));
  // Meanwhile another project took the file's place: it must not be overwritten.
  ProjectAggregate other = rich_project();
  // The id is what tells the two projects apart; the path and the rest of the content are the
  // same.
  other.metadata.id = QStringLiteral("masik-projekt");
  ASSERT_TRUE(QFile::remove(file));
  repository_->create(file, other);
  // Taken after the exchange, so the comparison below is with the other project's bytes, not with
  // those first opened.
  const QByteArray before = bytes(file);

  EXPECT_FALSE(workflow.save_project());
  EXPECT_EQ(errors(), QStringList{QStringLiteral("error: A projekt mentése nem sikerült")});
  EXPECT_EQ(bytes(file), before);
  EXPECT_EQ(repository_->load(file).metadata.id, QStringLiteral("masik-projekt"));
  // The edit is still marked unsaved, so a later save or question will not pass over it.
  EXPECT_TRUE(service_->dirty());
  EXPECT_FALSE(window_events.contains(QStringLiteral("controls"))) << "nothing follows a file that was not written";
  EXPECT_TRUE(answers_.asked.isEmpty()) << "a project with a file is saved without a file dialog";
}

TEST_F(ProjectWorkflowTest, WhilePlanningRunsNoOtherProjectTakesThePlace) {
  ProjectWorkflow& workflow = make_workflow(true);
  const QString file = open_edited_file(workflow, QStringLiteral("iskola.zorvek"));
  const QString other = folder_.filePath(QStringLiteral("masik.zorvek"));
  repository_->create(other, rich_project());
  // A snapshot has to exist, or the recovery request could fail for want of one and prove nothing
  // about planning.
  service_->recovery_store()->write(rich_project());
  // Set after the project is opened, because opening is itself one of the refused requests.
  planning_runs_ = true;
  const std::pair<const char*, std::function<bool()>> requests[] = {
      {"open", [&] { return workflow.open_project(other, UnsavedChangesDecision::Discard); }},
      {"new", [&] { return workflow.new_project(rich_project()); }},
      {"backup", [&] { return workflow.restore_project_backup(); }},
      {"recovery", [&] { return workflow.recovery().restore(); }},
      {"demo chooser", [&] { return workflow.demos().choose(); }},
      {"demo", [&] { return workflow.demos().open(QStringLiteral("pelda"), UnsavedChangesDecision::Discard); }},
  };
  for (const auto& [name, request] : requests) {
    SCOPED_TRACE(name);
    feedback_->events.clear();
    EXPECT_FALSE(request());
    // The project is dirty and some requests bring no decision, yet this status is the single
    // event and no dialog opens: planning is checked before the unsaved edit.
    EXPECT_EQ(feedback_->events, QStringList{PLANNING_RUNS});
  }
  EXPECT_TRUE(answers_.asked.isEmpty());
  EXPECT_TRUE(window_events.isEmpty()) << window_events.join(u'\n').toStdString();
  EXPECT_EQ(service_->file_path(), std::optional(file));
  EXPECT_TRUE(service_->dirty());
  EXPECT_TRUE(service_->recovery_store()->exists());
}

// The gate has two steps: prepare() asks and may be refused, finish() then acts on the decision.
// The questions count up as 1 for the cancel, 2 for the planning that goes on and 3 for the pass;
// a repeated prepare() stays at 3, and after abandon_prepared() the next one makes 4.
TEST_F(ProjectWorkflowTest, TheShutdownGateWaitsForThePlanningAndDiscardsTheSnapshotOnlyWhenChosen) {
  ProjectWorkflow& workflow = make_workflow(true);
  ASSERT_TRUE(workflow.new_project(rich_project()));
  ASSERT_TRUE(service_->recovery_store()->exists());
  ASSERT_TRUE(service_->dirty());
  window_events.clear();

  answers_.unsaved = {UnsavedChangesDecision::Cancel};
  EXPECT_FALSE(workflow.shutdown().prepare());
  EXPECT_FALSE(window_events.contains(QStringLiteral("stop planning"))) << "staying stops nothing";

  // A refusal by a participant does not keep the Discard already given, so the next prepare() asks
  // again.
  planning_stops_ = false;
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_FALSE(workflow.shutdown().prepare()) << "a planning run that does not stop keeps the program";
  planning_stops_ = true;
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(workflow.shutdown().prepare());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 3);
  // A passed gate asks nothing again, until the installer it was passed for did not start.
  EXPECT_TRUE(workflow.shutdown().prepare());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 3);
  workflow.shutdown().abandon_prepared();
  answers_.unsaved = {UnsavedChangesDecision::Discard};
  EXPECT_TRUE(workflow.shutdown().prepare());
  EXPECT_EQ(answers_.asked.count(QStringLiteral("unsaved")), 4);

  EXPECT_TRUE(service_->recovery_store()->exists()) << "the gate itself discards nothing";
  window_events.clear();
  workflow.shutdown().finish();
  EXPECT_FALSE(service_->recovery_store()->exists());
  // The fixture's own shut_down() is empty and "stop planning" belongs to prepare(), so just the
  // other two participants show, in the order they were added.
  EXPECT_EQ(window_events, (QStringList{QStringLiteral("stop updates"), QStringLiteral("view settings")}));
  EXPECT_FALSE(workflow.autosave_timer()->isActive());

  // Without prompts nobody chose to discard: the snapshot stays for the next start.
  reset_service();
  // The object behind `workflow` is gone since reset_service(); from here on `quiet` is the one to
  // use.
  ProjectWorkflow& quiet = make_workflow(false);
  ASSERT_TRUE(quiet.new_project(rich_project()));
  // The gate passes where confirm_unsaved() would say no for want of somebody to ask; keeping the
  // snapshot is what makes up for the question that was not put.
  EXPECT_TRUE(quiet.shutdown().prepare());
  quiet.shutdown().finish();
  EXPECT_TRUE(service_->recovery_store()->exists());
}

// Holds are counted: two holds and one release leave 1, the second release brings 0 and starts the
// timer, and a third leaves it at 0.
TEST_F(ProjectWorkflowTest, ADueAutosaveWaitsForTheLastHold) {
  ProjectWorkflow& workflow = make_workflow(false);
  ASSERT_TRUE(workflow.new_project(rich_project()));
  service_->mark_domain_changed();
  feedback_->events.clear();

  workflow.hold_autosave();
  workflow.hold_autosave();
  // Fires the signal by name and at once, without an event loop or waiting for the delay. If the
  // call failed, the checks below would test nothing, hence the ASSERT.
  ASSERT_TRUE(QMetaObject::invokeMethod(workflow.autosave_timer(), "timeout"));
  EXPECT_TRUE(workflow.autosave_held());
  EXPECT_TRUE(feedback_->events.isEmpty()) << "no autosave runs under a hold";
  workflow.release_autosave();
  EXPECT_FALSE(workflow.autosave_timer()->isActive()) << "one hold still stands";
  workflow.release_autosave();
  EXPECT_FALSE(workflow.autosave_held());
  EXPECT_TRUE(workflow.autosave_timer()->isActive()) << "the autosave that waited is due again";
  workflow.release_autosave();
  EXPECT_FALSE(workflow.autosave_held()) << "a release without a hold holds nothing";
  EXPECT_TRUE(feedback_->events.isEmpty()) << "the waiting autosave runs when its delay is over, not before";
}

}  // namespace
}  // namespace zorvek::testing
