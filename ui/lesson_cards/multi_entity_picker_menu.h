#pragma once

#include <QList>
#include <QListWidget>
#include <QMenu>

class QAction;
class QWidgetAction;

namespace zorvek {

// The check-box list inside a multi-entity picker: a release of any mouse button on an
// enabled row, or Space, Return or Enter on the current enabled row, flips its check state.
// The keys are accepted, so the popup stays open while rows are toggled.
class CheckableEntityList : public QListWidget {
  Q_OBJECT

 public:
  explicit CheckableEntityList(QWidget* parent = nullptr);

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool toggle(QListWidgetItem* item);
};

// The popup of a multi-entity picker: one checkable QAction per entity, shown as rows of a
// bounded check-box list instead of menu entries. Row i mirrors action i both ways without
// echo; the list is the menu's only real entry.
class MultiEntityPickerMenu : public QMenu {
  Q_OBJECT

 public:
  static constexpr int ROW_HEIGHT = 36;
  static constexpr int MAX_VISIBLE_ROWS = 8;

  explicit MultiEntityPickerMenu(QWidget* parent = nullptr);

  // The logical entity actions, not the list's holder.
  QList<QAction*> entity_actions() const { return entity_actions_; }
  // Replaces the actions (the previous ones are deleted once control returns to the event
  // loop) and rebuilds the list.
  void set_entity_actions(const QList<QAction*>& actions);
  // Sizes the popup for a button of this width before it opens.
  void prepare_for_width(int width);

  CheckableEntityList* const list;

 private:
  void row_changed(QListWidgetItem* item);
  void action_toggled(int row, bool checked);

  QWidgetAction* content_;
  QList<QAction*> entity_actions_;
};

}  // namespace zorvek
