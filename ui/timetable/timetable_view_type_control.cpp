/*
 * Builds one checkable button for each entity kind and finds it again by its kind in a hash. The
 * two button signals have separate jobs: toggled refreshes the look after any change of state,
 * while clicked reports the user's choice through changed. The compact and icon-only forms restyle
 * the same buttons and leave the checked one alone.
 */
#include "ui/timetable/timetable_view_type_control.h"

#include "ui/timetable/timetable_entity_presentation.h"
#include "ui_system/components/panel_parts.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QToolButton>

namespace zorvek {

TimetableViewTypeControl::TimetableViewTypeControl(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this)) {
  setObjectName(QStringLiteral("TimetableViewTypeControl"));
  setAccessibleName(QStringLiteral("Órarendi nézet típusa"));
  setFixedHeight(40);
  auto* layout = horizontal_box(this, {0, 0, 0, 0}, 2);
  // Checking one tab unchecks the previous one, so both emit toggled and both get their new look.
  // A click on the checked tab leaves it checked but still emits clicked.
  group_->setExclusive(true);
  for (const QString& kind : ENTITY_KINDS) {
    const EntityPresentation& presentation = entity_presentation(kind);
    auto* button = named(new QToolButton(this), QStringLiteral("TimetableViewTypeButton"));
    button->setProperty("entityKind", kind);
    button->setText(presentation.label);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(18, 18));
    button->setFixedHeight(40);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setAccessibleName(presentation.label);
    group_->addButton(button);
    layout->addWidget(button);
    buttons_.insert(kind, button);
    connect(button, &QToolButton::toggled, this,
            [this, button] { run_guarded("TimetableViewTypeControl look", [&] { refresh_look(button); }); });
    connect(button, &QToolButton::clicked, this,
            [this, kind] { run_guarded("TimetableViewTypeControl click", [&] { emit changed(kind); }); });
  }
  // The pointer is not tested, so ENTITY_KINDS has to contain "class".
  buttons_.value(QStringLiteral("class"))->setChecked(true);
  // Only the class tab has toggled so far; the others need their first icon and description from
  // here.
  for (QToolButton* button : buttons_) refresh_look(button);
}

void TimetableViewTypeControl::refresh_look(QToolButton* button) {
  const bool checked = button->isChecked();
  const QString kind = button->property("entityKind").toString();
  button->setIcon(zorvek_icon(entity_presentation(kind).icon, IconRole::Inline,
                              checked ? QString(COLORS.teal_600) : QString(COLORS.text_secondary)));
  button->setProperty("active", checked);
  button->setAccessibleDescription(checked ? QStringLiteral("Aktív nézettípus") : QStringLiteral("Választható nézettípus"));
  // A changed dynamic property does not make Qt match the stylesheet rules again, so the repolish
  // has to follow setProperty.
  repolish(button);
}

QString TimetableViewTypeControl::checked_kind() const {
  for (const QString& kind : ENTITY_KINDS) {
    if (buttons_.value(kind)->isChecked()) return kind;
  }
  // Reached only if no tab is checked, which the exclusive group prevents once the constructor has
  // checked one.
  return {};
}

void TimetableViewTypeControl::set_checked(const QString& kind) {
  QToolButton* button = buttons_.value(kind);
  if (!button || button->isChecked()) return;
  // Checking emits only toggled, which keeps the look; changed is the user's click.
  button->setChecked(true);
}

// Sets only the property that style rules can match; the fixed heights and the texts stay as they
// are.
void TimetableViewTypeControl::set_compact(bool compact) {
  setProperty("compact", compact);
  for (QToolButton* button : buttons_) {
    button->setProperty("compact", compact);
    repolish(button);
  }
}

void TimetableViewTypeControl::set_icon_only(bool icon_only) {
  for (const QString& kind : ENTITY_KINDS) {
    QToolButton* button = buttons_.value(kind);
    const QString& label = entity_presentation(kind).label;
    button->setText(icon_only ? QString() : label);
    button->setToolButtonStyle(icon_only ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    // The tooltip stands in for the hidden text and is cleared when the text returns. The
    // accessible name from the constructor stays in both forms.
    button->setToolTip(icon_only ? QStringLiteral("%1 nézet").arg(label) : QString());
  }
  setProperty("iconOnly", icon_only);
  repolish(this);
}

// The property itself is the state; before the first set_icon_only it is unset and reads as false.
bool TimetableViewTypeControl::is_icon_only() const { return property("iconOnly").toBool(); }

}  // namespace zorvek
