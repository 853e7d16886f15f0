/*
 * Builds small text labels whose look depends on a dynamic `state` property. The text, the
 * property and the accessible name are written together, so screen readers hear what is shown.
 */
#include "ui_system/components/badges.h"

#include "ui_system/components/repolish.h"

namespace zorvek {

namespace {

QString status_name(const QString& text) {
  return text.isEmpty() ? QStringLiteral("Állapot") : QStringLiteral("Állapot: %1").arg(text);
}

QString dirty_state(bool dirty) { return dirty ? QStringLiteral("warning") : QStringLiteral("success"); }

}  // namespace

StatusBadge::StatusBadge(const QString& text, const QString& state, QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("ZorvekStatusBadge"));
  setTextFormat(Qt::PlainText);
  setText(text);
  setProperty("state", state);
  setAccessibleName(status_name(text));
}

void StatusBadge::set_state(const QString& text, const QString& state) {
  setText(text);
  setProperty("state", state);
  setAccessibleName(status_name(text));
  // Qt does not re-evaluate property-based style rules when a dynamic property changes, so the new
  // state needs this after the widget has been polished.
  repolish(this);
}

CountBadge::CountBadge(int count, QWidget* parent)
    : StatusBadge(QString::number(count), QStringLiteral("count"), parent) {
  // Replaces the name the base constructor just set: for 5, "Állapot: 5" becomes "5 elem".
  setAccessibleName(QStringLiteral("%1 elem").arg(count));
}

DirtyStateIndicator::DirtyStateIndicator(const QString& text, bool dirty, QWidget* parent)
    : StatusBadge(text, dirty_state(dirty), parent) {}

void DirtyStateIndicator::set_dirty_state(const QString& text, bool dirty) { set_state(text, dirty_state(dirty)); }

}  // namespace zorvek
