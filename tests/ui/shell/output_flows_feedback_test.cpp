/*
 * Runs the output flows against recording fakes and checks which messages, questions and workflow
 * calls each situation leaves behind. The fixture is itself the workflow and the pages handed to
 * the flows, so their calls back into the window land in `window_events`, while messages and
 * questions land in `feedback_.events`. A test prepares the answers, builds the flows with
 * `make_flows`, runs them and compares those lists, whose order counts. The project is a
 * default-constructed aggregate, so the cases are refusals, declined questions, outputs that do
 * not open and the autosave hold.
 */
#include "ui/shell/output_flows.h"

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "domain/project_aggregate.h"
#include "exporting/errors.h"
#include "exporting/snapshots.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/background_work.h"
#include "ui/shell/dialog_slot.h"
#include "ui/shell/export_wizard_flow.h"
#include "ui/shell/flow_collaborators.h"
#include "ui/shell/window_dialogs.h"

#include "tests/ui/shell/recording_feedback.h"
#include "tests/ui/shell/recording_opener.h"
#include "tests/ui/shell/window_fixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace zorvek::testing {
namespace {

// The output flows over a fake feedback and an empty project that no output accepts, with the
// project workflow and the pages played by the fixture; what they do for the flows is recorded
// in `window_events`.
class OutputFlowsFeedbackTest : public ::testing::Test, public OutputWorkflow, public OutputPages {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  // The flows over an empty project, open for the person or not.
  std::unique_ptr<OutputFlows> make_flows(bool has_project) {
    dialogs_ = scripted_dialogs(answers_);
    // Each service stays in `services_` on the heap, so a second call may grow the vector without
    // moving the service that earlier flows were given. The first test keeps two sets of flows
    // alive at once.
    services_.push_back(std::make_unique<ProjectService>(
        repository_, std::make_shared<RecoveryStore>(repository_, folder_.path()),
        has_project ? std::optional(ProjectAggregate{}) : std::nullopt));
    // The day is fixed, so no result here depends on when the test runs.
    return std::make_unique<OutputFlows>(feedback_, work_, dialogs_, [] { return QDate(2025, 9, 1); },
                                         OutputFlowsParts{.project_service = *services_.back(),
                                                          .workflow = *this,
                                                          .pages = *this,
                                                          .dialog_slot = dialog_slot_},
                                         &opener_);
  }

  QString output_directory() const override { return folder_.path(); }
  void hold_autosave() override { window_events << QStringLiteral("hold"); }
  void release_autosave() override { window_events << QStringLiteral("release"); }

  // Taking a snapshot is recorded too, which lets a test prove that none was taken; this const
  // method is why `window_events` is mutable.
  ExportSnapshot export_snapshot() const override {
    window_events << QStringLiteral("snapshot");
    return build_export_snapshot(ProjectAggregate{});
  }
  bool show_start_center() override {
    window_events << QStringLiteral("start center");
    return true;
  }
  OutputCenterPage* built_output_center() const override { return nullptr; }
  OutputCenterPage* output_center() override { return nullptr; }
  void focus_printing_center() override { window_events << QStringLiteral("printing focus"); }

  QTemporaryDir folder_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  std::vector<std::unique_ptr<ProjectService>> services_;
  // Declared before `work_` and `dialog_slot_`, which are initialized from it; members are built
  // in declaration order.
  RecordingFeedback feedback_{true};
  QWidget window_;
  BackgroundWork work_{feedback_, BackgroundWorkSurfaces{.window_area = &window_,
                                                         .current_page = [this] { return &window_; },
                                                         .progress_parent = [this] { return &window_; }}};
  DialogSlot dialog_slot_{feedback_.parent, feedback_};
  ScriptedAnswers answers_;
  WindowDialogs dialogs_;
  RecordingOpener opener_;
  mutable QStringList window_events;
};

TEST_F(OutputFlowsFeedbackTest, TheWizardNeedsAProjectAndGivesWayToAnOpenDialog) {
  const std::unique_ptr<OutputFlows> without = make_flows(false);
  EXPECT_EQ(without->export_wizard().open(), nullptr);
  EXPECT_EQ(window_events, QStringList{QStringLiteral("start center")});
  EXPECT_EQ(feedback_.events,
            QStringList{QStringLiteral("status: A kiadáshoz előbb nyiss meg vagy hozz létre projektet")});

  // Both lists start empty again, so the second half sees only what the flows with a project do.
  window_events.clear();
  feedback_.events.clear();
  QDialog settings;
  // The slot gets a dialog that lives on this test's stack; the factory only hands out its
  // address.
  dialog_slot_.open([&settings](QWidget*) { return &settings; });
  const std::unique_ptr<OutputFlows> with = make_flows(true);
  EXPECT_EQ(with->export_wizard().open(), &settings);
  EXPECT_TRUE(window_events.isEmpty()) << "no snapshot is taken and no autosave held for a wizard that does not open";
  EXPECT_TRUE(feedback_.events.isEmpty());
}

TEST_F(OutputFlowsFeedbackTest, AKretaExportOverAnExistingFileAsksFirstAndADeclinedAnswerProducesNothing) {
  const QString target = folder_.filePath(QStringLiteral("kreta.xlsx"));
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("régi");
  existing.close();
  // The chosen path already ends in .xlsx, so it names the existing file exactly and the overwrite
  // question must come.
  answers_.files.push_back(target);
  feedback_.answer = false;
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  flows->start_kreta_export(QDate(2025, 9, 1), QDate(2026, 6, 18));
  // The question is the only event: a declined answer is not reported as a failed export.
  EXPECT_EQ(feedback_.events, QStringList{QStringLiteral("ask: Létező fájl felülírása")});
  EXPECT_FALSE(window_events.contains(QStringLiteral("hold"))) << "no output task ran";
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("régi"));
}

TEST_F(OutputFlowsFeedbackTest, ARefusedKretaExportIsReportedInTheStatusLineAndKeptAsTheLastNotice) {
  // The name has no extension; the file that must not appear is therefore kreta.xlsx, checked at
  // the end.
  answers_.files.push_back(folder_.filePath(QStringLiteral("kreta")));
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  flows->start_kreta_export(QDate(2025, 9, 1), QDate(2026, 6, 18));
  // An assertion, because the lines below index both entries.
  ASSERT_EQ(feedback_.events.size(), 2) << feedback_.events.join(u'\n').toStdString();
  const QString notice = feedback_.events.at(0);
  ASSERT_TRUE(notice.startsWith(QStringLiteral("notice: ")));
  // "notice: " is 8 characters long, so this leaves the bare message, which the status line must
  // repeat word for word after its own prefix.
  const QString message = notice.mid(8);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(feedback_.events.at(1), QStringLiteral("status: Az export nem készült el: ") + message);
  EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("kreta.xlsx"))));
  EXPECT_TRUE(opener_.urls.isEmpty());
}

TEST_F(OutputFlowsFeedbackTest, AFinishedOutputThatDoesNotOpenGetsAStatusNoticeWhileARequestedOneGetsAnErrorBox) {
  const QString file = folder_.filePath(QStringLiteral("kesz.pdf"));
  QFile written(file);
  // An empty file is enough: it only has to exist, so that the failures below come from the
  // refusing opener and not from a missing file.
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.close();
  opener_.refuse = true;
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  EXPECT_FALSE(flows->open_finished_output(file));
  EXPECT_FALSE(flows->open_export_result(file));
  EXPECT_FALSE(flows->open_export_result_folder(file));
  const QString notice = unopened_output_notice(file);
  EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(folder_.path()))) << notice.toStdString();
  // The first call leaves a notice and a status line with the same text, the other two one error
  // box each, in the order of the calls.
  EXPECT_EQ(feedback_.events, (QStringList{QStringLiteral("notice: ") + notice, QStringLiteral("status: ") + notice,
                                           QStringLiteral("error: A kimeneti fájl nem nyitható meg"),
                                           QStringLiteral("error: A kimeneti mappa nem nyitható meg")}));
  opener_.refuse = false;
  EXPECT_TRUE(flows->open_finished_output(file));
  // Refused attempts are recorded as well: three refused and one successful make four.
  EXPECT_EQ(opener_.urls.size(), 4);
}

TEST_F(OutputFlowsFeedbackTest, AnOutputTaskHoldsTheAutosaveUntilItEndsAlsoWhenItFails) {
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  // The task returns the number of events recorded when it runs. 1 means that the hold is there
  // and the release is not; 0 would mean that the task ran before the hold.
  EXPECT_EQ(std::any_cast<int>(flows->run_output_worker(QStringLiteral("Kimenet"),
                                                        [this](const CancellationTest&) -> std::any {
                                                          return static_cast<int>(window_events.size());
                                                        })),
            1)
      << "the hold comes before the task";
  // The task's exception must reach the caller with its type kept, and the autosave must still be
  // released on the way out.
  EXPECT_THROW(flows->run_output_worker(QStringLiteral("Kimenet"),
                                        [](const CancellationTest&) -> std::any {
                                          throw ExportError(QStringLiteral("Nem írható"));
                                        }),
               ExportError);
  // One closed pair for each run, so a failed task leaves no hold behind.
  EXPECT_EQ(window_events, (QStringList{QStringLiteral("hold"), QStringLiteral("release"), QStringLiteral("hold"),
                                        QStringLiteral("release")}));
}

}  // namespace
}  // namespace zorvek::testing
