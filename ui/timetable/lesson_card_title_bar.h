#pragma once

#include <QObject>

class QUndoStack;
class QWidget;

namespace zorvek {

class CountBadge;
class IconButton;

// The title row of the card panel: the title with the count of the listed cards, the undo
// and redo buttons of the session's history, whose tooltips name the step they would take,
// and the buttons that change the drawer's height and collapse the panel.
class LessonCardTitleBar : public QObject {
  Q_OBJECT

 public:
  // The row is made in the panel; the undo and redo buttons, which the panel exposes, move
  // into it.
  LessonCardTitleBar(QWidget& panel, IconButton& undo_button, IconButton& redo_button, QUndoStack& history);

  QWidget* row() const noexcept { return row_; }
  CountBadge* count_badge() const noexcept { return count_badge_; }
  IconButton* height_button() const noexcept { return height_button_; }
  IconButton* collapse_button() const noexcept { return collapse_button_; }

  void set_count(int count);

 private:
  void refresh_history_buttons();

  IconButton& undo_button_;
  IconButton& redo_button_;
  QUndoStack& history_;
  QWidget* row_ = nullptr;
  CountBadge* count_badge_ = nullptr;
  IconButton* height_button_ = nullptr;
  IconButton* collapse_button_ = nullptr;
};

}  // namespace zorvek
