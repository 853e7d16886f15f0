#pragma once

#include "ui_system/components/cards.h"

#include <QString>

class QHBoxLayout;
class QLabel;

namespace zorvek {

// One count of the import summary: an icon, a caption and the number. A zero count turns the
// card and its icon neutral, so the eye goes to what the import will actually do.
class ImportWizardMetricCard : public SummaryCard {
  Q_OBJECT

 public:
  ImportWizardMetricCard(const QString& icon_kind, const QString& tone, const QString& icon_colour,
                         QWidget* parent = nullptr);

  void set_metric(const QString& caption, qint64 count);
  // The card's sizes on a short window (compact) or a normal one.
  void apply_height_mode(bool compact);

  const QString tone;
  QHBoxLayout* const layout;
  QLabel* const icon;
  QLabel* const caption;
  QLabel* const value;

 private:
  void draw_icon(bool active);

  QString icon_kind_;
  QString icon_colour_;
  int icon_side_ = 50;
};

}  // namespace zorvek
