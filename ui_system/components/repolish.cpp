/*
 * Unpolishes before polishing, then schedules a repaint; `widget` must not be null.
 */
#include "ui_system/components/repolish.h"

#include <QStyle>
#include <QWidget>

namespace zorvek {

void repolish(QWidget* widget) {
  QStyle* style = widget->style();
  style->unpolish(widget);
  style->polish(widget);
  widget->update();
}

}  // namespace zorvek
