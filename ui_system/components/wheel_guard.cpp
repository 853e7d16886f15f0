#include "ui_system/components/wheel_guard.h"

#include "ui_system/components/event_guard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QWheelEvent>

namespace zorvek {

namespace {

bool is_value_control(const QObject* object) {
  return qobject_cast<const QComboBox*>(object) != nullptr || qobject_cast<const QAbstractSpinBox*>(object) != nullptr;
}

// The combo or spin box that a widget is, or belongs to (its line edit, for an editable one).
QWidget* value_control_of(QObject* watched) {
  auto* widget = qobject_cast<QWidget*>(watched);
  for (int depth = 0; widget != nullptr && depth < 2; ++depth, widget = widget->parentWidget()) {
    if (is_value_control(widget)) return widget;
    if (widget->isWindow()) break;
  }
  return nullptr;
}

bool has_keyboard_focus(const QWidget* control) {
  const QWidget* focused = QApplication::focusWidget();
  return focused != nullptr && (focused == control || control->isAncestorOf(focused));
}

// Hands the turn to the widgets behind the control, as the toolkit does with a turn that a
// widget ignores: from its parent outwards to the first one that takes it, within its window.
void pass_behind(QWidget* control, QWheelEvent& wheel) {
  for (QWidget* behind = control->isWindow() ? nullptr : control->parentWidget(); behind != nullptr;
       behind = behind->parentWidget()) {
    QWheelEvent passed(behind->mapFromGlobal(wheel.globalPosition()), wheel.globalPosition(), wheel.pixelDelta(),
                       wheel.angleDelta(), wheel.buttons(), wheel.modifiers(), wheel.phase(), wheel.inverted(),
                       Qt::MouseEventNotSynthesized, wheel.pointingDevice());
    passed.setAccepted(false);
    QCoreApplication::sendEvent(behind, &passed);
    if (passed.isAccepted() || behind->isWindow()) break;
  }
  wheel.accept();
}

}  // namespace

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
  bool consumed = false;
  run_guarded("WheelGuard", [&] {
    if (event->type() == QEvent::Polish && is_value_control(watched)) {
      auto* control = static_cast<QWidget*>(watched);
      // A wheel turn over a control must not give it the focus that would let it take the turn.
      if ((control->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) control->setFocusPolicy(Qt::StrongFocus);
      return;
    }
    if (event->type() != QEvent::Wheel) return;
    QWidget* control = value_control_of(watched);
    if (control == nullptr || has_keyboard_focus(control)) return;
    pass_behind(control, *static_cast<QWheelEvent*>(event));
    consumed = true;
  });
  return consumed;
}

WheelGuard* install_wheel_guard(QApplication& app) {
  if (auto* installed = app.findChild<WheelGuard*>(QString(), Qt::FindDirectChildrenOnly)) return installed;
  auto* guard = new WheelGuard(&app);
  app.installEventFilter(guard);
  return guard;
}

}  // namespace zorvek
