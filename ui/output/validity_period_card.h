#pragma once

#include "exporting/snapshots.h"
#include "ui_system/components/cards.h"

#include <QDate>

#include <utility>

class QDateEdit;
class QLabel;

namespace zorvek {

class SecondaryButton;

// The validity period written into every exported row. It starts at the school year of the
// project; a period that differs from it must be confirmed, and one that ends before it begins
// is refused.
class ValidityPeriodCard : public SectionCard {
  Q_OBJECT

 public:
  explicit ValidityPeriodCard(QWidget* parent = nullptr);

  // Offers the school year of the snapshot (the calendar year when it has none that reads);
  // the user's dates stay while that year stays the same.
  void apply_school_year_defaults(const ExportSnapshot& snapshot);
  std::pair<QDate, QDate> selected() const;
  // Shows what is wrong with the period and returns whether an export may use it.
  bool show_state();

  QDateEdit* const start_date;
  QDateEdit* const end_date;
  QLabel* const error_banner;
  QLabel* const info_banner;
  SecondaryButton* const range_confirmation;

 signals:
  // A date or the confirmation changed.
  void edited();

 private:
  std::pair<QDate, QDate> expected_period_;
};

}  // namespace zorvek
