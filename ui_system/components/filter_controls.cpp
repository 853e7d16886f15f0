/*
 * Builds the small controls of a filter row: a menu button, a date range display and a styled
 * frame. DateControl keeps its text in the inner label alone, so reading it back asks the label,
 * and setText brings the tooltips and the accessible name along with it.
 */
#include "ui_system/components/filter_controls.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/plain_label.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"

#include <QHBoxLayout>
#include <QMenu>

namespace zorvek {

FilterButton::FilterButton(const QString& accessible_name, QWidget* parent, bool compact, QMenu* menu)
    : IconButton(QStringLiteral("filter"), accessible_name, parent, QStringLiteral("secondary"), compact) {
  setObjectName(QStringLiteral("ZorvekFilterButton"));
  if (menu != nullptr) {
    // Reparenting without the flags would reset them and turn the popup menu into a child widget
    // drawn inside the button.
    menu->setParent(this, menu->windowFlags());
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
  }
}

DateControl::DateControl(const QString& text, QWidget* parent)
    : QFrame(parent), text_label_(plain_label(QStringLiteral("ZorvekDateControlText"), this)) {
  setObjectName(QStringLiteral("ZorvekDateControl"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(CONTROLS.control_compact);
  setMinimumWidth(190);
  auto* row = horizontal_box(this, {SPACING.x3, 0, SPACING.x2, 0}, SPACING.x2);
  text_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Keeps the text from being selected or focused by mouse or keyboard.
  text_label_->setTextInteractionFlags(Qt::NoTextInteraction);
  auto* icon = plain_label(QStringLiteral("ZorvekDateControlIcon"), this);
  icon->setFixedSize(18, 18);
  icon->setPixmap(ZorvekIconRegistry::pixmap(QStringLiteral("calendar"), IconRole::Inline, QString(), false, 16));
  row->addWidget(text_label_, 1);
  row->addWidget(icon);
  // An empty range gets the bare name; setText would leave a colon with nothing after it.
  if (text.isEmpty()) {
    setAccessibleName(QStringLiteral("Dátumtartomány"));
  } else {
    setText(text);
  }
}

void DateControl::setText(const QString& text) {
  text_label_->setText(text);
  text_label_->setToolTip(text);
  // The frame carries the tooltip too, so it also appears over the icon and the padding.
  setToolTip(text);
  setAccessibleName(QStringLiteral("Dátumtartomány: %1").arg(text));
}

QString DateControl::text() const { return text_label_->text(); }

FilterBar::FilterBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("ZorvekFilterBar"));
  setAttribute(Qt::WA_StyledBackground);
}

}  // namespace zorvek
