#pragma once

#include <QWidget>

class QLabel;

namespace zorvek {

class ImportReviewSession;

// The four counters over a groups workbook's class review: rows processed, rows the
// suggestions settle, rows that need a person's decision and true errors.
class GroupReviewCounts : public QWidget {
  Q_OBJECT

 public:
  explicit GroupReviewCounts(QWidget* parent = nullptr);

  void show_counts(const ImportReviewSession& session);

  QLabel* processed_count = nullptr;
  QLabel* repairable_count = nullptr;
  QLabel* manual_count = nullptr;
  QLabel* error_count = nullptr;
};

}  // namespace zorvek
