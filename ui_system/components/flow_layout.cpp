/*
 * Wraps items into rows, with one routine, arrange, both measuring and placing them, so that the
 * height reported for a width matches the rows that setGeometry then makes. The layout owns its
 * items until takeAt hands one out. Empty items, such as hidden widgets, take neither room nor
 * spacing.
 */
#include "ui_system/components/flow_layout.h"

#include <QWidget>

#include <algorithm>

namespace zorvek {

FlowLayout::FlowLayout(QWidget* parent, int horizontal_spacing, int vertical_spacing)
    : QLayout(parent), horizontal_spacing_(horizontal_spacing), vertical_spacing_(vertical_spacing) {
  setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

int FlowLayout::count() const { return static_cast<int>(items_.size()); }

// Gives null for an index out of range, which Qt relies on to end its walk over the items.
QLayoutItem* FlowLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* FlowLayout::takeAt(int index) {
  // The null result also ends the destructor's loop; QList::takeAt itself must not get an invalid
  // index.
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const { return {}; }

bool FlowLayout::hasHeightForWidth() const { return true; }

// A height of 0 does no harm, as arrange uses only the position and width of the area.
int FlowLayout::heightForWidth(int width) const { return arrange(QRect(0, 0, width, 0), false); }

QSize FlowLayout::minimumSize() const {
  // The widest single item: anything wider wraps.
  QSize size;
  for (const QLayoutItem* item : items_) {
    if (!item->isEmpty()) size = size.expandedTo(item->minimumSize().expandedTo(item->sizeHint()));
  }
  const QMargins margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const {
  // All items in one row.
  int width = 0;
  int height = 0;
  int shown = 0;
  for (const QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
    ++shown;
  }
  const QMargins margins = contentsMargins();
  // Spacing lies between shown items only: widths 50, 60 and 70 with spacing 8 give 180 + 16 =
  // 196, plus margins. With nothing shown, max keeps the count from becoming -1.
  return {width + horizontal_spacing_ * std::max(0, shown - 1) + margins.left() + margins.right(),
          height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  int x = area.x();
  int y = area.y();
  int row_height = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // An item wider than the area is cut to its width, which is taken as at least 1.
    const QSize size = item->sizeHint().boundedTo(QSize(std::max(1, area.width()), item->maximumSize().height()));
    // QRect::right() is the last pixel inside, hence the + 1. In a width of 100 with spacing 8,
    // after a 40 px item x is 48: a 50 px item ends at 98 and stays, a 60 px one would end at 108
    // and wraps. The first item of a row never wraps, so no empty row arises.
    if (x > area.x() && x + size.width() > area.right() + 1) {
      x = area.x();
      y += row_height + vertical_spacing_;
      row_height = 0;
    }
    if (apply) item->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + horizontal_spacing_;
    row_height = std::max(row_height, size.height());
  }
  const QMargins margins = contentsMargins();
  // The top margin is already in y; only the bottom one is added.
  return y + row_height - rect.y() + margins.bottom();
}

}  // namespace zorvek
