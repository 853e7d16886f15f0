#pragma once

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace zorvek {

// A step that holds the window's thread for longer than a person waits without wondering
// (clearing the timetable, applying a plan, undoing or redoing one) shows that it works
// before it starts: its text on the window's status line (and on the page's own line where
// it has one), the buttons that would start it again held off, the wait cursor, and the
// window painted anew at once, as no event is handled until the step ends. The cursor comes
// back however the step ends, and a busy text the step left standing goes; what the held-off
// buttons show afterwards is the step's own to decide.
class BusyStep {
 public:
  // `inside` is any widget of the window the step holds.
  BusyStep(const QString& text, QWidget* inside, const QList<QWidget*>& held_off = {},
           const std::function<void(const QString&)>& show_on_page = {});
  ~BusyStep();
  BusyStep(const BusyStep&) = delete;
  BusyStep& operator=(const BusyStep&) = delete;

 private:
  QString text_;
  QPointer<QMainWindow> window_;
};

}  // namespace zorvek
