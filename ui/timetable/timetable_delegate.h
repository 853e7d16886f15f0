#pragma once

#include "ui/timetable/timetable_presentation.h"

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace zorvek {

class CardConflicts;
class SessionCommands;
class SessionGrid;
struct LessonDisplay;
struct LessonCard;

// Paints every cell of the week grid itself: the preview tint and outline of the cell, the
// stack of cards with colours, accent bar, badge, padlock and texts, and the overlays for
// issue highlights, swap partners, the active card, selection, hover and the suggested
// target, and the conflict mark of a card that has a hard conflict. It only reads: the cell's
// roles, the presentation of the view that owns it, the open project of the session and the
// conflicts worked out once per revision; nothing is evaluated per cell.
class TimetableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // `view` owns the painter and tells which cell is current; `presentation` is the view's.
  // Without `conflicts` no card carries a conflict mark.
  // The cards come from the project of `commands`; the conflict tooltips name them as `grid` shows them.
  TimetableDelegate(const SessionCommands& commands, const SessionGrid& grid, const TimetablePresentation& presentation,
                    QAbstractItemView* view, CardConflicts* conflicts = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The cell's tooltip, followed by a line per hard conflict of its cards.
  QString tooltip_text(const QModelIndex& index) const;
  // Tooltips carry names from files and imports: they are shown as plain text.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  void paint_cell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  void paint_card(QPainter& painter, const QStyleOptionViewItem& option, const QRectF& card_rect,
                  const LessonDisplay& lesson, const LessonCard& card, const QModelIndex& index) const;

  const SessionCommands& commands_;
  const SessionGrid& grid_;
  const TimetablePresentation& presentation_;
  QAbstractItemView* view_;
  CardConflicts* conflicts_;
};

}  // namespace zorvek
