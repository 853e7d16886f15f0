#pragma once

#include <QListWidget>

namespace zorvek {

// A list of selectable entities that shows the pointing hand over a row it can select and
// the arrow elsewhere; the dynamic property `interactiveRowHovered` follows the pointer the
// same way. It carries a stylesheet of its own, which wins over the page's rules.
class PlanningSelectionList : public QListWidget {
  Q_OBJECT

 public:
  explicit PlanningSelectionList(QWidget* parent = nullptr);

  // The ids (Qt::UserRole) of the selected rows, sorted.
  QStringList selected_ids() const;
  // Hides the rows whose text does not hold the search text, compared without case or
  // accents; an empty search shows every row.
  void filter_rows(const QString& text);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void set_row_hovered(bool interactive);
};

}  // namespace zorvek
