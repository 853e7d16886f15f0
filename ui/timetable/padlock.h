#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zorvek {

// A vector padlock that fills `rect`: an open arc for the shackle over a filled, rounded
// body. Drawn with strokes so it looks the same whatever fonts the machine has.
void paint_padlock(QPainter& painter, const QRectF& rect, const QColor& colour, double stroke_width = 1.5);

}  // namespace zorvek
