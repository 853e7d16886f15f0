#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

namespace zorvek {

// The colours of one status pill.
struct StatusPillColors {
  QColor fill;
  QColor text;

  bool operator==(const StatusPillColors&) const = default;
};

// Paints the results table's status column as coloured pills, with no widget per row: the
// planned statuses in the success colours, the left-out ones in danger, those that need a
// setting or more time in warning, and any other label in the info colours. It only paints.
class PlanningStatusDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit PlanningStatusDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The pill's colours for a label, compared as a whole, case and accents included.
  static StatusPillColors colors_for(const QString& label);
  // The pill of a label whose text is `text_advance` px wide in a cell: at least 54 px wide
  // and within the cell less 12 px, 20 to 26 px high, 6 px in from the left, centred.
  static QRect pill_rect(const QRect& cell, int text_advance);
};

}  // namespace zorvek
