#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace zorvek::testing {

// Clicks a button at a point of the widget through its top-level window, as the window
// system delivers a click. QTest's widget overloads hand the mouse event straight to the
// widget and so skip what the toolkit derives from a real press, such as the context-menu
// event of a right press; a test of a context menu must come this way.
inline void click_through_window(QWidget& widget, Qt::MouseButton button, QPoint position,
                                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWindow* window = widget.window()->windowHandle();
  const QPoint at = widget.mapTo(widget.window(), position);
  QTest::mousePress(window, button, modifiers, at);
  QTest::mouseRelease(window, button, modifiers, at);
}

}  // namespace zorvek::testing
