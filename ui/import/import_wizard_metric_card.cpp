/*
 * Shows one count as an icon, a caption and a number, and lets style rules colour it through the
 * dynamic property metricTone. set_metric picks the tone from the count and draws the icon to
 * match; apply_height_mode changes only sizes, so the two can be called in either order.
 */
#include "ui/import/import_wizard_metric_card.h"

#include "ui_system/components/repolish.h"
#include "ui_system/icons.h"
#include "ui_system/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// One drawing size serves both height modes, since 26 pixels fit the 42 and the 50 pixel square; a
// mode change therefore needs no redraw.
constexpr int ICON_PIXELS = 26;

}  // namespace

ImportWizardMetricCard::ImportWizardMetricCard(const QString& icon_kind, const QString& tone_name,
                                               const QString& icon_colour, QWidget* parent)
    : SummaryCard(parent),
      tone(tone_name),
      layout(new QHBoxLayout(this)),
      icon(new QLabel(this)),
      caption(new QLabel(this)),
      value(new QLabel(QStringLiteral("0"), this)),
      icon_kind_(icon_kind),
      icon_colour_(icon_colour) {
  setObjectName(QStringLiteral("ImportConfirmationMetric"));
  // semanticTone keeps the tone given here, while metricTone switches to neutral and back with the
  // count.
  setProperty("semanticTone", tone);
  setProperty("metricTone", tone);
  layout->setContentsMargins(14, 12, 14, 12);
  layout->setSpacing(11);
  icon->setObjectName(QStringLiteral("TeachingAssignmentConfirmationMetricIcon"));
  icon->setProperty("metricTone", tone);
  icon->setProperty("iconKind", icon_kind_);
  icon->setProperty("iconColour", icon_colour_);
  icon->setFixedSize(icon_side_, icon_side_);
  icon->setAlignment(Qt::AlignCenter);
  layout->addWidget(icon, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setContentsMargins(0, 0, 0, 0);
  texts->setSpacing(1);
  caption->setObjectName(QStringLiteral("ImportConfirmationMetricLabel"));
  caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  caption->setFixedHeight(26);
  value->setObjectName(QStringLiteral("ImportConfirmationMetricValue"));
  value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  value->setFixedHeight(36);
  texts->addWidget(caption);
  texts->addWidget(value);
  layout->addLayout(texts, 1);
  draw_icon(true);
}

// A count of 0 sets metricTone to "neutral" and mutes the icon; a later count of 3 brings back the
// card's own tone, which stays in `tone` throughout.
void ImportWizardMetricCard::set_metric(const QString& caption_text, qint64 count) {
  caption->setText(caption_text);
  value->setText(QString::number(count));
  value->setAccessibleName(QStringLiteral("%1: %2").arg(caption_text, QString::number(count)));
  const QString shown_tone = count > 0 ? tone : QStringLiteral("neutral");
  setProperty("metricTone", shown_tone);
  icon->setProperty("metricTone", shown_tone);
  draw_icon(count > 0);
  // A style sheet does not re-evaluate rules on a dynamic property by itself, so without these
  // calls the old colours would stay.
  repolish(icon);
  repolish(this);
  // The value's colour comes from a rule on the card's tone, which a polish of the card alone
  // does not carry down to its labels.
  repolish(value);
  repolish(caption);
}

// The fixed label heights must fit the card: compact takes 8 + 20 + 1 + 30 + 8 = 67 of at least 80
// pixels, normal 12 + 26 + 1 + 36 + 12 = 87 of at least 96.
void ImportWizardMetricCard::apply_height_mode(bool compact) {
  setMinimumHeight(compact ? 80 : 96);
  setMaximumHeight(compact ? 84 : 104);
  layout->setContentsMargins(compact ? QMargins(12, 8, 12, 8) : QMargins(14, 12, 14, 12));
  icon_side_ = compact ? 42 : 50;
  icon->setFixedSize(icon_side_, icon_side_);
  caption->setFixedHeight(compact ? 20 : 26);
  value->setFixedHeight(compact ? 30 : 36);
}

void ImportWizardMetricCard::draw_icon(bool active) {
  const QString colour = active ? icon_colour_ : QString(TEXT_MUTED);
  icon->setPixmap(ZorvekIconRegistry::pixmap(icon_kind_, IconRole::Illustration, colour, false, ICON_PIXELS));
}

}  // namespace zorvek
