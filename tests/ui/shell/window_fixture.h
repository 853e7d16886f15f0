#pragma once

#include "application/project/project_service.h"
#include "application/project/recovery_store.h"
#include "application/project/settings_store.h"
#include "persistence/sqlite_project_repository.h"
#include "ui/shell/main_window.h"
#include "ui/shell/page_navigator.h"
#include "ui/shell/project_workflow.h"

#include <QSettings>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

namespace zorvek::testing {

// The workspaces the window builds only when one is first asked for.
inline constexpr PageNavigator::PageIndex LAZY_PAGES[] = {
    PageNavigator::ImportCenterIndex, PageNavigator::DataCenterIndex,     PageNavigator::RelationshipsIndex,
    PageNavigator::ChecksIndex,       PageNavigator::OutputCenterIndex,   PageNavigator::PrintingCenterIndex,
    PageNavigator::AutomaticPlanningIndex};

// Answers for the window's questions, given in advance, and a record of what was asked.
struct ScriptedAnswers {
  std::deque<QString> files;  // answers of the open and save dialogs, in order
  std::deque<bool> questions;  // answers of the yes-or-cancel questions
  std::deque<UnsavedChangesDecision> unsaved;
  std::deque<RecoveryDecision> recovery;
  std::deque<QString> demos;  // a demo key, "new" for an own project, empty for closing
  std::deque<bool> details;  // whether "Részletek" is clicked in a notice
  QList<QUrl> opened_links;  // every address handed to the system
  QStringList asked;  // the titles of every question and box shown, in order
  QStringList starts;  // where each file dialog started
  QStringList choices;  // the labels of the last list chooser
  std::vector<ImportErrorNotice> import_errors;  // every import error box, in order
  std::function<void()> while_support_notice;  // runs while the support-contact notice is open
  std::function<void()> while_about;  // runs while the about dialog is open
  std::function<void()> while_unsaved;  // runs while the unsaved-changes question is open
  QStringList question_texts;  // the text and informative text of every question, in order
  // The forms of the lesson commands, each filled in and answered by the next script; an
  // unscripted form is rejected. Every form's window title is recorded in `asked`.
  std::deque<std::function<int(QDialog&)>> forms;
  std::deque<std::optional<int>> actions;  // the clicked button of each choice box
  std::vector<WindowChoice> choices_shown;
  // Answers the class repair offer; without it the offer is cancelled.
  std::function<RepairChoice(QWidget*, const ProjectIntegrityReport&, bool)> repair;
  // Replaces the room dialog's recommendation when set.
  RoomRecommender recommend_rooms;
  // The import center's dialogs, read when each is opened; an unset one fails the test.
  ImportDialogs imports;
};

WindowDialogs scripted_dialogs(ScriptedAnswers& answers);

// A main window over scratch folders: its settings, recovery folder and project folder live in
// one temporary folder, and its questions are answered from `answers`.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A new window over a new project service; the previous window (if any) goes first. The
  // editor's decision boxes are answered by `editor_decisions` when given.
  MainWindow& make_window(bool interactive_prompts = false,
                                    std::optional<EditorDecisionProvider> editor_decisions = std::nullopt);
  QString path(const QString& name) const { return folder_.filePath(name); }
  // A current project file of rich_project() (or `project`) at `name`.
  QString project_file(const QString& name);
  QString project_file(const QString& name, const ProjectAggregate& project);
  QString status() const { return window_->statusBar()->currentMessage(); }
  QByteArray file_bytes(const QString& file) const;

  QTemporaryDir folder_;
  std::shared_ptr<QSettingsStore> settings_;
  std::shared_ptr<SQLiteProjectRepository> repository_ = std::make_shared<SQLiteProjectRepository>();
  std::shared_ptr<ProjectService> service_;
  ScriptedAnswers answers_;
  // Opens the windows' produced outputs; the system's default programs when none.
  SystemOpener* output_opener_ = nullptr;
  // The printer and print dialogs of the windows' outputs; the platform's when none.
  std::shared_ptr<const NativePrintFactories> print_factories_;
  std::unique_ptr<MainWindow> window_;
};

// A window with a project file of rich_project() at "iskola.zorvek" open, where a test starts
// from the school rather than from the start center.
class SchoolWindowFixture : public WindowFixture {
 protected:
  void SetUp() override;
};

}  // namespace zorvek::testing
