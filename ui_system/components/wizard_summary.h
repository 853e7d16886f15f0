#pragma once

#include "ui_system/components/cards.h"

#include <QFrame>
#include <QMap>
#include <QString>

class QLabel;

namespace zorvek {

// One fact of the live summary: an icon, a label, the value ("Nincs megadva" while empty)
// and an optional badge.
class WizardSummaryRow : public QFrame {
  Q_OBJECT

 public:
  WizardSummaryRow(const QString& key, const QString& label, const QString& icon_kind, QWidget* parent = nullptr);

  // The value is trimmed; the badge shows only with text.
  void set_value(const QString& value, const QString& badge = QString());

  const QString key;
  QLabel* const value;
  QLabel* const badge;
};

// The new-project wizard's live summary: one row per fact, of which each step shows its own.
class WizardSummaryPanel : public SummaryCard {
  Q_OBJECT

 public:
  explicit WizardSummaryPanel(QWidget* parent = nullptr);

  // Throws std::out_of_range for a key outside the summary.
  void set_row(const QString& key, const QString& value, const QString& badge = QString());
  void set_row_minimum_height(int height);
  // Shows the rows of a step (0 to 3); any other step shows them all.
  void set_step(int step);

  QMap<QString, WizardSummaryRow*> rows;
};

}  // namespace zorvek
