/*
 * Gives push buttons and tool buttons a shared set of style properties, `uiRole` and
 * `sizeVariant`, together with fixed heights taken from the control metrics. The text buttons
 * route construction and later size changes through one method, so height and property stay in
 * step. The role must be set before an icon is chosen, because the icon colour is derived from it.
 */
#include "ui_system/components/buttons.h"

#include "ui_system/components/repolish.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QKeyEvent>
#include <QMenu>

#include <stdexcept>

namespace zorvek {

RoleButton::RoleButton(const QString& text, QWidget* parent, const QString& size)
    : RoleButton("secondary", text, parent, size) {}

RoleButton::RoleButton(const char* role, const QString& text, QWidget* parent, const QString& size)
    : QPushButton(text, parent) {
  setObjectName(QStringLiteral("ZorvekButton"));
  setProperty("uiRole", QString::fromLatin1(role));
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(text);
  set_size_variant(size);
}

// Only the three exact, case-sensitive names are accepted; anything else, including an empty
// string, throws. The constructor calls this through set_size_variant, so a misspelt size makes
// construction fail.
int RoleButton::height_for(const QString& size) {
  if (size == QLatin1String("compact")) {
    return CONTROLS.control_compact;
  }
  if (size == QLatin1String("default")) {
    return CONTROLS.default_;
  }
  if (size == QLatin1String("large")) {
    return CONTROLS.large;
  }
  throw std::logic_error("Unknown button size: " + size.toStdString());
}

void RoleButton::set_size_variant(const QString& size) {
  const int height = height_for(size);  // refuses before anything changes
  setFixedHeight(height);
  setProperty("sizeVariant", size);
  repolish(this);
}

void RoleButton::set_icon_kind(const QString& kind) {
  const bool primary = property("uiRole").toString() == QLatin1String("primary");
  // A primary button gets its icon in the inverse text colour; other roles pass null strings,
  // which name no colour of their own.
  const QString white = primary ? QString(COLORS.text_inverse) : QString();
  setIcon(zorvek_icon(kind, IconRole::Inline, white, white));
  setIconSize(QSize(18, 18));
}

// QPushButton reacts to Space by itself, but to Return only in certain dialog setups. Accepting
// the event also stops it from reaching a parent dialog, where it could trigger the default button
// as well. click() does nothing on a disabled button.
void RoleButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

IconButton::IconButton(const QString& kind, const QString& accessible_name, QWidget* parent, const QString& role,
                       bool compact)
    : ZorvekIconButton(kind, accessible_name, parent, IconRole::Inline,
                       compact ? CONTROLS.control_compact : CONTROLS.icon_button) {
  setProperty("uiRole", role);
  setProperty("sizeVariant", compact ? QStringLiteral("compact") : QStringLiteral("default"));
}

OverflowButton::OverflowButton(const QString& accessible_name, QWidget* parent, bool compact)
    : IconButton(QStringLiteral("more"), accessible_name, parent, QStringLiteral("secondary"), compact) {
  setObjectName(QStringLiteral("ZorvekOverflowButton"));
  // The whole button opens the menu at once, without a separate click action.
  setPopupMode(QToolButton::InstantPopup);
}

SplitButton::SplitButton(const QString& text, QWidget* parent, const QString& role, QMenu* menu)
    : QToolButton(parent) {
  setObjectName(QStringLiteral("ZorvekSplitButton"));
  setProperty("uiRole", role);
  setText(text);
  setIcon(inline_icon(QStringLiteral("caret-down")));
  setIconSize(QSize(14, 14));
  // Right to left puts the caret after the text.
  setLayoutDirection(Qt::RightToLeft);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The main area still emits clicked, while the arrow section opens the menu.
  setPopupMode(QToolButton::MenuButtonPopup);
  setFixedHeight(CONTROLS.default_);
  setFocusPolicy(Qt::TabFocus);
  setAccessibleName(text);
  if (menu != nullptr) {
    // setMenu does not transfer ownership, so the caller must keep the menu alive as long as the
    // button uses it.
    setMenu(menu);
  }
}

SecondaryButton* secondary_button_with_icon(const QString& text, const QString& icon, QWidget* parent,
                                            const QString& size) {
  auto* button = new SecondaryButton(text, parent, size);
  // An empty icon name leaves the button with text only.
  if (!icon.isEmpty()) button->set_icon_kind(icon);
  return button;
}

}  // namespace zorvek
