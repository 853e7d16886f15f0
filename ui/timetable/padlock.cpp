/*
 * Draws a padlock from fractions of the given rectangle, so the shape scales with it while the
 * stroke width stays as passed.
 */
#include "ui/timetable/padlock.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace zorvek {

void paint_padlock(QPainter& painter, const QRectF& rect, const QColor& colour, double stroke_width) {
  const double x = rect.x();
  const double y = rect.y();
  const double w = rect.width();
  const double h = rect.height();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(colour, stroke_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  // With a brush set, drawPath() would also fill the arc.
  painter.setBrush(Qt::NoBrush);
  // The upper half of the ellipse, from the right through the top to the left.
  QPainterPath shackle;
  const QRectF shackle_box(x + 0.27 * w, y + 0.04 * h, 0.46 * w, 0.58 * h);
  shackle.arcMoveTo(shackle_box, 0.0);
  shackle.arcTo(shackle_box, 0.0, 180.0);
  painter.drawPath(shackle);
  painter.setBrush(colour);
  // In a 100 by 100 rect the body spans x 13 to 87 and y 43 to 95.
  painter.drawRoundedRect(QRectF(x + 0.13 * w, y + 0.43 * h, 0.74 * w, 0.52 * h), 0.1 * w, 0.1 * w);
  painter.restore();
}

}  // namespace zorvek
