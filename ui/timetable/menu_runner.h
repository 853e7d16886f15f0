#pragma once

#include <QPoint>

#include <functional>

class QAction;
class QMenu;

namespace zorvek {

// Runs a popup menu at a global position and answers the chosen action, or none. The views
// take it as a parameter so that a test can answer for the user, since a blocking exec()
// cannot run offscreen.
using MenuRunner = std::function<QAction*(QMenu& menu, const QPoint& global_position)>;

// The runner of the program: the menu's own exec.
MenuRunner popup_menu_runner();

}  // namespace zorvek
