#pragma once

#include <QObject>

class QApplication;

namespace zorvek {

// One application-wide event filter that keeps the mouse wheel from changing a value the user
// is not editing: a turn over a combo box or spin box without keyboard focus goes on to the
// widgets behind it, so the form or list around it scrolls, and the value stays. Such controls
// take the focus by click or Tab only, never by a wheel turn. A control with keyboard focus
// takes the wheel as usual. It never consumes another event.
class WheelGuard : public QObject {
  Q_OBJECT

 public:
  explicit WheelGuard(QObject* parent = nullptr) : QObject(parent) {}

  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Installs one guard on the application and keeps it there; a second call returns the one
// already installed.
WheelGuard* install_wheel_guard(QApplication& app);

}  // namespace zorvek
