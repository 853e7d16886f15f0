#pragma once

#include "ui/timetable/menu_runner.h"

#include <QObject>
#include <QString>

class QMenu;
class QWidget;

namespace zorvek {

class CardEdits;
class LessonCardListView;
class SessionCommands;

// The context menu of a card in the list: a place suggestion (in the side panel only),
// editing, the lock and planning switches, which it changes in the session itself, copying
// and deleting. Every other entry leaves as a request signal.
class LessonCardMenu : public QObject {
  Q_OBJECT

 public:
  // The menus are parented to the panel and open over the list's rows.
  LessonCardMenu(QWidget& panel, LessonCardListView& list, const SessionCommands& commands, CardEdits& edits,
                 MenuRunner menu_runner);

  // The card menu of a list row, built afresh; the caller owns it.
  QMenu* build_card_menu(const QString& lesson_id);
  // Leaves out the place suggestion, which the drawer does not offer.
  void use_drawer_form() noexcept { drawer_form_ = true; }

 signals:
  void suggestRequested(const QString& lesson_id);
  void editRequested(const QString& lesson_id);
  void duplicateRequested(const QString& lesson_id);
  void deleteRequested(const QString& lesson_id);

 private:
  void show_card_menu(const QPoint& position);

  QWidget& panel_;
  LessonCardListView& list_;
  const SessionCommands& commands_;
  CardEdits& edits_;
  MenuRunner menu_runner_;
  bool drawer_form_ = false;
};

}  // namespace zorvek
