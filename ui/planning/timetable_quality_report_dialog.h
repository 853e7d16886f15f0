#pragma once

#include "application/checks/timetable_quality_report.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace zorvek {

// The quality report of the current timetable: the rating, one row per aspect, and the
// explanation and advice of the current aspect. It changes nothing; the open button closes
// it and asks the planning page to show the lesson cards of the current aspect.
class TimetableQualityReportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TimetableQualityReportDialog(TimetableQualityReport report, QWidget* parent = nullptr);

  const TimetableQualityReport& report() const { return report_; }
  // The aspect of the current row, or none.
  const TimetableQualityReportItem* current_item() const;

  QLabel* const title;
  QLabel* const summary;
  QListWidget* const items;
  QLabel* const detail;
  QPushButton* const open_button;
  QPushButton* const close_button;

 signals:
  // The current aspect's lesson cards (never empty), after the dialog has closed as rejected.
  void affectedCardsRequested(const QStringList& card_ids);

 private:
  void show_current_item();
  void open_affected_cards();

  const TimetableQualityReport report_;
};

// The detail text of one aspect: what it looks at, what to do and the most affected names.
QString quality_report_item_detail(const TimetableQualityReportItem& item);

}  // namespace zorvek
