#include "ui/lesson_cards/lesson_card_manager_table.h"

#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_planning_delegate.h"
#include "ui_system/components/event_guard.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace zorvek {

namespace {

// Placement, source, week, planning and the row action keep these widths.
constexpr std::pair<int, int> FIXED_WIDTHS[] = {{3, 150}, {4, 104}, {5, 108}, {6, 92}, {7, 84}};

}  // namespace

const QList<int> LessonCardManagerTable::FLEXIBLE_COLUMNS{0, 1, 2};
const QList<int> LessonCardManagerTable::OPTIONAL_COLUMNS{4, 5};

LessonCardManagerTable::LessonCardManagerTable(QWidget* parent) : ZorvekDataTable(parent) {
  setTextElideMode(Qt::ElideRight);
}

void LessonCardManagerTable::set_compact(bool compact) {
  compact_ = compact;
  fit_columns();
}

void LessonCardManagerTable::fit_columns() {
  if (model() == nullptr || model()->columnCount() <= FIXED_WIDTHS[std::size(FIXED_WIDTHS) - 1].first) return;
  QHeaderView* header = horizontalHeader();
  // A hidden section has no size hint: measure every column shown.
  for (const int column : OPTIONAL_COLUMNS) setColumnHidden(column, false);
  // The least width of a column is what its header text needs in the header's font and
  // padding, with the sort arrow where it shows.
  const auto least = [this, header](int column) {
    const int title = header->sectionSizeHint(column);
    return FLEXIBLE_COLUMNS.contains(column) ? std::max(title, longest_word_width(column)) : title;
  };
  int fixed_all = 0;
  int fixed_optional = 0;
  for (const auto& [column, width] : FIXED_WIDTHS) {
    const int shown = std::max(width, least(column));
    fixed_all += shown;
    if (OPTIONAL_COLUMNS.contains(column)) fixed_optional += shown;
  }
  int flexible_least = 0;
  for (const int column : FLEXIBLE_COLUMNS) flexible_least += least(column);
  // The vertical scroll bar's room is kept free, so that rows arriving later do not push the
  // last column out of sight.
  const int room = viewport()->width() - (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
  const bool hide_optional = compact_ || fixed_all + flexible_least > room;
  for (const int column : OPTIONAL_COLUMNS) setColumnHidden(column, hide_optional);

  for (const auto& [column, width] : FIXED_WIDTHS) {
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    if (!isColumnHidden(column)) setColumnWidth(column, std::max(width, least(column)));
  }
  const int fixed = fixed_all - (hide_optional ? fixed_optional : 0);
  const int spare = std::max(0, room - fixed - flexible_least);
  // The spare width goes first to the columns whose shown rows need more than their header,
  // in proportion to what they lack; what is left after every row fits is shared equally.
  QList<int> lacking;
  int lacking_total = 0;
  for (const int column : FLEXIBLE_COLUMNS) {
    lacking << std::max(0, sizeHintForColumn(column) - least(column));
    lacking_total += lacking.back();
  }
  const int for_rows = std::min(spare, lacking_total);
  const auto count = static_cast<int>(FLEXIBLE_COLUMNS.size());
  const int shared = spare - for_rows;
  int given = 0;
  for (int index = 0; index < count; ++index) {
    const int column = FLEXIBLE_COLUMNS[index];
    const int for_this_row =
        index + 1 < count ? (lacking_total > 0 ? for_rows * lacking[index] / lacking_total : 0) : for_rows - given;
    given += for_this_row;
    header->setSectionResizeMode(column, QHeaderView::Fixed);
    setColumnWidth(column, least(column) + for_this_row + shared / count + (index < shared % count ? 1 : 0));
  }
  setHorizontalScrollBarPolicy(fixed + flexible_least > room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  // The share above follows what the rows lack in proportion; a column that still cuts its
  // text takes what the others have beyond their own rows.
  give_cut_columns_room();
}

int LessonCardManagerTable::longest_word_width(int column) const {
  const QRect shown = viewport()->rect();
  int widest = 0;
  for (int row = std::max(rowAt(shown.top()), 0); row < model()->rowCount(rootIndex()); ++row) {
    const QModelIndex index = model()->index(row, column, rootIndex());
    const QRect cell = visualRect(index);
    if (cell.top() > shown.bottom()) break;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.state |= QStyle::State_Selected;
    option.features |= QStyleOptionViewItem::WrapText;
    // Lines one pixel wide hold one word each: the widest of them is the longest word.
    option.rect = QRect(cell.topLeft(), QSize(1, cell.height()));
    widest = std::max(widest, itemDelegateForIndex(index)->sizeHint(option, index).width());
  }
  return widest;
}

void LessonCardManagerTable::resizeEvent(QResizeEvent* event) {
  ZorvekDataTable::resizeEvent(event);
  run_guarded("LessonCardManagerTable resize", [this] { fit_columns(); });
}

void LessonCardManagerTable::showEvent(QShowEvent* event) {
  ZorvekDataTable::showEvent(event);
  run_guarded("LessonCardManagerTable show", [this] { fit_columns(); });
}

void LessonCardManagerTable::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    event->accept();
    run_guarded("LessonCardManagerTable escape", [this] { clearSelection(); });
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    run_guarded("LessonCardManagerTable activation", [this] { emit editRequested(); });
    return;
  }
  const QModelIndex current = currentIndex();
  if (key == Qt::Key_Space && current.isValid() && current.column() == LessonCardManagerModel::PLANNING_COLUMN &&
      model() != nullptr) {
    event->accept();
    run_guarded("LessonCardManagerTable planning toggle", [this, current] {
      model()->setData(current, next_planning_state(current.data(Qt::CheckStateRole)), Qt::CheckStateRole);
    });
    return;
  }
  ZorvekDataTable::keyPressEvent(event);
}

}  // namespace zorvek
