#pragma once

#include "ui/timetable/menu_runner.h"

#include <QHash>
#include <QObject>
#include <QString>

class QHBoxLayout;
class QMenu;
class QWidget;

namespace zorvek {

class CountBadge;
class IconButton;
class LessonCardModel;
class SearchField;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// The relation row of the card drawer: a button per relation kind (class, teacher, subject,
// room) that opens the menu of that kind's entities in the viewed profile, the switch for the
// excluded cards and the button that clears every relation filter. The side panel keeps the
// row hidden; in the drawer it also takes the search field, the count and the drawer buttons.
class LessonRelationFilterBar : public QObject {
  Q_OBJECT

 public:
  // The row is made in the panel, which also parents the menus.
  LessonRelationFilterBar(QWidget& panel, LessonCardModel& model, const SessionCommands& commands,
                          const SessionGrid& grid, SessionEvents& events, MenuRunner menu_runner);

  QWidget* row() const noexcept { return row_; }
  IconButton* relation_button(const QString& kind) const { return relation_buttons_.value(kind); }
  IconButton* excluded_button() const noexcept { return excluded_button_; }
  IconButton* clear_filters_button() const noexcept { return clear_filters_button_; }

  // The relation filter menu of a kind, built afresh; the caller owns it.
  QMenu* build_relation_menu(const QString& kind);
  // Puts the drawer's controls at the end of the row; from then on the buttons follow the
  // model's relation filters.
  void take_drawer_controls(SearchField& search, CountBadge& count, IconButton& height_button,
                            IconButton& collapse_button);
  void refresh();

 private:
  void show_relation_menu(const QString& kind);

  QWidget& panel_;
  LessonCardModel& model_;
  const SessionCommands& commands_;
  const SessionGrid& grid_;
  MenuRunner menu_runner_;
  bool in_drawer_ = false;
  QWidget* row_ = nullptr;
  QHBoxLayout* layout_ = nullptr;
  QHash<QString, IconButton*> relation_buttons_;
  IconButton* excluded_button_ = nullptr;
  IconButton* clear_filters_button_ = nullptr;
};

}  // namespace zorvek
