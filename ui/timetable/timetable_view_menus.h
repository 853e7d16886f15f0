#pragma once

#include "ui/timetable/cell_menus.h"
#include "ui/timetable/menu_runner.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QTableView;

namespace zorvek {

class CardEdits;
class SessionCommands;
class SessionGrid;
struct LessonDisplay;

// The context menus of the week grid: the cell menu of a card and the bulk lock and planning
// menu of a header section. Every menu runs through the menu runner, so that a test can
// answer for the user. The view and the session outlive the menus.
class TimetableViewMenus {
 public:
  // The cell and header menus act through `edits` themselves and take their cards from
  // `commands` and `grid`. `swap_search` asks for the swap partners of the cell menu's card.
  TimetableViewMenus(QTableView& view, const SessionCommands& commands, const SessionGrid& grid, CardEdits& edits,
                     MenuRunner menu_runner, std::function<void(const QString&)> swap_search);

  // The cell menu for a card of the cell.
  TimetableCellMenu build_cell_menu(const QList<LessonDisplay>& cards, const QString& lesson_id);
  QAction* run(QMenu& menu, const QPoint& global_position) const;

  // The bulk lock and planning menu of a header section over the given cards; nothing
  // without cards. `scope` is "oszlop" or "sor".
  QMenu* build_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope);
  // The distinct ids of the visible cards in a grid column or row, sorted.
  QStringList section_lesson_ids(Qt::Orientation orientation, int section) const;
  // The bulk menu of the header section under a position of that header.
  void show_header_menu(Qt::Orientation orientation, const QPoint& position);

 private:
  QTableView& view_;
  const SessionCommands& commands_;
  const SessionGrid& grid_;
  CardEdits& edits_;
  MenuRunner menu_runner_;
  std::function<void(const QString&)> swap_search_;
};

}  // namespace zorvek
