#include "ui_system/busy_step.h"

#include <QGuiApplication>

namespace zorvek {

BusyStep::BusyStep(const std::function<void(const QString&)>& show_text, const QString& text, QWidget* window,
                   const QList<QWidget*>& held_off) {
  show_text(text);
  for (QWidget* widget : held_off) {
    if (widget != nullptr) widget->setEnabled(false);
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // A box just answered would otherwise stay standing over the page while the step runs.
  if (window != nullptr) window->window()->repaint();
}

BusyStep::~BusyStep() { QGuiApplication::restoreOverrideCursor(); }

}  // namespace zorvek
