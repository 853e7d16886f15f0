#include "ui_system/busy_step.h"

#include <QGuiApplication>
#include <QStatusBar>

namespace zorvek {

BusyStep::BusyStep(const QString& text, QWidget* inside, const QList<QWidget*>& held_off,
                   const std::function<void(const QString&)>& show_on_page)
    : text_(text), window_(inside != nullptr ? qobject_cast<QMainWindow*>(inside->window()) : nullptr) {
  if (window_) window_->statusBar()->showMessage(text_);
  if (show_on_page) show_on_page(text_);
  for (QWidget* widget : held_off) {
    if (widget != nullptr) widget->setEnabled(false);
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // A box just answered would otherwise stay standing over the page while the step runs.
  if (inside != nullptr) inside->window()->repaint();
}

BusyStep::~BusyStep() {
  QGuiApplication::restoreOverrideCursor();
  if (window_ && window_->statusBar()->currentMessage() == text_) window_->statusBar()->clearMessage();
}

}  // namespace zorvek
