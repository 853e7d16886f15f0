/*
 * Implements two count widgets that pair a title label with a value label. Both constructors build
 * the layout, set the title and then go through set_value, which hands over to the shared
 * show_value. That helper writes the number's text and rebuilds the widget's accessible name from
 * the two labels.
 */
#include "ui/planning/planning_metrics.h"

#include "ui_system/components/plain_label.h"

#include <QLabel>
#include <QVBoxLayout>

namespace zorvek {

namespace {

// The value's text, and the accessible name of the widget that shows it.
void show_value(QWidget& widget, QLabel& title, QLabel& value_label, const QVariant& value) {
  value_label.setText(value.toString());
  // The name is built from the title's text at this moment, so a title changed later reaches it
  // with the next set_value.
  widget.setAccessibleName(QStringLiteral("%1: %2").arg(title.text(), value_label.text()));
}

}  // namespace

MetricCard::MetricCard(const QString& title_text, const QString& value_text, QWidget* parent)
    : SummaryCard(parent),
      title(plain_label(QStringLiteral("PlanningMetricTitle"), this)),
      value(plain_label(QStringLiteral("PlanningMetricValue"), this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 9, 12, 9);
  layout->setSpacing(2);
  layout->addWidget(title);
  layout->addWidget(value);
  // The title must be set before set_value, which reads it for the accessible name.
  title->setText(title_text);
  set_value(value_text);
}

void MetricCard::set_value(const QVariant& new_value) { show_value(*this, *title, *value, new_value); }

PlanningMiniMetric::PlanningMiniMetric(const QString& title_text, QWidget* parent)
    : QFrame(parent),
      value(plain_label(QStringLiteral("PlanningMiniMetricValue"), this)),
      title(plain_label(QStringLiteral("PlanningMiniMetricTitle"), this)) {
  setObjectName(QStringLiteral("PlanningMiniMetric"));
  setFocusPolicy(Qt::NoFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 6, 8, 6);
  layout->setSpacing(1);
  layout->addWidget(value);
  layout->addWidget(title);
  title->setText(title_text);
  set_value(QStringLiteral("0"));
}

void PlanningMiniMetric::set_value(const QVariant& new_value) { show_value(*this, *title, *value, new_value); }

}  // namespace zorvek
