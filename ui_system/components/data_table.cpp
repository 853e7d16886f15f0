#include "ui_system/components/data_table.h"

#include "ui_system/components/elided_text.h"

#include "ui_system/components/event_guard.h"
#include "ui_system/components/table_delegates.h"
#include "ui_system/icons.h"
#include "ui_system/metrics.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace zorvek {

namespace {

constexpr int COMPACT_ROW = 44;
constexpr int CARET_SIZE = 14;
constexpr int CARET_RIGHT_GAP = 10;
// A stretched column shrinks no further than this: a few letters and the ellipsis stay legible.
constexpr int MINIMUM_COLUMN = 72;

}  // namespace

ZorvekTableHeader::ZorvekTableHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent),
      caret_down_(
          ZorvekIconRegistry::pixmap(QStringLiteral("caret-down"), IconRole::Inline, QString(), false, CARET_SIZE)),
      caret_up_(caret_down_.transformed(QTransform().rotate(180), Qt::SmoothTransformation)) {
  setObjectName(QStringLiteral("ZorvekTableHeader"));
  caret_up_.setDevicePixelRatio(caret_down_.devicePixelRatio());
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setFixedHeight(CONTROLS.table_header);
  setSectionsClickable(true);
  setHighlightSections(false);
  setSortIndicatorShown(false);
}

void ZorvekTableHeader::paintSection(QPainter* painter, const QRect& rect, int logical_index) const {
  // The platform's section painting leaves the painter clipped to nothing; the caret is drawn
  // with the state the section started with.
  painter->save();
  QHeaderView::paintSection(painter, rect, logical_index);
  painter->restore();
  if (logical_index != sortIndicatorSection()) {
    return;
  }
  const QPixmap& caret = sortIndicatorOrder() == Qt::AscendingOrder ? caret_up_ : caret_down_;
  const QSizeF size = caret.deviceIndependentSize();
  const int x = rect.right() - static_cast<int>(size.width()) - CARET_RIGHT_GAP;
  const int y = rect.center().y() - static_cast<int>(size.height()) / 2;
  painter->drawPixmap(x, y, caret);
}

ZorvekDataTable::ZorvekDataTable(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("ZorvekDataTable"));
  setProperty("compactRows", false);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAlternatingRowColors(false);
  setShowGrid(false);
  // A text longer than its column breaks between words onto the lines its row has room for
  // before it is shortened.
  setWordWrap(true);
  setMouseTracking(true);
  verticalHeader()->hide();
  verticalHeader()->setMinimumSectionSize(COMPACT_ROW);
  verticalHeader()->setDefaultSectionSize(CONTROLS.table_row);
  auto* header = new ZorvekTableHeader(Qt::Horizontal, this);
  header->setMinimumHeight(CONTROLS.table_header);
  header->setHighlightSections(false);
  header->setStretchLastSection(false);
  setHorizontalHeader(header);
  setSortingEnabled(true);
  // Turning sorting on shows the platform indicator again; the header paints its own caret.
  header->setSortIndicatorShown(false);
  // The toolkit starts with column 0 marked as sorted although no model has been sorted yet;
  // no column carries the caret until the table is sorted.
  header->setSortIndicator(-1, Qt::AscendingOrder);
  // Columns stretch and elide while they fit; when their least widths do not, the table
  // scrolls sideways instead of cutting the columns at its right edge.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setTextElideMode(Qt::ElideRight);
  header->setTextElideMode(Qt::ElideRight);
  header->setMinimumSectionSize(MINIMUM_COLUMN);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setFocusPolicy(Qt::StrongFocus);
}

void ZorvekDataTable::configure_presentation(int status_column, int action_column, bool info_action,
                                             int checkable_column) {
  action_column_ = action_column;
  info_action_ = info_action;
  // The row buttons are painted over the action column's cells; its text is never shown.
  setProperty(ACTION_COLUMN_PROPERTY, action_column);
  QAbstractItemDelegate* previous = itemDelegate();
  if (checkable_column >= 0) {
    setItemDelegate(
        new ZorvekCheckableColumnDelegate(this, checkable_column, status_column, action_column, info_action));
  } else {
    setItemDelegate(new ZorvekTableDelegate(this, status_column, action_column, info_action));
  }
  if (previous != nullptr && previous->parent() == this) {
    previous->deleteLater();
  }
}

void ZorvekDataTable::setModel(QAbstractItemModel* model) {
  if (QAbstractItemModel* previous = this->model()) disconnect(previous, nullptr, this, nullptr);
  QTableView::setModel(model);
  if (model == nullptr) return;
  // A new set of rows is weighed at once; rows that arrive one by one, once they have all come.
  const auto rows_replaced = [this] {
    run_guarded("ZorvekDataTable rows", [this] { give_cut_columns_room(); });
    schedule_column_room();
  };
  const auto rows_changed = [this] { schedule_column_room(); };
  connect(model, &QAbstractItemModel::modelReset, this, rows_replaced);
  connect(model, &QAbstractItemModel::layoutChanged, this, rows_replaced);
  connect(model, &QAbstractItemModel::rowsInserted, this, rows_changed);
  connect(model, &QAbstractItemModel::rowsRemoved, this, rows_changed);
  schedule_column_room();
}

void ZorvekDataTable::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  // Now for what shows at once, and once more when the rows and the page's widths settle.
  run_guarded("ZorvekDataTable resize", [this] { give_cut_columns_room(); });
  schedule_column_room();
}

void ZorvekDataTable::showEvent(QShowEvent* event) {
  QTableView::showEvent(event);
  run_guarded("ZorvekDataTable show", [this] { give_cut_columns_room(); });
  schedule_column_room();
}

void ZorvekDataTable::schedule_column_room() {
  if (column_room_pending_) return;
  column_room_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    run_guarded("ZorvekDataTable column room", [this] {
      column_room_pending_ = false;
      give_cut_columns_room();
    });
  });
}

void ZorvekDataTable::give_cut_columns_room() {
  // A table not laid out yet has no rows in view to weigh.
  if (model() == nullptr || viewport()->rect().isEmpty()) return;
  QHeaderView* header = horizontalHeader();
  const QRect shown = viewport()->rect();
  struct TextColumn {
    int logical = 0;
    int need = 0;
    int given = 0;
    bool stretched = false;
  };
  std::vector<TextColumn> columns;
  // A column of sentences shortens them on purpose, whole in the tooltip: it claims no more
  // than its header, so its width is there for a column of names or states that is cut.
  const QList<int> sentence_columns = property(ELIDED_COLUMNS_PROPERTY).value<QList<int>>();
  for (int logical = 0; logical < header->count(); ++logical) {
    if (logical == action_column_ || isColumnHidden(logical) || header->sectionSize(logical) == 0) continue;
    if (sentence_columns.contains(logical)) {
      columns.push_back({.logical = logical,
                         .need = header->sectionSizeHint(logical),
                         .given = header->sectionSize(logical),
                         .stretched = header->sectionResizeMode(logical) == QHeaderView::Stretch});
      continue;
    }
    // Only a column with text in the rows in view has a need to weigh, as the delegate
    // measures those cells; the other columns keep their widths for what they paint.
    int need = 0;
    for (int row = std::max(rowAt(shown.top()), 0); row < model()->rowCount(rootIndex()); ++row) {
      const QModelIndex index = model()->index(row, logical, rootIndex());
      const QRect cell = visualRect(index);
      if (cell.top() > shown.bottom()) break;
      if (index.data(Qt::DisplayRole).toString().isEmpty()) continue;
      QStyleOptionViewItem option;
      initViewItemOption(&option);
      option.rect = cell;
      // Any row may be selected, and the selected row's style may take room of its own.
      QStyleOptionViewItem selected = option;
      selected.state |= QStyle::State_Selected | QStyle::State_HasFocus;
      const QAbstractItemDelegate& delegate = *itemDelegateForIndex(index);
      const QSize plain = delegate.sizeHint(option, index);
      const QSize chosen = delegate.sizeHint(selected, index);
      need = std::max({need, plain.width(), chosen.width()});
      // A text that needs more lines than its row holds needs the width of one line.
      if (std::max(plain.height(), chosen.height()) > cell.height()) {
        selected.features &= ~QStyleOptionViewItem::WrapText;
        need = std::max(need, delegate.sizeHint(selected, index).width());
      }
    }
    if (need == 0) continue;
    columns.push_back({.logical = logical,
                       .need = std::max(need, header->sectionSizeHint(logical)),
                       .given = header->sectionSize(logical),
                       .stretched = header->sectionResizeMode(logical) == QHeaderView::Stretch});
  }
  int stretched_room = 0;
  for (const TextColumn& column : columns) {
    if (column.stretched) stretched_room += std::max(0, column.given - column.need);
  }
  // The width that no column takes, right of the last one, is given before any column's.
  int unused_room = std::max(0, shown.width() - header->length());
  for (TextColumn& cut : columns) {
    int lacking = cut.need - cut.given;
    if (lacking <= 0) continue;
    int gained = 0;
    if (!cut.stretched) {
      gained = std::min(lacking, unused_room);
      unused_room -= gained;
      lacking -= gained;
      const int from_stretched = std::min(lacking, stretched_room);
      stretched_room -= from_stretched;
      lacking -= from_stretched;
      gained += from_stretched;
    }
    for (TextColumn& giver : columns) {
      if (lacking <= 0) break;
      if (&giver == &cut || giver.stretched || giver.given <= giver.need) continue;
      const int given_up = std::min(lacking, giver.given - giver.need);
      giver.given -= given_up;
      setColumnWidth(giver.logical, giver.given);
      lacking -= given_up;
      gained += given_up;
    }
    if (!cut.stretched && gained > 0) {
      cut.given += gained;
      setColumnWidth(cut.logical, cut.given);
    }
  }
}

void ZorvekDataTable::set_compact_rows(bool compact) {
  setProperty("compactRows", compact);
  verticalHeader()->setDefaultSectionSize(compact ? COMPACT_ROW : CONTROLS.table_row);
  viewport()->update();
}

void ZorvekDataTable::stretch_column(int column) {
  horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void ZorvekDataTable::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint position = event->position().toPoint();
  const QModelIndex index = indexAt(position);
  QTableView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !index.isValid() || action_column_ < 0 ||
      index.column() != action_column_) {
    return;
  }
  run_guarded("ZorvekDataTable row button", [&] {
    selectRow(index.row());
    const QRect cell = visualRect(index);
    const auto [info, action] = ZorvekRowActionButton::rects_for(cell, info_action_);
    if (info_action_ && info.contains(position)) {
      emit rowInfoRequested(index);
    } else {
      emit rowActionRequested(index, viewport()->mapToGlobal(cell.center()));
    }
  });
}

void ZorvekDataTable::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const QModelIndex current = currentIndex();
  if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && current.isValid() &&
      action_column_ >= 0 && current.column() == action_column_ && info_action_) {
    event->accept();
    run_guarded("ZorvekDataTable info key", [&] { emit rowInfoRequested(current); });
    return;
  }
  QTableView::keyPressEvent(event);
}

void ZorvekDataTable::contextMenuEvent(QContextMenuEvent* event) {
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) {
    QTableView::contextMenuEvent(event);
    return;
  }
  event->accept();
  run_guarded("ZorvekDataTable context menu", [&] {
    selectRow(index.row());
    emit rowActionRequested(index, event->globalPos());
  });
}

}  // namespace zorvek
