#pragma once

#include <QWidget>

namespace zorvek {

// Takes a widget out of sight and out of its parent's children at once, but deletes it only
// when control is back in the event loop: the widget may be the sender of the signal that is
// being handled.
inline void remove_widget_later(QWidget* widget) {
  widget->hide();
  widget->setParent(nullptr);
  widget->deleteLater();
}

}  // namespace zorvek
