#pragma once

#include <QList>
#include <QModelIndex>
#include <QPoint>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

class SessionCommands;
class LessonCardManagerModel;
class LessonCardManagerTable;
class ZorvekRowOverflowMenu;

// The lesson-card table's selection read as cards, the card that is selected again after the
// model's next reset, and the commands a person gives on the selection or its row menu. The commands change
// nothing themselves: each leaves as a request signal, and the card it concerns stays selected
// when the project comes back changed.
class LessonCardManagerSelection : public QObject {
  Q_OBJECT

 public:
  LessonCardManagerSelection(const SessionCommands& session, LessonCardManagerModel& model, LessonCardManagerTable& table,
                             QWidget* page);

  // The selected rows, top to bottom.
  QList<int> rows() const;
  // The cards of the selected rows, each once, in row order.
  QStringList card_ids() const;
  std::optional<QString> card_id() const;
  // In the tasks view, the groups of the selected task rows in the order of selecting; empty
  // when a selected row has no group.
  QStringList parallel_group_ids() const;
  // Two or more cards of one subject and target that no lesson structure holds yet.
  bool forms_structure(const QStringList& card_ids) const;
  void select_row_alone(int row);

  // The selected card becomes the one to select again after the next reset.
  void remember();
  void keep(const QString& card_id);
  bool keeps_a_card() const { return kept_.has_value(); }
  // The card to select again, once: a second call gives nothing.
  std::optional<QString> take_kept();

  // Enter or a double click: a task row edits its task, several cards open the bulk editor,
  // one card its own editor.
  void activate();
  void edit();
  void edit_task();
  void duplicate();
  void delete_cards();
  void bulk_edit();
  void bulk_edit_visible();
  // The first placed card of the selection, else its first card.
  void jump();
  // Selects the row alone and offers what can be done with it; the chosen key leaves through
  // the menu's actionRequested.
  void show_row_menu(const QModelIndex& index, const QPoint& global_position);

  ZorvekRowOverflowMenu* const row_menu;

 signals:
  void editRequested(const QString& card_id);
  void duplicateRequested(const QString& card_id);
  void deleteRequested(const QString& card_id);
  void jumpRequested(const QString& card_id);
  void bulkEditRequested(const QStringList& card_ids);
  void taskEditRequested(const QStringList& card_ids);
  void duplicateTaskRequested(const QStringList& card_ids);
  void deleteTaskRequested(const QStringList& card_ids);

 private:
  bool one_task_row() const;

  const SessionCommands& session_;
  LessonCardManagerModel& model_;
  LessonCardManagerTable& table_;
  std::optional<QString> kept_;
};

}  // namespace zorvek
