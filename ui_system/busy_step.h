#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

namespace zorvek {

// A step that holds the window's thread for longer than a person waits without wondering
// (clearing the timetable, applying a plan, undoing or redoing one) shows that it works
// before it starts: its text where the page says what happens, the buttons that would start
// it again held off, the wait cursor, and the window painted anew at once, as no event is
// handled until the step ends. The cursor comes back however the step ends; what the held-off
// buttons show afterwards is the step's own to decide.
class BusyStep {
 public:
  BusyStep(const std::function<void(const QString&)>& show_text, const QString& text, QWidget* window,
           const QList<QWidget*>& held_off = {});
  ~BusyStep();
  BusyStep(const BusyStep&) = delete;
  BusyStep& operator=(const BusyStep&) = delete;
};

}  // namespace zorvek
