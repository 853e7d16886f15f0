#pragma once

#include "tests/ui_system/support/ui_test_support.h"
#include "ui/timetable/menu_runner.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>

namespace zorvek::testing {

// The entry of that text, in the menu or one of its submenus.
inline QAction* action_named(const QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
    if (action->menu()) {
      if (QAction* found = action_named(*action->menu(), text)) return found;
    }
  }
  return nullptr;
}

// Answers a view's menus for the user: the entry of the text `choose` is triggered, as a
// click would, and the entry texts of every shown menu are kept in order.
struct MenuAnswers {
  QString choose;
  QList<QStringList> shown_menus;

  MenuRunner runner() {
    return [this](QMenu& menu, const QPoint&) -> QAction* {
      shown_menus << menu_entry_texts(menu);
      QAction* chosen = action_named(menu, choose);
      if (chosen) chosen->trigger();
      return chosen;
    };
  }
};

}  // namespace zorvek::testing
