#pragma once

#include "ui/timetable/timetable_presentation.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zorvek {

class EditingSession;
struct LessonDisplay;
struct LessonCard;

// Paints every cell of the week grid itself: the preview tint and outline of the cell, the
// stack of cards with colours, accent bar, badge, padlock and texts, and the overlays for
// issue highlights, swap partners, the active card, selection, hover and the suggested
// target. It only reads: the cell's roles, the presentation of the view that owns it and the
// open project of the session; the statuses come prepared, nothing is evaluated here.
class TimetableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `view` owns the painter and tells which cell is current; `presentation` is the view's.
  TimetableDelegate(const EditingSession& session, const TimetablePresentation& presentation,
                    QAbstractItemView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // Tooltips carry names from files and imports: they are shown as plain text.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  void paint_cell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_card(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& card_rect,
                  const LessonDisplay& lesson, const LessonCard& card, const QModelIndex& index) const;

  const EditingSession& session_;
  const TimetablePresentation& presentation_;
  QAbstractItemView* view_;
};

}  // namespace zorvek
