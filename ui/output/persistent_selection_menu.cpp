/*
 * Keeps a popup open while its panel is in use: leaving the menu starts a one-shot timer, and the
 * pointer's position when it runs out decides whether the menu closes.
 */
#include "ui/output/persistent_selection_menu.h"

#include "ui_system/components/event_guard.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidgetAction>

namespace zorvek {

PersistentSelectionMenu::PersistentSelectionMenu(QWidget* panel, QWidget* parent)
    : QMenu(parent), panel_(panel), leave_timer_(new QTimer(this)) {
  auto* action = new QWidgetAction(this);
  action->setDefaultWidget(panel);
  addAction(action);
  leave_timer_->setSingleShot(true);
  leave_timer_->setInterval(LEAVE_CLOSE_MS);
  connect(leave_timer_, &QTimer::timeout, this,
          guarded("PersistentSelectionMenu::leave", [this] { close_when_left(); }));
}

void PersistentSelectionMenu::leaveEvent(QEvent* event) {
  QMenu::leaveEvent(event);
  // Starting a running timer restarts it, so the wait counts from the latest leave.
  leave_timer_->start();
}

void PersistentSelectionMenu::close_when_left() {
  // The pointer may have returned during the wait, or the menu may already be hidden; neither
  // needs a close.
  if (isVisible() && !rect().contains(mapFromGlobal(QCursor::pos()))) close();
}

void PersistentSelectionMenu::mouseReleaseEvent(QMouseEvent* event) {
  // A release on the panel's margins or labels would otherwise close the menu mid-choice.
  if (panel_->geometry().contains(event->position().toPoint())) {
    event->accept();
    return;
  }
  QMenu::mouseReleaseEvent(event);
}

}  // namespace zorvek
