#pragma once

#include "ui/timetable/timetable_editor_context.h"

#include <QGuiApplication>
#include <QString>
#include <QWidget>

namespace zorvek {

// A step of the editor that moves many cards at once shows that it is working before it
// starts: its text in the status line, the wait cursor, and the window painted anew, so that a
// confirmation box just answered is not left standing on the screen while the step runs. The
// cursor comes back however the step ends.
class EditorBusyStep {
 public:
  EditorBusyStep(const TimetableEditorContext& context, const QString& text) {
    context.show_status(text, 0);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (QWidget* parent = context.dialog_parent()) parent->window()->repaint();
  }
  ~EditorBusyStep() { QGuiApplication::restoreOverrideCursor(); }
  EditorBusyStep(const EditorBusyStep&) = delete;
  EditorBusyStep& operator=(const EditorBusyStep&) = delete;
};

}  // namespace zorvek
