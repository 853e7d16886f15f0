#pragma once

#include <vector>

class QAbstractButton;
class QHBoxLayout;
class QMenu;
class QWidget;

namespace zorvek {

class IconButton;
class OverflowButton;
class TimetableToolbarSeparator;

// The editor's actions at the right end of the control row: the undo and redo buttons, then
// planning, new lesson, manager and clearing, the row's own clearing button among them. A
// condensed row keeps undo and redo and moves the other actions into its overflow menu,
// whose entries follow their buttons.
class ControlRowActions {
 public:
  // Makes the clearing button and the overflow button with its menu in the row's content;
  // the row's layout receives the installed buttons.
  ControlRowActions(QWidget& content, QHBoxLayout& row_layout);

  IconButton* clear_button() const noexcept { return clear_button_; }
  OverflowButton* overflow_button() const noexcept { return overflow_button_; }
  QMenu* overflow_menu() const noexcept { return overflow_menu_; }

  // The history buttons sit right after the stretch, before the overflow button.
  void install_history_buttons(QAbstractButton* undo_button, QAbstractButton* redo_button);
  void install_editor_actions(QAbstractButton* batch_plan_button, QAbstractButton* create_button,
                              QAbstractButton* manage_button);
  void rebuild_overflow_menu();
  void show_condensed(bool condensed);

 private:
  QWidget& content_;
  QHBoxLayout& row_layout_;
  IconButton* clear_button_ = nullptr;
  OverflowButton* overflow_button_ = nullptr;
  QMenu* overflow_menu_ = nullptr;
  TimetableToolbarSeparator* first_action_separator_ = nullptr;
  TimetableToolbarSeparator* second_action_separator_ = nullptr;
  // The installed editor actions in menu order: planning, new lesson, manager, clearing.
  std::vector<QAbstractButton*> actions_;
  QAbstractButton* redo_button_ = nullptr;
};

}  // namespace zorvek
