/*
 * Puts registry icons on buttons and labels, together with the accessible texts that an icon alone
 * cannot convey.
 */
#include "ui_system/icon_widgets.h"

#include <QIcon>
#include <QLabel>

namespace zorvek {

void ZorvekNavigationIcon::apply(QToolButton* button, bool active) const {
  // The same role size serves for rendering and for the button, so the icon is not rescaled.
  const int size = icon_size(role);
  button->setIcon(ZorvekIconRegistry::icon(semantic_key, role, QString(), active));
  button->setIconSize(QSize(size, size));
  button->setToolTip(QStringLiteral("%1 megnyitása").arg(label));
  button->setAccessibleName(QStringLiteral("%1 navigáció").arg(label));
  button->setAccessibleDescription(active ? QStringLiteral("Aktív navigációs cél") : QStringLiteral("Navigációs cél"));
}

void ZorvekStatusIcon::apply(QLabel* label, const QString& colour) const {
  // A pixmap replaces any text in a QLabel, so the accessible name carries the meaning.
  label->setPixmap(ZorvekIconRegistry::pixmap(semantic_key, IconRole::Status, colour, false, 15));
  label->setAccessibleName(accessible_name);
}

// `size` is the side of the whole button, while the glyph's side comes from the role.
ZorvekIconButton::ZorvekIconButton(const QString& semantic_key, const QString& accessible_name, QWidget* parent,
                                   IconRole role, int size)
    : QToolButton(parent), semantic_key_(semantic_key) {
  setObjectName(QStringLiteral("ZorvekIconButton"));
  const int side = icon_size(role);
  setIcon(ZorvekIconRegistry::icon(semantic_key, role));
  setIconSize(QSize(side, side));
  setFixedSize(size, size);
  // The button is reachable with Tab, but a click does not take the focus from the widget being
  // edited.
  setFocusPolicy(Qt::TabFocus);
  setToolTip(accessible_name);
  setAccessibleName(accessible_name);
}

void show_centred_icon(QLabel* label, const QIcon& icon, int side, int drawn) {
  label->setFixedSize(side, side);
  label->setAlignment(Qt::AlignCenter);
  // QIcon may return a smaller pixmap than asked for, and the alignment keeps that one centred
  // too.
  label->setPixmap(icon.pixmap(drawn, drawn));
}

}  // namespace zorvek
