// The cell menu and the header bulk menu of the week grid; the full view builds the same
// menus on its own view object.
#include "editing_session/editing_session.h"
#include "editing_session/timetable_model.h"
#include "ui/timetable/cell_menus.h"
#include "ui/timetable/timetable_cell_data.h"
#include "ui/timetable/timetable_view.h"
#include "ui_system/components/event_guard.h"

#include <QHeaderView>
#include <QMenu>

#include <memory>
#include <set>

namespace zorvek {

std::vector<std::pair<QAction*, QString>> TimetableView::add_cell_card_chooser(QMenu& menu,
                                                                               const QList<LessonDisplay>& cards,
                                                                               const QString& active_lesson_id) {
  return add_timetable_cell_card_chooser(menu, cards, active_lesson_id);
}

TimetableView::CellMenu TimetableView::build_cell_context_menu(const QList<LessonDisplay>& cards,
                                                               const QString& lesson_id) {
  return build_timetable_cell_menu(*this, session_, cards, lesson_id,
                                   [this](const QString& id) { emit swapCandidatesRequested(id); });
}

void TimetableView::show_cell_menu(const QPoint& viewport_position) {
  const QModelIndex index = indexAt(viewport_position);
  const std::optional<QString> card = lesson_id_at_position(index, viewport_position);
  if (!card) return;
  setCurrentIndex(index);
  set_active_lesson(card);
  const CellMenu built = build_cell_context_menu(cell_lessons(index), *card);
  const std::unique_ptr<QMenu> owner(built.menu);
  QAction* chosen = menu_runner_(*built.menu, viewport()->mapToGlobal(viewport_position));
  if (!chosen) return;
  for (const auto& [action, lesson_id] : built.chooser) {
    if (action == chosen) {
      set_active_lesson(lesson_id);
      return;
    }
  }
  if (chosen == built.edit) {
    emit editRequested(*card);
  } else if (chosen == built.return_to_shelf) {
    return_card(*card);
  }
}

QStringList TimetableView::section_lesson_ids(Qt::Orientation orientation, int section) const {
  std::set<QString> ids;
  for (const auto& [cell, cards] : session_.projection().grid) {
    const int position = orientation == Qt::Horizontal ? cell.column : cell.row;
    if (position != section) continue;
    ids.insert(cards.begin(), cards.end());
  }
  return QStringList(ids.begin(), ids.end());
}

QMenu* TimetableView::build_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope) {
  return build_timetable_bulk_lock_menu(*this, session_, lesson_ids, scope);
}

void TimetableView::exec_bulk_lock_menu(const QStringList& lesson_ids, const QString& scope,
                                        const QPoint& global_position) {
  const std::unique_ptr<QMenu> menu(build_bulk_lock_menu(lesson_ids, scope));
  if (menu) menu_runner_(*menu, global_position);
}

void TimetableView::show_header_menu(Qt::Orientation orientation, const QPoint& position) {
  QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
  const int section = header->logicalIndexAt(position);
  if (section < 0) return;
  const QString scope = orientation == Qt::Horizontal ? QStringLiteral("oszlop") : QStringLiteral("sor");
  exec_bulk_lock_menu(section_lesson_ids(orientation, section), scope, header->viewport()->mapToGlobal(position));
}

}  // namespace zorvek
