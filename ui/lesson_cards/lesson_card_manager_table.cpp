#include "ui/lesson_cards/lesson_card_manager_table.h"

#include "models/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_planning_delegate.h"
#include "ui_system/components/event_guard.h"

#include <QKeyEvent>

namespace zorvek {

LessonCardManagerTable::LessonCardManagerTable(QWidget* parent) : ZorvekDataTable(parent) {}

void LessonCardManagerTable::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Escape) {
    event->accept();
    run_guarded("LessonCardManagerTable escape", [this] { clearSelection(); });
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    run_guarded("LessonCardManagerTable activation", [this] { emit editRequested(); });
    return;
  }
  const QModelIndex current = currentIndex();
  if (key == Qt::Key_Space && current.isValid() && current.column() == LessonCardManagerModel::PLANNING_COLUMN &&
      model() != nullptr) {
    event->accept();
    run_guarded("LessonCardManagerTable planning toggle", [this, current] {
      model()->setData(current, next_planning_state(current.data(Qt::CheckStateRole)), Qt::CheckStateRole);
    });
    return;
  }
  ZorvekDataTable::keyPressEvent(event);
}

}  // namespace zorvek
