/*
 * Builds the inside of a metric card from an icon label and a column of two text labels. The card
 * becomes the parent of all three, so the returned pointer is valid only as long as the value
 * label lives in it.
 */
#include "ui_system/components/metric_card_layout.h"

#include "ui_system/components/panel_parts.h"
#include "ui_system/components/named_label.h"
#include "ui_system/icon_widgets.h"
#include "ui_system/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

QLabel* lay_out_metric_card(QWidget& card, const QString& title, const QString& icon_kind, const QString& foreground,
                            const QString& background, const MetricCardNames& names) {
  auto* row = horizontal_box(&card, {14, 12, 14, 12}, 12);
  auto* icon = new QLabel(&card);
  icon->setObjectName(QString::fromLatin1(names.icon));
  show_centred_icon(icon, zorvek_icon(icon_kind, IconRole::Inline, foreground, foreground), 42, 22);
  icon->setStyleSheet(QStringLiteral("background: %1; border: none; border-radius: 9px;").arg(background));
  row->addWidget(icon);
  // Made without an owner because the card already has its row layout; adding it to the row below
  // hands it over.
  auto* texts = vertical_box(nullptr, {0, 0, 0, 0}, 2);
  texts->addWidget(named_label(title, QString::fromLatin1(names.title), &card));
  auto* value = named_label(QStringLiteral("0"), QString::fromLatin1(names.value), &card);
  texts->addWidget(value);
  // The stretch gives the texts the width that the icon leaves.
  row->addLayout(texts, 1);
  return value;
}

}  // namespace zorvek
