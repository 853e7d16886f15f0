#pragma once

#include "ui_system/components/window_question.h"

#include <QMessageBox>
#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace zorvek {

// How a flow of the main window, the timetable editor and the lesson commands reach the user
// without knowing the window: the parent of their boxes, whether boxes may open, the status
// line, the error and notice boxes and the window's last notice. The window answers all of
// them with one implementation; whatever is built over this alone can be tested with a fake.
class WindowFeedback {
 public:
  virtual ~WindowFeedback() = default;

  // The parent of the dialogs and boxes.
  virtual QWidget* dialog_parent() = 0;
  // Without prompts no box opens: what would be asked goes to the status line at most.
  virtual bool interactive_prompts() const = 0;
  virtual void show_status(const QString& text, int timeout_ms) = 0;
  // A by-the-way note (an autosave) that leaves a message still on the status line standing:
  // the person is reading what their last step did.
  virtual void show_status_if_idle(const QString& text, int timeout_ms) { show_status(text, timeout_ms); }
  virtual void show_error(const QString& title, std::exception_ptr error) = 0;
  virtual void info_notice(const QString& title, const QString& text) = 0;
  // A yes-or-cancel question; true only for the accepting button.
  virtual bool ask(const WindowQuestion& question) = 0;
  virtual void notify(QMessageBox::Icon icon, const QString& title, const QString& text) = 0;
  // Keeps a text as the window's last notice, also when no box opens for it.
  virtual void record_notice(const QString& text) = 0;
  // Runs an operation for a slot; any failure is logged and shown under `title`.
  virtual void guarded(const QString& title, const std::function<void()>& body) = 0;
};

}  // namespace zorvek
