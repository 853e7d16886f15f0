#include "ui/shell/output_flows.h"

#include "domain/project_aggregate.h"
#include "exporting/errors.h"
#include "exporting/snapshots.h"
#include "ui/shell/background_work.h"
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

// The output flows over a fake feedback and an empty project that no output accepts; what
// the window does for them is recorded in `window_events`.
class OutputFlowsFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  std::unique_ptr<OutputFlows> make_flows(bool has_project) {
    dialogs_ = scripted_dialogs(answers_);
    return std::make_unique<OutputFlows>(
        feedback_, work_, dialogs_, [] { return QDate(2025, 9, 1); },
        OutputFlowsWindow{
            .snapshot = [this] {
              window_events << QStringLiteral("snapshot");
              return build_export_snapshot(ProjectAggregate{});
            },
            .has_project = [has_project] { return has_project; },
            .output_directory = [this] { return folder_.path(); },
            .show_start_center = [this] { window_events << QStringLiteral("start center"); },
            .raise_active_dialog = [this] { return open_dialog_; },
            .open_dialog =
                [this](const std::function<QDialog*(QWidget*)>& make) {
                  window_events << QStringLiteral("dialog");
                  return make(&feedback_.parent);
                },
            .built_output_center = [] { return nullptr; },
            .output_center = [] { return nullptr; },
            .focus_printing_center = [this] { window_events << QStringLiteral("printing focus"); },
            .hold_autosave = [this] { window_events << QStringLiteral("hold"); },
            .release_autosave = [this] { window_events << QStringLiteral("release"); }},
        &opener_);
  }

  QTemporaryDir folder_;
  RecordingFeedback feedback_{true};
  QWidget window_;
  BackgroundWork work_{feedback_, BackgroundWorkSurfaces{.window_area = &window_,
                                                         .current_page = [this] { return &window_; },
                                                         .progress_parent = [this] { return &window_; }}};
  ScriptedAnswers answers_;
  WindowDialogs dialogs_;
  RecordingOpener opener_;
  QDialog* open_dialog_ = nullptr;
  QStringList window_events;
};

TEST_F(OutputFlowsFeedbackTest, TheWizardNeedsAProjectAndGivesWayToAnOpenDialog) {
  const std::unique_ptr<OutputFlows> without = make_flows(false);
  EXPECT_EQ(without->open_export_wizard(), nullptr);
  EXPECT_EQ(window_events, QStringList{QStringLiteral("start center")});
  EXPECT_EQ(feedback_.events,
            QStringList{QStringLiteral("status: A kiadáshoz előbb nyiss meg vagy hozz létre projektet")});

  window_events.clear();
  feedback_.events.clear();
  QDialog settings;
  open_dialog_ = &settings;
  const std::unique_ptr<OutputFlows> with = make_flows(true);
  EXPECT_EQ(with->open_export_wizard(), &settings);
  EXPECT_TRUE(window_events.isEmpty()) << "no snapshot is taken and no autosave held for a wizard that does not open";
  EXPECT_TRUE(feedback_.events.isEmpty());
}

TEST_F(OutputFlowsFeedbackTest, AKretaExportOverAnExistingFileAsksFirstAndADeclinedAnswerProducesNothing) {
  const QString target = folder_.filePath(QStringLiteral("kreta.xlsx"));
  QFile existing(target);
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("régi");
  existing.close();
  answers_.files.push_back(target);
  feedback_.answer = false;
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  flows->start_kreta_export(QDate(2025, 9, 1), QDate(2026, 6, 18));
  EXPECT_EQ(feedback_.events, QStringList{QStringLiteral("ask: Létező fájl felülírása")});
  EXPECT_FALSE(window_events.contains(QStringLiteral("hold"))) << "no output task ran";
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  EXPECT_EQ(existing.readAll(), QByteArray("régi"));
}

TEST_F(OutputFlowsFeedbackTest, ARefusedKretaExportIsReportedInTheStatusLineAndKeptAsTheLastNotice) {
  answers_.files.push_back(folder_.filePath(QStringLiteral("kreta")));
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  flows->start_kreta_export(QDate(2025, 9, 1), QDate(2026, 6, 18));
  ASSERT_EQ(feedback_.events.size(), 2) << feedback_.events.join(u'\n').toStdString();
  const QString notice = feedback_.events.at(0);
  ASSERT_TRUE(notice.startsWith(QStringLiteral("notice: ")));
  const QString message = notice.mid(8);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(feedback_.events.at(1), QStringLiteral("status: Az export nem készült el: ") + message);
  EXPECT_FALSE(QFile::exists(folder_.filePath(QStringLiteral("kreta.xlsx"))));
  EXPECT_TRUE(opener_.urls.isEmpty());
}

TEST_F(OutputFlowsFeedbackTest, AFinishedOutputThatDoesNotOpenGetsAStatusNoticeWhileARequestedOneGetsAnErrorBox) {
  const QString file = folder_.filePath(QStringLiteral("kesz.pdf"));
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::WriteOnly));
  written.close();
  opener_.refuse = true;
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  EXPECT_FALSE(flows->open_finished_output(file));
  EXPECT_FALSE(flows->open_export_result(file));
  EXPECT_FALSE(flows->open_export_result_folder(file));
  const QString notice = unopened_output_notice(file);
  EXPECT_TRUE(notice.contains(QDir::toNativeSeparators(folder_.path()))) << notice.toStdString();
  EXPECT_EQ(feedback_.events, (QStringList{QStringLiteral("notice: ") + notice, QStringLiteral("status: ") + notice,
                                           QStringLiteral("error: A kimeneti fájl nem nyitható meg"),
                                           QStringLiteral("error: A kimeneti mappa nem nyitható meg")}));
  opener_.refuse = false;
  EXPECT_TRUE(flows->open_finished_output(file));
  EXPECT_EQ(opener_.urls.size(), 4);
}

TEST_F(OutputFlowsFeedbackTest, AnOutputTaskHoldsTheAutosaveUntilItEndsAlsoWhenItFails) {
  const std::unique_ptr<OutputFlows> flows = make_flows(true);
  EXPECT_EQ(std::any_cast<int>(flows->run_output_worker(QStringLiteral("Kimenet"),
                                                        [this](const CancellationTest&) -> std::any {
                                                          return static_cast<int>(window_events.size());
                                                        })),
            1)
      << "the hold comes before the task";
  EXPECT_THROW(flows->run_output_worker(QStringLiteral("Kimenet"),
                                        [](const CancellationTest&) -> std::any {
                                          throw ExportError(QStringLiteral("Nem írható"));
                                        }),
               ExportError);
  EXPECT_EQ(window_events, (QStringList{QStringLiteral("hold"), QStringLiteral("release"), QStringLiteral("hold"),
                                        QStringLiteral("release")}));
}

}  // namespace
}  // namespace zorvek::testing
