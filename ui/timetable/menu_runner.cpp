/*
 * Supplies the menu runner that blocks in QMenu::exec().
 */
#include "ui/timetable/menu_runner.h"

#include <QMenu>

namespace zorvek {

MenuRunner popup_menu_runner() {
  return [](QMenu& menu, const QPoint& global_position) { return menu.exec(global_position); };
}

}  // namespace zorvek
