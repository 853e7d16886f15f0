// The lesson-card manager page's selection: the action signals, the selection bar, the row
// menu, the parallel-group flow, the individual cards of a task and the selection restore.
#include "application/editing/group_link_planner.h"
#include "editing_session/editing_session.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_selection_bar.h"
#include "ui_system/components/row_overflow_menu.h"

#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>

#include <algorithm>

namespace zorvek {

namespace {

QStringList unique_in_order(const QStringList& ids) {
  QStringList unique;
  QSet<QString> seen;
  for (const QString& id : ids) {
    if (seen.contains(id)) continue;
    seen.insert(id);
    unique << id;
  }
  return unique;
}

}  // namespace

QList<int> LessonCardManagerPage::selected_rows() const {
  QList<int> rows;
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  return rows;
}

QStringList LessonCardManagerPage::selected_card_ids() const {
  QStringList ids;
  for (int row : selected_rows()) ids << model->card_ids_at(row);
  return unique_in_order(ids);
}

std::optional<QString> LessonCardManagerPage::selected_card_id() const {
  const QStringList ids = selected_card_ids();
  if (ids.isEmpty()) return std::nullopt;
  return ids.front();
}

void LessonCardManagerPage::remember_selected() { restore_card_id_ = selected_card_id(); }

void LessonCardManagerPage::select_row_alone(int row) {
  table->selectionModel()->setCurrentIndex(model->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// --- Actions -------------------------------------------------------------------------------

void LessonCardManagerPage::activate_selected() {
  const QStringList cards = selected_card_ids();
  if (tasks_view() && selected_rows().size() == 1) {
    edit_task_selected();
  } else if (cards.size() > 1) {
    bulk_edit_selected();
  } else if (cards.size() == 1) {
    edit_selected();
  }
}

void LessonCardManagerPage::edit_selected() {
  const QStringList cards = selected_card_ids();
  if (cards.size() != 1) return;
  restore_card_id_ = cards.front();
  emit editRequested(cards.front());
}

void LessonCardManagerPage::edit_task_selected() {
  const QList<int> rows = selected_rows();
  if (rows.size() != 1) return;
  const QStringList cards = model->card_ids_at(rows.front());
  if (cards.isEmpty()) return;
  restore_card_id_ = cards.front();
  emit taskEditRequested(cards);
}

void LessonCardManagerPage::duplicate_selected() {
  const QStringList cards = selected_card_ids();
  if (cards.isEmpty()) return;
  if (tasks_view() && selected_rows().size() == 1) {
    restore_card_id_ = cards.front();
    emit duplicateTaskRequested(cards);
  } else if (cards.size() == 1) {
    restore_card_id_ = cards.front();
    emit duplicateRequested(cards.front());
  }
}

void LessonCardManagerPage::delete_selected() {
  const QStringList cards = selected_card_ids();
  if (cards.isEmpty()) return;
  if (tasks_view() && selected_rows().size() == 1) {
    restore_card_id_.reset();
    emit deleteTaskRequested(cards);
  } else if (cards.size() == 1) {
    restore_card_id_.reset();
    emit deleteRequested(cards.front());
  }
}

void LessonCardManagerPage::bulk_edit_selected() {
  const QStringList cards = selected_card_ids();
  if (cards.isEmpty()) return;
  restore_card_id_ = cards.front();
  emit bulkEditRequested(cards);
}

void LessonCardManagerPage::bulk_edit_visible() {
  const QStringList cards = model->visible_card_ids();
  if (cards.isEmpty()) return;
  restore_card_id_ = cards.front();
  emit bulkEditRequested(cards);
}

void LessonCardManagerPage::jump_selected() {
  const QStringList cards = selected_card_ids();
  if (cards.isEmpty()) return;
  const auto placed = std::find_if(cards.begin(), cards.end(),
                                   [this](const QString& id) { return session.project().placements.contains(id); });
  const QString chosen = placed != cards.end() ? *placed : cards.front();
  restore_card_id_ = chosen;
  emit jumpRequested(chosen);
}

void LessonCardManagerPage::details_action(const QString& key) {
  if (key == u"edit") {
    edit_selected();
  } else if (key == u"task_edit") {
    edit_task_selected();
  } else if (key == u"duplicate") {
    duplicate_selected();
  } else if (key == u"jump") {
    jump_selected();
  } else if (key == u"expand") {
    show_individual_cards();
  } else if (key == u"delete") {
    delete_selected();
  }
}

// --- Parallel groups -----------------------------------------------------------------------

QStringList LessonCardManagerPage::selected_parallel_group_ids() const {
  if (!tasks_view()) return {};
  QStringList groups;
  // The order of selecting: the first group decides whose settings open.
  for (const QModelIndex& index : table->selectionModel()->selectedRows()) {
    const std::optional<QString> first = model->card_id_at(index.row());
    if (!first) continue;
    const LessonCard* card = session.project().lesson_cards.find(*first);
    if (card == nullptr || !card->group_id) return {};
    groups << *card->group_id;
  }
  return unique_in_order(groups);
}

bool LessonCardManagerPage::open_parallel_groups() {
  const QStringList groups = selected_parallel_group_ids();
  if (groups.size() < 2) return false;
  if (GroupLinkPlanner(session.rule_service()).can_plan_alternating_parallel_bundle(groups)) {
    bool linked = false;
    try {
      linked = session.link_alternating_parallel_bundle(groups);
    } catch (...) {
      // Only a rule validation can still refuse the bundle here; the project stays as it was.
      emit actionFailed(QStringLiteral("Az A/B párok nem kapcsolhatók össze"), std::current_exception());
      return false;
    }
    if (!linked) return false;
    refresh();
    return true;
  }
  if (!open_group_parallel_settings) return false;
  if (!open_group_parallel_settings(groups.front(), groups.mid(1), this)) return false;
  refresh();
  return true;
}

// --- Individual cards ----------------------------------------------------------------------

void LessonCardManagerPage::show_individual_cards(const std::optional<QStringList>& card_ids) {
  const QStringList cards = card_ids && !card_ids->isEmpty() ? *card_ids : selected_card_ids();
  if (cards.isEmpty()) return;
  const QString reference_id = cards.front();
  restore_card_id_ = reference_id;
  reset_filters();
  const LessonCard* reference = session.project().lesson_cards.find(reference_id);
  LessonCardFilterBar::select_value(filters->view_mode, QStringLiteral("cards"));
  model->set_card_scope(cards);
  if (reference == nullptr) return;
  LessonCardFilterBar::select_value(filters->subject_filter, reference->subject_id);
  LessonCardFilterBar::select_value(filters->teacher_filter, reference->teacher_id);
  LessonCardFilterBar::select_value(filters->target_filter, reference->group_id
                                                                ? QStringLiteral("group:") + *reference->group_id
                                                                : QStringLiteral("class:") + reference->class_id);
}

// --- Selection bar -------------------------------------------------------------------------

bool LessonCardManagerPage::structure_selection_compatible(const QStringList& card_ids) const {
  if (tasks_view() || card_ids.size() < 2) return false;
  const ProjectAggregate& project = session.project();
  QSet<QString> structured;
  for (const auto& [id, occurrence] : project.lesson_structure_occurrences) structured.insert(occurrence.lesson_card_id);
  const LessonCard* first = project.lesson_cards.find(card_ids.front());
  if (first == nullptr) return false;
  return std::all_of(card_ids.begin(), card_ids.end(), [&](const QString& id) {
    const LessonCard* card = project.lesson_cards.find(id);
    return card != nullptr && !structured.contains(id) && card->subject_id == first->subject_id &&
           card->all_class_ids() == first->all_class_ids() && card->group_id == first->group_id;
  });
}

void LessonCardManagerPage::selection_changed() {
  const QList<int> rows = selected_rows();
  const QStringList cards = selected_card_ids();
  const bool bar_visible = cards.size() > 1;
  selection_bar->setVisible(bar_visible);
  if (bar_visible) {
    const bool task_selection = tasks_view() && rows.size() > 1;
    selection_bar->show_count(static_cast<int>(rows.size()), static_cast<int>(cards.size()), task_selection);
    const QStringList groups = task_selection ? selected_parallel_group_ids() : QStringList();
    const bool enabled = task_selection && groups.size() >= 2;
    const bool bundle =
        groups.size() == 4 && GroupLinkPlanner(session.rule_service()).can_plan_alternating_parallel_bundle(groups);
    selection_bar->offer_parallel(task_selection && !compact_, enabled, bundle);
    const bool compatible = structure_selection_compatible(cards);
    selection_bar->offer_structure(!tasks_view() && !compact_, compatible);
  }
  const QModelIndex current = table->currentIndex();
  if (current.isValid()) {
    show_details(current.row());
  } else if (cards.isEmpty()) {
    details->clear();
  }
}

// --- Row menu and row details --------------------------------------------------------------

void LessonCardManagerPage::show_row_menu(const QModelIndex& index, const QPoint& global_position) {
  if (!index.isValid()) return;
  select_row_alone(index.row());
  const QStringList cards = model->card_ids_at(index.row());
  const bool any_placed = std::any_of(cards.begin(), cards.end(),
                                      [this](const QString& id) { return session.project().placements.contains(id); });
  const RowMenuAction jump{.key = QStringLiteral("jump"),
                           .text = any_placed ? QStringLiteral("Megmutatás az órarendben")
                                              : QStringLiteral("Megmutatás az Órakártyák panelen"),
                           .icon = QStringLiteral("calendar")};
  QList<RowMenuAction> entries;
  if (tasks_view()) {
    entries << RowMenuAction{.key = QStringLiteral("task_edit"), .text = QStringLiteral("Tanítási feladat szerkesztése"),
                             .icon = QStringLiteral("edit")}
            << RowMenuAction{.key = QStringLiteral("duplicate"), .text = QStringLiteral("Tanítási feladat másolása"),
                             .icon = QStringLiteral("copy")};
    if (cards.size() > 1) {
      entries << RowMenuAction{.key = QStringLiteral("expand"), .text = QStringLiteral("Egyedi kártyák megnyitása"),
                               .icon = QStringLiteral("document")};
    }
    entries << jump
            << RowMenuAction{.key = QStringLiteral("delete"), .text = QStringLiteral("Tanítási feladat törlése"),
                             .icon = QStringLiteral("trash"), .danger = true};
  } else {
    entries << RowMenuAction{.key = QStringLiteral("edit"), .text = QStringLiteral("Órakártya szerkesztése"),
                             .icon = QStringLiteral("edit")}
            << RowMenuAction{.key = QStringLiteral("duplicate"), .text = QStringLiteral("Másolat készítése"),
                             .icon = QStringLiteral("copy")}
            << jump
            << RowMenuAction{.key = QStringLiteral("delete"), .text = QStringLiteral("Órakártya törlése"),
                             .icon = QStringLiteral("trash"), .danger = true};
  }
  menu->set_actions(entries);
  menu->popup(global_position);
}

void LessonCardManagerPage::open_row_details(const QModelIndex& index) {
  if (!index.isValid()) return;
  select_row_alone(index.row());
  show_details(index.row());
  details->open_over(table);
}

// --- Selection restore ---------------------------------------------------------------------

void LessonCardManagerPage::restore_selection() {
  const std::optional<QString> remembered = restore_card_id_;
  restore_card_id_.reset();
  const int rows = model->rowCount();
  if (rows == 0) {
    details->clear();
    selection_bar->hide();
    return;
  }
  int row = remembered ? model->row_for_card(*remembered) : -1;
  if (row < 0) {
    const QModelIndex current = table->currentIndex();
    row = current.isValid() && current.row() < rows ? current.row() : 0;
  }
  select_row_alone(row);
  show_details(row);
}

// --- Details -------------------------------------------------------------------------------

void LessonCardManagerPage::show_details(int row) {
  details->show_row(row, selected_card_ids(), static_cast<int>(selected_rows().size()), tasks_view());
}

}  // namespace zorvek
