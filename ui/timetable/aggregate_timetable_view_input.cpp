// The full view's mouse, keys, double click and menus.
#include "domain/errors.h"
#include "editing_session/aggregate_timetable_model.h"
#include "editing_session/editing_session.h"
#include "editing_session/model_values.h"
#include "ui/timetable/aggregate_card_layout.h"
#include "ui/timetable/aggregate_day_header.h"
#include "ui/timetable/aggregate_timetable_card_delegate.h"
#include "ui/timetable/aggregate_timetable_view.h"
#include "ui/timetable/cell_menus.h"
#include "ui_system/components/event_guard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <memory>
#include <set>

namespace zorvek {

namespace {

const QString LOCKED_DRAG_NOTICE = QStringLiteral("Az órakártya zárolva van. Mozgatás előtt oldd fel.");

std::optional<QString> non_empty(const QString& text) {
  return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

}  // namespace

// --- Hit test ----------------------------------------------------------------------------

std::optional<AggregateCellHit> AggregateTimetableView::cell_hit_at_position(const QPoint& viewport_position) const {
  const QModelIndex index = indexAt(viewport_position);
  const QStringList ids = model_->lesson_ids(index);
  if (ids.isEmpty()) return std::nullopt;
  const QRect rect = visualRect(index);
  const AggregateCellCardLayout layout = aggregate_cell_card_layout(
      rect, ids, model_->active_lesson_id(), AggregateTimetableCardDelegate::slot_limit_for(this, rect));
  for (const auto& [id, bar] : layout.bars) {
    if (bar.contains(viewport_position)) return AggregateCellHit{.kind = AggregateCellHit::Kind::Lesson, .lesson_id = id};
  }
  if (layout.overflow && layout.overflow->contains(viewport_position)) {
    return AggregateCellHit{.kind = AggregateCellHit::Kind::Overflow};
  }
  return std::nullopt;
}

std::optional<QString> AggregateTimetableView::lesson_id_at_position(const QPoint& viewport_position) const {
  const std::optional<AggregateCellHit> hit = cell_hit_at_position(viewport_position);
  if (!hit || hit->kind != AggregateCellHit::Kind::Lesson) return std::nullopt;
  return hit->lesson_id;
}

// --- Reports -----------------------------------------------------------------------------

std::optional<AggregateTargetContext> AggregateTimetableView::target_context(const QModelIndex& index) const {
  const GridTarget target = model_->target_cell(index);
  if (!target) return std::nullopt;
  return AggregateTargetContext{.row = target->row,
                                .column = target->column,
                                .summary = model_->cell_summary(index),
                                .entity_label = model_->cell_entity_label(index),
                                .card_count = static_cast<int>(model_->lesson_ids(index).size())};
}

std::optional<PreviewCellStatus> AggregateTimetableView::preview_pair(const QModelIndex& index) const {
  if (!index.isValid()) return std::nullopt;
  const QVariant value = index.data(AggregateTimetableModel::AvailabilityRole);
  if (!value.canConvert<PreviewCellStatus>()) return std::nullopt;
  return value.value<PreviewCellStatus>();
}

void AggregateTimetableView::report_target(const QModelIndex& index) {
  emit targetHovered(preview_pair(index), target_context(index));
}

bool AggregateTimetableView::knows_card(const QString& lesson_id) const {
  return session_.lessons().contains(lesson_id);
}

bool AggregateTimetableView::is_locked(const QString& lesson_id) const {
  const LessonCard* card = session_.project().lesson_cards.find(lesson_id);
  return card && card->is_locked;
}

void AggregateTimetableView::select_card(const QString& lesson_id) {
  model_->set_active_lesson(lesson_id);
  emit lessonSelected(non_empty(lesson_text(lesson_id)));
}

bool AggregateTimetableView::return_to_shelf(const QString& lesson_id) {
  try {
    if (!session_.move_lesson(lesson_id, std::nullopt)) return false;
  } catch (const ZorvekError& error) {
    emit session_.placementBlocked(error.message());
    return false;
  }
  model_->set_active_lesson(std::nullopt);
  return true;
}

// --- Mouse -------------------------------------------------------------------------------

void AggregateTimetableView::mousePressEvent(QMouseEvent* event) {
  if (!editing_enabled_) {
    QTableView::mousePressEvent(event);
    return;
  }
  bool handled = false;
  run_guarded("AggregateTimetableView press", [&] { handled = handle_press(event); });
  if (handled) return;
  QTableView::mousePressEvent(event);
  run_guarded("AggregateTimetableView press", [&] { finish_press(event); });
}

bool AggregateTimetableView::handle_press(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const bool left = event->button() == Qt::LeftButton;
  press_position_ = left ? std::optional(point) : std::nullopt;
  locked_drag_notified_ = false;
  const std::optional<AggregateCellHit> hit = cell_hit_at_position(point);
  pressed_card_ = left && hit && hit->kind == AggregateCellHit::Kind::Lesson ? std::optional(hit->lesson_id)
                                                                             : std::nullopt;
  const QModelIndex index = indexAt(point);
  if (left && hit && hit->kind == AggregateCellHit::Kind::Overflow) {
    pressed_card_.reset();
    setCurrentIndex(index);
    show_cell_chooser(index, viewport()->mapToGlobal(point));
    event->accept();
    return true;
  }
  const std::optional<QString>& active = model_->active_lesson_id();
  if (left && index.isValid() && model_->lesson_ids(index).isEmpty() && active) {
    const GridTarget target = model_->target_cell(index);
    if (target && session_.location_of(*active) != target && model_->card_matches_index(*active, index)) {
      setCurrentIndex(index);
      emit placementRequested(*active, target->row, target->column);
      event->accept();
      return true;
    }
  }
  return false;
}

void AggregateTimetableView::finish_press(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  if (const std::optional<QString> card = lesson_id_at_position(point)) {
    select_card(*card);
    return;
  }
  const QModelIndex index = indexAt(point);
  if (index.isValid()) report_target(index);
}

void AggregateTimetableView::mouseMoveEvent(QMouseEvent* event) {
  if (!editing_enabled_) {
    QTableView::mouseMoveEvent(event);
    return;
  }
  bool consumed = false;
  run_guarded("AggregateTimetableView move", [&] {
    consumed = notify_locked_drag(event);
    if (!consumed) handle_move(event);
  });
  if (consumed) return;
  QTableView::mouseMoveEvent(event);
}

bool AggregateTimetableView::notify_locked_drag(QMouseEvent* event) {
  if (!pressed_card_ || !is_locked(*pressed_card_) || !press_position_) return false;
  if (!event->buttons().testFlag(Qt::LeftButton)) return false;
  if ((event->position().toPoint() - *press_position_).manhattanLength() < QApplication::startDragDistance()) {
    return false;
  }
  if (!locked_drag_notified_) {
    locked_drag_notified_ = true;
    emit session_.placementBlocked(LOCKED_DRAG_NOTICE);
  }
  event->accept();
  return true;
}

void AggregateTimetableView::handle_move(QMouseEvent* event) {
  const QPoint point = event->position().toPoint();
  const QModelIndex index = indexAt(point);
  model_->set_hover_index(index.isValid() ? index.row() : -1, index.isValid() ? index.column() : -1);
  const std::optional<QString> card = lesson_id_at_position(point);
  emit lessonHovered(card ? non_empty(lesson_text(card)) : std::nullopt);
  if (index.isValid() && session_.preview_lesson_id()) report_target(index);
}

void AggregateTimetableView::mouseReleaseEvent(QMouseEvent* event) {
  press_position_.reset();
  locked_drag_notified_ = false;
  pressed_card_.reset();
  QTableView::mouseReleaseEvent(event);
}

void AggregateTimetableView::leaveEvent(QEvent* event) {
  if (editing_enabled_) {
    run_guarded("AggregateTimetableView leave", [&] {
      model_->set_hover_index(-1, -1);
      emit lessonHovered(std::nullopt);
      emit targetHovered(std::nullopt, std::nullopt);
    });
  }
  QTableView::leaveEvent(event);
}

void AggregateTimetableView::handle_double_click(const QModelIndex& index) {
  if (!editing_enabled_ || !index.isValid()) return;
  const std::optional<QString>& active = model_->active_lesson_id();
  if (active && model_->lesson_ids(index).contains(*active)) {
    emit editRequested(*active);
    return;
  }
  activate_entity(index);
}

void AggregateTimetableView::activate_entity(const QModelIndex& index) {
  const QString entity = index.data(AggregateTimetableModel::EntityIdRole).toString();
  if (!entity.isEmpty()) emit entityActivated(entity);
}

// --- Keys --------------------------------------------------------------------------------

void AggregateTimetableView::keyPressEvent(QKeyEvent* event) {
  if (!editing_enabled_) {
    QTableView::keyPressEvent(event);
    return;
  }
  bool handled = false;
  run_guarded("AggregateTimetableView key", [&] { handled = handle_key(event); });
  if (handled) {
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

bool AggregateTimetableView::handle_key(QKeyEvent* event) {
  const int key = event->key();
  const QModelIndex index = currentIndex();
  const std::optional<QString>& active = model_->active_lesson_id();
  const bool active_here = active && model_->lesson_ids(index).contains(*active);
  if (key == Qt::Key_Escape) {
    emit placementCancelled();
    return true;
  }
  if ((key == Qt::Key_Delete || key == Qt::Key_Backspace) && active_here) {
    const QString card = *active;
    if (return_to_shelf(card)) {
      emit lessonSelected(std::nullopt);
      emit cardReturned(card);
    }
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (event->modifiers().testFlag(Qt::ControlModifier)) {
      activate_entity(index);
      return true;
    }
    if (active_here) {
      const GridTarget target = model_->target_cell(index);
      if (target && target != session_.location_of(*active)) {
        emit placementRequested(*active, target->row, target->column);
      }
    }
    return true;
  }
  return false;
}

// --- Menus -------------------------------------------------------------------------------

void AggregateTimetableView::show_context_menu(const QPoint& viewport_position) {
  const QModelIndex index = indexAt(viewport_position);
  const QPoint global = viewport()->mapToGlobal(viewport_position);
  const std::optional<AggregateCellHit> hit = cell_hit_at_position(viewport_position);
  if (hit && hit->kind == AggregateCellHit::Kind::Overflow) {
    show_cell_chooser(index, global);
    return;
  }
  if (!hit) {
    if (!model_->lesson_ids(index).isEmpty()) {
      show_cell_chooser(index, global);
    } else {
      show_density_menu(global);
    }
    return;
  }
  const QString card = hit->lesson_id;
  QList<LessonDisplay> records;
  for (const QString& id : model_->lesson_ids(index)) {
    if (const LessonDisplay* record = session_.lessons().find(id)) records << *record;
  }
  setCurrentIndex(index);
  select_card(card);
  const TimetableCellMenu built = build_timetable_cell_menu(*this, session_, records, card);
  const std::unique_ptr<QMenu> owner(built.menu);
  QAction* chosen = menu_runner_(*built.menu, global);
  if (!chosen) return;
  for (const auto& [action, lesson_id] : built.chooser) {
    if (action == chosen) {
      select_card(lesson_id);
      return;
    }
  }
  if (chosen == built.edit) {
    emit editRequested(card);
  } else if (chosen == built.return_to_shelf && return_to_shelf(card)) {
    emit cardReturned(card);
  }
}

std::optional<QString> AggregateTimetableView::show_cell_chooser(const QModelIndex& index,
                                                                 const QPoint& global_position) {
  const QStringList ids = model_->lesson_ids(index);
  if (ids.isEmpty()) return std::nullopt;
  QMenu menu(this);
  menu.setAccessibleName(QStringLiteral("A cella órakártyáinak kiválasztása"));
  menu.addAction(QStringLiteral("A cella %1 kártyája").arg(ids.size()))->setEnabled(false);
  menu.addSeparator();
  std::vector<std::pair<QAction*, QString>> entries;
  for (const QString& id : ids) {
    const LessonDisplay* record = session_.lessons().find(id);
    const LessonCard* card = session_.project().lesson_cards.find(id);
    if (!record || !card) continue;
    QString text = joined_card_parts({record->subject, record->group, record->teacher});
    const QStringList markers = aggregate_card_markers(*card);
    if (!markers.isEmpty()) text += QStringLiteral(" · ") + markers.join(QStringLiteral(" · "));
    QAction* action = menu.addAction(menu_safe_text(text));
    action->setCheckable(true);
    action->setChecked(model_->active_lesson_id() == id);
    entries.emplace_back(action, id);
  }
  QAction* chosen = menu_runner_(menu, global_position);
  for (const auto& [action, id] : entries) {
    if (action != chosen) continue;
    setCurrentIndex(index);
    select_card(id);
    viewport()->update(visualRect(index));
    return id;
  }
  return std::nullopt;
}

void AggregateTimetableView::show_density_menu(const QPoint& global_position) {
  QMenu menu(this);
  menu.setAccessibleName(QStringLiteral("A teljes nézet részletessége"));
  const std::pair<QString, QString> entries[] = {{QStringLiteral("Részletes"), QStringLiteral("detailed")},
                                                 {QStringLiteral("Kompakt"), QStringLiteral("normal")},
                                                 {QStringLiteral("Teljes hét"), QStringLiteral("overview")}};
  std::vector<std::pair<QAction*, QString>> actions;
  for (const auto& [text, value] : entries) {
    QAction* action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(value == density_);
    actions.emplace_back(action, value);
  }
  QAction* chosen = menu_runner_(menu, global_position);
  for (const auto& [action, value] : actions) {
    if (action == chosen) set_density(value);
  }
}

void AggregateTimetableView::show_header_lock_menu(Qt::Orientation orientation, const QPoint& position) {
  AggregateDayHeader* header = orientation == Qt::Horizontal ? column_header_ : row_header_;
  const int section = header->logicalIndexAt(position);
  if (section < 0) return;
  std::set<QString> ids;
  const int count = orientation == Qt::Horizontal ? model_->rowCount() : model_->columnCount();
  for (int other = 0; other < count; ++other) {
    const QModelIndex cell =
        orientation == Qt::Horizontal ? model_->index(other, section) : model_->index(section, other);
    for (const QString& id : model_->lesson_ids(cell)) ids.insert(id);
  }
  const QString scope = orientation == Qt::Horizontal ? QStringLiteral("oszlop") : QStringLiteral("sor");
  const std::unique_ptr<QMenu> menu(
      build_timetable_bulk_lock_menu(*this, session_, QStringList(ids.begin(), ids.end()), scope));
  if (menu) menu_runner_(*menu, header->viewport()->mapToGlobal(position));
}

}  // namespace zorvek
