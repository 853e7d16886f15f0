/*
 * Gives a widget a faint drop shadow through a QGraphicsDropShadowEffect that belongs to the
 * widget and goes with it.
 */
#include "ui/start_center/soft_shadow.h"

#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace zorvek::start_center {

void add_soft_shadow(QWidget* widget) {
  auto* shadow = new QGraphicsDropShadowEffect(widget);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 5);
  shadow->setColor(QColor(16, 43, 72, 24));
  widget->setGraphicsEffect(shadow);
}

}  // namespace zorvek::start_center
