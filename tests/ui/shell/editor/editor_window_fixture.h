#pragma once

#include "application/project/project_service.h"
#include "editing_session/editing_session.h"
#include "tests/editing_session/session_fixture.h"
#include "tests/ui/timetable/memory_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/project_workflow.h"
#include "ui/timetable/editor_decision_provider.h"

#include <QAbstractItemView>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QStatusBar>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace zorvek::testing {

// What the editor's decision boxes asked, and the buttons to answer with, by text; an empty
// text or an empty script closes the box without a button (Escape).
struct ScriptedDecisions {
  std::deque<QString> answers;
  QStringList titles;                  // the window title of every box asked, in order
  std::vector<QStringList> buttons;    // the button texts of every box asked
  QStringList texts;                   // the main text of every box asked
  QStringList details;                 // the detailed text of every box asked
  QString screenshot_name;             // when set, the next box asked is saved under this name
  QPointer<ZorvekMessageBox> opened;   // the last box opened without holding up its caller
  QStringList opened_titles;
};

EditorDecisionProvider scripted_editor_decisions(ScriptedDecisions& decisions);

// The window's other dialogs answered "cancel"; what it only tells is kept in `notices` as
// "title: text".
WindowDialogs cancelling_window_dialogs(QStringList& notices);

// A main window over the session school, open for editing, with its decision boxes answered
// from `decisions` and its other dialogs answered "cancel".
class EditorWindowTest : public ::testing::Test {
 protected:
  MainWindow& open_window(bool interactive_prompts = true, bool motion = true);
  // The same over the given project as it is.
  MainWindow& open_window_on(const ProjectAggregate& project, bool interactive_prompts = true,
                                       bool motion = true);
  // The same with the editor's decision boxes answered by `editor_decisions` and the window
  // shown at `size`.
  MainWindow& open_window_answering(const ProjectAggregate& project, EditorDecisionProvider editor_decisions,
                                    bool interactive_prompts, bool motion, QSize size);
  EditingSession& session() { return window->session(); }
  QString status() const { return window->statusBar()->currentMessage(); }
  // Cards "a" and "b" of the same class and teacher in the second lesson of Monday and of
  // Tuesday: each stands in the cell that the other would be moved to or swapped with.
  void place_a_on_monday_and_b_on_tuesday();

  SessionSchool data;
  CheckProject& school = data.school;
  std::shared_ptr<MemorySettings> settings = std::make_shared<MemorySettings>();
  std::shared_ptr<ProjectService> service;
  ScriptedDecisions decisions;
  QStringList notices;  // "title: text" of every other box the window showed
  std::unique_ptr<MainWindow> window;
};

// The demonstration schools the build writes beside the programs, or "" when there are none.
QString built_demo_folder();

// Drags the card over a point of the view's viewport and drops it there, as the window system
// would.
void drop_at(QAbstractItemView& view, const QString& lesson_id, const QPoint& point);

}  // namespace zorvek::testing
