/*
 * Builds the context menus of the grid from the session's commands, grid and card edits, and shows
 * them through the injected runner. A header request goes from a position to a section, from there
 * to the lesson ids shown in it, and on to the bulk menu. The cell menu takes two calls instead:
 * the caller builds it and then passes it to run.
 */
#include "ui/timetable/timetable_view_menus.h"

#include "editing_session/session_grid.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <memory>
#include <set>

namespace zorvek {

TimetableViewMenus::TimetableViewMenus(QTableView& view, const SessionCommands& commands, const SessionGrid& grid,
                                       CardEdits& edits, MenuRunner menu_runner,
                                       std::function<void(const QString&)> swap_search)
    : view_(view),
      commands_(commands),
      grid_(grid),
      edits_(edits),
      menu_runner_(std::move(menu_runner)),
      swap_search_(std::move(swap_search)) {}

TimetableCellMenu TimetableViewMenus::build_cell_menu(const QList<LessonDisplay>& cards, const QString& lesson_id) {
  return build_timetable_cell_menu(view_, commands_, grid_, edits_, cards, lesson_id, swap_search_);
}

QAction* TimetableViewMenus::run(QMenu& menu, const QPoint& global_position) const {
  return menu_runner_(menu, global_position);
}

// Scans the whole projection, since its cells are not looked up by section. A lesson that fills
// two cells of a column still gives one id, because the set drops the repeat.
QStringList TimetableViewMenus::section_lesson_ids(Qt::Orientation orientation, int section) const {
  std::set<QString> ids;
  for (const auto& [cell, cards] : grid_.projection().grid) {
    const int position = orientation == Qt::Horizontal ? cell.column : cell.row;
    if (position != section) continue;
    ids.insert(cards.begin(), cards.end());
  }
  return QStringList(ids.begin(), ids.end());
}

QMenu* TimetableViewMenus::build_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope) {
  return build_timetable_bulk_lock_menu(view_, commands_, edits_, lesson_ids, scope);
}

void TimetableViewMenus::show_header_menu(Qt::Orientation orientation, const QPoint& position) {
  QHeaderView* header = orientation == Qt::Horizontal ? view_.horizontalHeader() : view_.verticalHeader();
  // The index is -1 when the position lies past the last section, and then no menu opens.
  const int section = header->logicalIndexAt(position);
  if (section < 0) return;
  const QString scope = orientation == Qt::Horizontal ? QStringLiteral("oszlop") : QStringLiteral("sor");
  // The menu is destroyed when this call ends, so the runner must be done with it by the time it
  // returns.
  const std::unique_ptr<QMenu> menu(build_bulk_lock_menu(section_lesson_ids(orientation, section), scope));
  if (menu) menu_runner_(*menu, header->viewport()->mapToGlobal(position));
}

}  // namespace zorvek
