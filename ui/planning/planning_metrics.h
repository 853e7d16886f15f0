#pragma once

#include "ui_system/components/cards.h"

#include <QFrame>
#include <QString>
#include <QVariant>

class QLabel;

namespace zorvek {

// A summary card with a title and a large count: the planning page's three result counts.
// Both labels are plain text and the page may relabel them.
class MetricCard : public SummaryCard {
  Q_OBJECT

 public:
  explicit MetricCard(const QString& title, const QString& value = QStringLiteral("0"), QWidget* parent = nullptr);

  // Shows the value's text and names the card "{title}: {value}" for assistive technology.
  void set_value(const QVariant& value);

  QLabel* const title;
  QLabel* const value;
};

// A small framed count under its title: the scope counts of the page's settings panel. It
// takes no input.
class PlanningMiniMetric : public QFrame {
  Q_OBJECT

 public:
  explicit PlanningMiniMetric(const QString& title, QWidget* parent = nullptr);

  void set_value(const QVariant& value);

  QLabel* const value;
  QLabel* const title;
};

}  // namespace zorvek
