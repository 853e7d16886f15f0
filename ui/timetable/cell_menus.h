#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace zorvek {

class CardEdits;
class SessionCommands;
class SessionGrid;
struct LessonDisplay;

// The pieces of a cell menu that its caller acts on after it closed.
struct TimetableCellMenu {
  QMenu* menu = nullptr;  // owned by the caller
  std::vector<std::pair<QAction*, QString>> chooser;
  QAction* edit = nullptr;
  QAction* return_to_shelf = nullptr;
};

// The cell menu that the week grid and the full view share, for a card of the cell: the
// chooser of the cell's cards (two or more), the card's heading, editing, the lock and
// planning switches (which act through `edits` themselves), the search for swap partners
// when `swap_search` is given, and the return to the shelf. The menu's parent is `owner`.
TimetableCellMenu build_timetable_cell_menu(QWidget& owner, const SessionCommands& commands, const SessionGrid& grid,
                                            CardEdits& edits, const QList<LessonDisplay>& cards,
                                            const QString& lesson_id,
                                            const std::function<void(const QString&)>& swap_search = {});

// The submenu "A cella összes kártyája ({n})", one checkable entry per card.
std::vector<std::pair<QAction*, QString>> add_timetable_cell_card_chooser(QMenu& menu, const QList<LessonDisplay>& cards,
                                                                          const QString& active_lesson_id);

// The bulk lock and planning menu of a header section over the given cards; none without
// cards. `scope` is "oszlop" or "sor". The caller owns the menu.
QMenu* build_timetable_bulk_lock_menu(QWidget& owner, const SessionCommands& commands, CardEdits& edits,
                                      const QStringList& lesson_ids, const QString& scope);

// The non-blank parts joined by " · ".
QString joined_card_parts(const QStringList& parts);

}  // namespace zorvek
