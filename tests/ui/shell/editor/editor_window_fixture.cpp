/*
 * Sets up the main window for the editor tests and answers its dialogs without a user. open_window
 * completes the school in `data` and passes it on, open_window_on adds the scripted decision
 * boxes, and open_window_answering builds the service and the window and shows it. The box
 * callbacks write into the test's own ScriptedDecisions and `notices`, so a test sets answers
 * before it acts and reads the records afterwards. drop_at and built_demo_folder stand apart from
 * the window and serve tests that drag cards or load a demonstration project.
 */
#include "tests/ui/shell/editor/editor_window_fixture.h"

#include "editing_session/lesson_drag_data.h"
#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/decision_box.h"

#include "ui_system/components/dialog_localizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

namespace zorvek::testing {

// The returned callbacks hold `decisions` by reference, so it must outlive the window that uses
// them. In EditorWindowTest it is declared before `window` and is therefore destroyed after it.
EditorDecisionProvider scripted_editor_decisions(ScriptedDecisions& decisions) {
  return {
      .ask =
          [&decisions](ZorvekMessageBox& box) -> QAbstractButton* {
            // Recording comes before answering, so a box that gets no button still leaves its
            // title and texts.
            decisions.titles.append(box.windowTitle());
            decisions.texts.append(box.text());
            decisions.details.append(box.detailedText());
            // A box that is not a DecisionBox adds an empty list, which keeps `buttons` in step
            // with `titles`.
            QStringList texts;
            if (const auto* decision_box = qobject_cast<DecisionBox*>(&box)) texts = decision_box->button_texts();
            decisions.buttons.push_back(texts);
            if (!decisions.screenshot_name.isEmpty()) {
              box.show();
              // The box fits its buttons on the turn after it is shown.
              QTest::qWait(50);
              save_screenshot(box, decisions.screenshot_name);
              box.hide();
              // Clearing the name limits the picture to one box; the next box asked is not shown
              // at all.
              decisions.screenshot_name.clear();
            }
            if (decisions.answers.empty()) return nullptr;
            // The answer is used up even when no button bears its text; the caller then gets null,
            // as with an empty script.
            const QString answer = decisions.answers.front();
            decisions.answers.pop_front();
            for (QAbstractButton* button : box.buttons()) {
              if (button->text() == answer) return button;
            }
            return nullptr;
          },
      .open =
          [&decisions](ZorvekMessageBox& box) {
            // The box is only remembered here, not shown; the QPointer turns null once the box is
            // destroyed.
            decisions.opened = &box;
            decisions.opened_titles.append(box.windowTitle());
          },
  };
}

// Called before open_window, which hands school.project to the new service.
void EditorWindowTest::place_a_on_monday_and_b_on_tuesday() {
  school.add_card("a", {});
  school.add_card("b", {});
  school.place("a", "d1", "l2");
  school.place("b", "d2", "l2");
}

MainWindow& EditorWindowTest::open_window(bool interactive_prompts, bool motion) {
  // Only the session school is completed; a project passed straight to open_window_on is left as
  // it is.
  data.complete();
  return open_window_on(school.project, interactive_prompts, motion);
}

WindowDialogs cancelling_window_dialogs(QStringList& notices) {
  return WindowDialogs{
      .open_file = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); },
      .save_file = [](QWidget*, const QString&, const QString&, const QString&) { return QString(); },
      .choose_folder = [](QWidget*, const QString&, const QString&) { return QString(); },
      .unsaved_changes = [](QWidget*) { return UnsavedChangesDecision::Cancel; },
      .recovery = [](QWidget*) { return RecoveryDecision::Cancel; },
      .ask = [](QWidget*, const WindowQuestion&) { return false; },
      .choose_item = [](QWidget*, const QString&, const QString&, const QStringList&) { return std::optional<int>(); },
      .notify = [&notices](QWidget*, QMessageBox::Icon, const QString& title,
                           const QString& text) { notices.append(title + QStringLiteral(": ") + text); },
      .choose_demo = [](QWidget*) { return DemoChoice{}; },
      .notice = [](QWidget*, const QString&, const QString&) { return false; },
      .open_link = [](const QUrl&) { return false; },
      .about = [](QWidget*) {},
      .support_contact_notice = [](QWidget*) {},
      .import_error = [](QWidget*, const ImportErrorNotice&) {},
  };
}

MainWindow& EditorWindowTest::open_window_on(const ProjectAggregate& project, bool interactive_prompts,
                                                       bool motion) {
  return open_window_answering(project, scripted_editor_decisions(decisions), interactive_prompts, motion,
                               {1500, 900});
}

MainWindow& EditorWindowTest::open_window_answering(const ProjectAggregate& project,
                                                    EditorDecisionProvider editor_decisions, bool interactive_prompts,
                                                    bool motion, QSize size) {
  // A second call within one test destroys the earlier window before its service is replaced.
  window.reset();
  install_application_theme();
  install_dialog_localization(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  service = std::make_shared<ProjectService>(data.repository, data.recovery, project);
  WindowDialogs dialogs = cancelling_window_dialogs(notices);
  window = std::make_unique<MainWindow>(MainWindowOptions{
      .settings = settings,
      .project_service = service,
      .interactive_prompts = interactive_prompts,
      .dialogs = std::move(dialogs),
      .editor_decisions = std::move(editor_decisions),
      .motion_enabled = motion,
  });
  window->resize(size);
  window->show();
  // Lets pending show and layout events run, so that cell rectangles read right after opening fit
  // the shown window.
  QCoreApplication::processEvents();
  return *window;
}

QString built_demo_folder() {
  QDir folder(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
  // The program's own folder is tried first, then each parent up to the root, where cdUp fails.
  // From build/tests/ui the order is build/tests/ui, build/tests, build, and the nearest match
  // wins.
  do {
    if (folder.exists(QStringLiteral("demo-projects"))) return folder.absoluteFilePath(QStringLiteral("demo-projects"));
  } while (folder.cdUp());
  return {};
}

void drop_at(QAbstractItemView& view, const QString& lesson_id, const QPoint& point) {
  QMimeData data;
  data.setData(MIME_TYPE, lesson_drag_payload(lesson_id));
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, {});
  QDropEvent drop(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
  for (QEvent* event : {static_cast<QEvent*>(&enter), static_cast<QEvent*>(&move), static_cast<QEvent*>(&drop)}) {
    // sendEvent handles each event before it returns, so the events and their shared mime data can
    // live on the stack. The order enter, move, drop is that of a real drag.
    QApplication::sendEvent(view.viewport(), event);
  }
}

}  // namespace zorvek::testing
