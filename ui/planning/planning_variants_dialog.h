#pragma once

#include "ui/planning/planning_variant.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zorvek {

// Compares the kept plan variants, newest first, and lets the user reopen one of them as
// the page's current result. It changes nothing; the page reads `selected_variant` after
// the dialog was accepted.
class PlanningVariantsDialog : public QDialog {
  Q_OBJECT

 public:
  // The variants oldest first, as the page keeps them.
  explicit PlanningVariantsDialog(std::vector<PlanningVariant> variants, QWidget* parent = nullptr);

  // The variant of the current row, also after a rejection; none without a current row.
  std::optional<PlanningVariant> selected_variant() const;

  QLabel* const title;
  QLabel* const introduction;
  QTableWidget* const table;
  QLabel* const detail;
  QPushButton* const close_button;
  QPushButton* const open_button;

 private:
  void fill_table();
  void show_current_variant();
  void choose();

  const std::vector<PlanningVariant> variants_;
  std::optional<std::size_t> chosen_{};
};

}  // namespace zorvek
