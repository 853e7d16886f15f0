/*
 * Draws the action cell of the findings table by hand and leaves other cells to the base delegate.
 * The drawing and the hover test take their button rectangles from the same helper, so the area
 * that lights up is the area drawn.
 */
#include "ui/rules/issues_table_delegate.h"

#include "ui_system/components/data_table.h"
#include "ui_system/tokens.h"

#include <QColor>
#include <QCursor>
#include <QPainter>
#include <QTableView>

namespace zorvek {

IssuesTableDelegate::IssuesTableDelegate(QTableView* table, int action_column_index)
    : ZorvekTableDelegate(table, -1, action_column_index, true) {}

std::pair<bool, bool> IssuesTableDelegate::hover_states(const QRect& cell, const QPoint& position) {
  const auto [info, more] = ZorvekRowActionButton::rects_for(cell, true);
  return {info.contains(position), more.contains(position)};
}

void IssuesTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  if (index.column() != action_column) {
    ZorvekTableDelegate::paint(painter, option, index);
    return;
  }
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
  const bool focused = option.state.testFlag(QStyle::State_HasFocus);
  std::pair<bool, bool> over{false, false};
  if (hovered) {
    // The cell rectangle is in viewport coordinates, so the global pointer position is mapped
    // there first. With another kind of parent both buttons stay unlit.
    if (auto* table = qobject_cast<ZorvekDataTable*>(parent())) {
      over = hover_states(option.rect, table->viewport()->mapFromGlobal(QCursor::pos()));
    }
  }
  // The view goes on to paint other cells with this painter, so pen, brush and antialiasing must
  // be put back.
  painter->save();
  // Selection wins over hover when both apply.
  const QLatin1String fill = selected ? COLORS.selected : hovered ? COLORS.hover : COLORS.page;
  painter->fillRect(option.rect, QColor(QString(fill)));
  painter->setPen(QPen(QColor(QString(COLORS.border_soft)), 1));
  painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
  painter->setRenderHint(QPainter::Antialiasing);
  const auto [info, more] = ZorvekRowActionButton::rects_for(option.rect, true);
  ZorvekRowActionButton::paint_button(painter, info, QStringLiteral("info"), over.first);
  ZorvekRowActionButton::paint_button(painter, more, QStringLiteral("more"), over.second);
  if (focused) {
    painter->setPen(QPen(QColor(QString(COLORS.border_focus)), 2));
    painter->setBrush(Qt::NoBrush);
    // Inset by 2 so that the 2 wide pen, which reaches 1 to each side of its path, stays inside
    // the cell.
    painter->drawRoundedRect(QRectF(option.rect).adjusted(2, 2, -2, -2), 4, 4);
  }
  painter->restore();
}

}  // namespace zorvek
