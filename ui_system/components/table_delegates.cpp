/*
 * Draws table cells entirely by itself, from background to focus ring, and measures them with the
 * same insets. The base delegate handles status, action and text columns; row activity comes from
 * a flag in the status column and fades the whole row. The checkable variant paints the base cell
 * first, lays a check box over it and handles mouse and key events for that column. Geometry
 * helpers are shared between drawing and measuring or hit testing, so a changed inset or size must
 * be followed through both sides.
 */
#include "ui_system/components/table_delegates.h"

#include "ui_system/components/check_indicator_style_state.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"
#include "ui_system/tokens.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

#include <algorithm>

namespace zorvek {

namespace {

constexpr int BUTTON_RADIUS = 7;
constexpr int ICON_INSET = 7;
constexpr int TEXT_LEFT_INSET = 14;
constexpr int TEXT_RIGHT_INSET = 12;
// The check mark starts 26 px left of the cell's right edge, while the text of a selected row ends
// 12 + 28 = 40 px left of it, so the two do not meet.
constexpr int MARKER_ALLOWANCE = 28;
constexpr int CELL_ICON = 16;
constexpr int PILL_HEIGHT = 28;
// Above and below the lines of a wrapped cell.
constexpr int WRAPPED_TEXT_MARGIN = 5;

QColor colour(QLatin1String token) { return QColor::fromString(token); }

}  // namespace

QRect ZorvekRowActionButton::rect_for(const QRect& cell) {
  const QPoint centre = cell.center();
  return {centre.x() - SIZE / 2, centre.y() - SIZE / 2, SIZE, SIZE};
}

// Centres the pair as one block of two buttons and a gap, with the info button at the left.
// Without info the first rectangle is empty and the action button stands alone in the centre.
std::pair<QRect, QRect> ZorvekRowActionButton::rects_for(const QRect& cell, bool with_info) {
  if (!with_info) {
    return {QRect(), rect_for(cell)};
  }
  const QPoint centre = cell.center();
  const int left = centre.x() - (2 * SIZE + GAP) / 2;
  const int top = centre.y() - SIZE / 2;
  return {QRect(left, top, SIZE, SIZE), QRect(left + SIZE + GAP, top, SIZE, SIZE)};
}

void ZorvekRowActionButton::paint_button(QPainter* painter, const QRect& button, const QString& icon_name,
                                         bool hovered) {
  painter->setPen(QPen(colour(COLORS.border_strong), 1));
  painter->setBrush(colour(hovered ? COLORS.hover : COLORS.page));
  // The half-pixel inset puts the middle of the 1 px outline on pixel centres, so antialiasing
  // does not blur its straight edges.
  painter->drawRoundedRect(QRectF(button).adjusted(0.5, 0.5, -0.5, -0.5), BUTTON_RADIUS, BUTTON_RADIUS);
  const QRect inner = button.adjusted(ICON_INSET, ICON_INSET, -ICON_INSET, -ICON_INSET);
  painter->drawPixmap(inner, ZorvekIconRegistry::pixmap(icon_name, IconRole::Inline, QString(), false,
                                                        inner.width()));
}

void ZorvekRowActionButton::paint(QPainter* painter, const QRect& cell, bool hovered, bool with_info) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Both buttons share one `hovered` flag, so they change colour together.
  const auto [info, action] = rects_for(cell, with_info);
  if (with_info) {
    paint_button(painter, info, QStringLiteral("info"), hovered);
  }
  paint_button(painter, action, QStringLiteral("more"), hovered);
  painter->restore();
}

// The check mark's pixmap is made once here and reused by each paint of a selected row.
ZorvekTableDelegate::ZorvekTableDelegate(QObject* parent, int status_column_, int action_column_, bool info_action_,
                                         int active_role_, int selection_marker_column_)
    : QStyledItemDelegate(parent),
      status_column(status_column_),
      action_column(action_column_),
      info_action(info_action_),
      active_role(active_role_),
      selection_marker_column(selection_marker_column_),
      selection_check(ZorvekIconRegistry::pixmap(QStringLiteral("check"), IconRole::Inline, QString(COLORS.teal_600),
                                                 false, CELL_ICON, 0.0, QString(COLORS.teal_600))) {}

QSize ZorvekTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  const QObject* table = parent();
  // Read from the parent on each call, so a changed property counts at the next measuring; a
  // delegate without a parent uses the normal row height.
  const bool compact = table != nullptr && table->property("compactRows").toBool();
  size.setHeight(compact ? 44 : CONTROLS.table_row);
  const int column = index.column();
  if (column == status_column || column == action_column) return size;
  // The width that paint() gives the text whole: its insets, the icon before it and, in the
  // marker column, the room of the selected row's check mark, for any row may be selected.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  // Must stay in step with the text area in paint(): 14 + 12 = 26 px for plain text, 48 with an
  // icon, 76 with an icon in the marker column.
  int frame = TEXT_LEFT_INSET + TEXT_RIGHT_INSET;
  if (!opt.icon.isNull()) frame += CELL_ICON + 6;
  if (column == selection_marker_column) frame += MARKER_ALLOWANCE;
  const QFontMetrics metrics(opt.font);
  const int line = metrics.horizontalAdvance(opt.text);
  // Without wrapping, or before the cell has a width to wrap in, the whole text on one line sets
  // the width.
  if (!opt.features.testFlag(QStyleOptionViewItem::WrapText) || option.rect.width() <= 0) {
    size.setWidth(frame + line);
    return size;
  }
  // A wrapping table breaks the text between words within the cell's width: the cell needs
  // the height of those lines, and the width of its longest word where that is wider.
  const QRect lines = metrics.boundingRect(QRect(0, 0, std::max(1, option.rect.width() - frame), 1 << 20),
                                           Qt::TextWordWrap, opt.text);
  // The narrower of the unbroken line and the wrapped block, so short text does not ask for more
  // than its own width.
  size.setWidth(frame + std::min(line, lines.width()));
  // Replaces the row height set above: two lines of 17 px ask for 34 + 10 = 44 px.
  size.setHeight(lines.height() + 2 * WRAPPED_TEXT_MARGIN);
  return size;
}

bool ZorvekTableDelegate::row_is_active(const QModelIndex& index) const {
  if (status_column < 0) {
    return true;
  }
  // Only a real boolean false makes a row inactive. A missing value, or a number 0, leaves it
  // active, as does a delegate without a status column.
  const QVariant flag = index.siblingAtColumn(status_column).data(active_role);
  return !(flag.typeId() == QMetaType::Bool && !flag.toBool());
}

void ZorvekTableDelegate::paint_status(QPainter* painter, const QRect& cell, bool active) const {
  if (active) {
    return;
  }
  const QString label = QStringLiteral("Inaktív");
  // The 24 px leave 12 on either side of the centred label.
  const int width = painter->fontMetrics().horizontalAdvance(label) + 24;
  const QRect pill(cell.left() + 10, cell.center().y() - PILL_HEIGHT / 2, width, PILL_HEIGHT);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colour(COLORS.disabled_surface));
  painter->drawRoundedRect(pill, 7, 7);
  painter->setPen(colour(COLORS.text_muted));
  painter->drawText(pill, Qt::AlignCenter, label);
}

void ZorvekTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // A copy, since the option is const and initStyleOption() fills in the index's text, icon and
  // font.
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const bool selected = opt.state.testFlag(QStyle::State_Selected);
  const bool hovered = opt.state.testFlag(QStyle::State_MouseOver);
  const bool focused = opt.state.testFlag(QStyle::State_HasFocus);
  const bool active = row_is_active(index);
  const QRect cell = opt.rect;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  // Selection outranks hover, and hover outranks the inactive shade, so an inactive row still
  // shows that it is selected or under the mouse.
  QLatin1String fill = COLORS.page;
  if (selected) {
    fill = COLORS.selected;
  } else if (hovered) {
    fill = COLORS.hover;
  } else if (!active) {
    fill = COLORS.muted;
  }
  painter->fillRect(cell, colour(fill));
  // Drawn after the fill, on the cell's last pixel row, or the fill would cover it.
  painter->fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), colour(COLORS.border_soft));

  const int column = index.column();
  if (column == status_column) {
    paint_status(painter, cell, active);
  } else if (column == action_column) {
    ZorvekRowActionButton::paint(painter, cell, hovered, info_action);
  } else {
    QRect text_area = cell.adjusted(TEXT_LEFT_INSET, 0, -TEXT_RIGHT_INSET, 0);
    // Only a selected row gives up this room, whereas sizeHint() reserves it for each row of the
    // column, so selecting a row does not shorten text in a column of the hinted width.
    if (selected && column == selection_marker_column) {
      text_area.setRight(text_area.right() - MARKER_ALLOWANCE);
    }
    if (!opt.icon.isNull()) {
      const QRect icon_rect(text_area.left(), cell.center().y() - CELL_ICON / 2, CELL_ICON, CELL_ICON);
      opt.icon.paint(painter, icon_rect);
      text_area.setLeft(text_area.left() + CELL_ICON + 6);
    }
    const QFontMetrics metrics(opt.font);
    painter->setFont(opt.font);
    painter->setPen(colour(active ? COLORS.text_primary : COLORS.text_faint));
    const int wrap_flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    // Wraps only when all the lines fit the cell's height; otherwise one line with an ellipsis is
    // drawn instead of lines cut off at the edge.
    if (opt.features.testFlag(QStyleOptionViewItem::WrapText) &&
        metrics.boundingRect(text_area, wrap_flags, opt.text).height() <= text_area.height()) {
      painter->drawText(text_area, wrap_flags, opt.text);
    } else {
      // A column narrower than the insets gives a negative width, which is raised to 0.
      const QString text = metrics.elidedText(opt.text, Qt::ElideRight, std::max(0, text_area.width()));
      painter->drawText(text_area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
  }

  // Stands outside the column choice above and after it, so the bar and check mark lie on top of
  // whatever the marker column shows.
  if (selected && column == selection_marker_column) {
    painter->fillRect(QRect(cell.left(), cell.top(), 3, cell.height()), colour(COLORS.teal_600));
    painter->drawPixmap(QRect(cell.right() - 26, cell.center().y() - CELL_ICON / 2, CELL_ICON, CELL_ICON),
                        selection_check);
  }
  // Comes last so that nothing covers the ring; the 2 px inset keeps it inside the cell.
  if (focused) {
    painter->setPen(QPen(colour(COLORS.border_focus), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(cell.adjusted(2, 2, -2, -2), 4, 4);
  }
  painter->restore();
}

// A negative marker column means the one after the check boxes, not none: with check boxes in
// column 0 the marker goes to column 1.
ZorvekCheckableColumnDelegate::ZorvekCheckableColumnDelegate(QObject* parent, int checkable_column_,
                                                             int status_column_, int action_column_,
                                                             bool info_action_, int active_role_,
                                                             int selection_marker_column_)
    : ZorvekTableDelegate(parent, status_column_, action_column_, info_action_, active_role_,
                          selection_marker_column_ < 0 ? checkable_column_ + 1 : selection_marker_column_),
      checkable_column(checkable_column_) {}

// Painting and hit testing both use this rectangle, so the clickable area is the box as drawn.
QRect ZorvekCheckableColumnDelegate::check_box_rect(const QRect& cell) {
  const QPoint centre = cell.center();
  return {centre.x() - CHECK_BOX_SIZE / 2, centre.y() - CHECK_BOX_SIZE / 2, CHECK_BOX_SIZE, CHECK_BOX_SIZE};
}

void ZorvekCheckableColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                          const QModelIndex& index) const {
  // Must run first, because it fills the whole cell and would cover the check box.
  ZorvekTableDelegate::paint(painter, option, index);
  if (index.column() != checkable_column) {
    return;
  }
  const QVariant state = index.data(Qt::CheckStateRole);
  // An index without a check state gets no box, which is different from an unchecked one.
  if (!state.isValid()) {
    return;
  }
  QStyleOptionButton box;
  box.rect = check_box_rect(option.rect);
  box.state = QStyle::State_Enabled | check_indicator_style_state(static_cast<Qt::CheckState>(state.toInt()));
  const QWidget* view = option.widget;
  // Prefers the view's own style, so the box follows a style set on the table alone.
  QStyle* style = view != nullptr ? view->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, view);
}

bool ZorvekCheckableColumnDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                                const QStyleOptionViewItem& option, const QModelIndex& index) {
  // Other columns, and items that the user may not check, keep the default handling.
  if (index.column() != checkable_column || !(index.flags() & Qt::ItemIsUserCheckable)) {
    return ZorvekTableDelegate::editorEvent(event, model, option, index);
  }
  const auto toggle = [&] {
    // Only a fully checked item is unchecked; a partially checked one becomes checked. The result
    // is the model's own answer, so a refused change is reported as unhandled.
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  };
  switch (event->type()) {
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A left release inside the box toggles; elsewhere in the cell it is left unhandled.
      if (mouse->button() == Qt::LeftButton && check_box_rect(option.rect).contains(mouse->position().toPoint())) {
        return toggle();
      }
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Consumed without changing anything, so a click toggles once, on its release.
      return true;
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        return toggle();
      }
      // Keys other than Space are left to the view, such as the arrows that move between cells.
      return false;
    default:
      return false;
  }
}

}  // namespace zorvek
