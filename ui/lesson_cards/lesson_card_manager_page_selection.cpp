// The lesson-card manager page's answers to its selection: the selection bar, the details and
// row menu actions, the parallel-group flow, the individual cards of a task and the selection
// restore.
#include "application/editing/group_link_planner.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "editing_session/lesson_card_manager_model.h"
#include "ui/lesson_cards/lesson_card_details_pane.h"
#include "ui/lesson_cards/lesson_card_filter_bar.h"
#include "ui/lesson_cards/lesson_card_manager_page.h"
#include "ui/lesson_cards/lesson_card_manager_selection.h"
#include "ui/lesson_cards/lesson_card_manager_table.h"
#include "ui/lesson_cards/lesson_card_selection_bar.h"
#include "ui_system/components/combo_fields.h"


#include <algorithm>

namespace zorvek {

// Turns selection changes and action keys into bar and details updates, filter changes and
// commands. Rows and cards are read from the selection object, which also emits the requests for
// edit, duplicate, jump and delete. Linking parallel groups goes through the session or the
// installed dialog and ends in a refresh when it succeeds. show_individual_cards stores a card to
// keep and restore_selection takes it, so the card can be found again once the rows have changed.
// A key that matches no branch does nothing.
void LessonCardManagerPage::details_action(const QString& key) {
  if (key == u"edit") {
    selection->edit();
  } else if (key == u"task_edit") {
    selection->edit_task();
  } else if (key == u"duplicate") {
    selection->duplicate();
  } else if (key == u"jump") {
    selection->jump();
  } else if (key == u"expand") {
    show_individual_cards();
  } else if (key == u"delete") {
    selection->delete_cards();
  }
}

// --- Parallel groups -----------------------------------------------------------------------

bool LessonCardManagerPage::open_parallel_groups() {
  // The ids are already free of repeats, so two task rows of one group count as one group and stop
  // here.
  const QStringList groups = selection->parallel_group_ids();
  if (groups.size() < 2) return false;
  // The planner is asked before anything is written, so a selection that is no A/B bundle goes on
  // to the group settings instead of failing in the link command.
  if (GroupLinkPlanner(session.commands.rule_service()).can_plan_alternating_parallel_bundle(groups)) {
    bool linked = false;
    try {
      linked = session.rules.link_alternating_parallel_bundle(groups);
    } catch (...) {
      // Only a rule validation can still refuse the bundle here; the project stays as it was.
      emit actionFailed(QStringLiteral("Az A/B párok nem kapcsolhatók össze"), std::current_exception());
      return false;
    }
    if (!linked) return false;
    refresh();
    return true;
  }
  // Calling an empty std::function throws, so the opener is tested first. With groups g3, g1, g2
  // the settings of g3 open with g1 and g2 as partners.
  if (!open_group_parallel_settings) return false;
  if (!open_group_parallel_settings(groups.front(), groups.mid(1), this)) return false;
  refresh();
  return true;
}

// --- Individual cards ----------------------------------------------------------------------

void LessonCardManagerPage::show_individual_cards(const std::optional<QStringList>& card_ids) {
  // An empty list counts as none given. The ids are held in a local list because the steps below
  // change the rows that the selection is read from.
  const QStringList cards = card_ids && !card_ids->isEmpty() ? *card_ids : selection->card_ids();
  if (cards.isEmpty()) return;
  const QString reference_id = cards.front();
  selection->keep(reference_id);
  reset_filters();
  const LessonCard* reference = session.commands.project().lesson_cards.find(reference_id);
  LessonCardFilterBar::select_value(filters->view_mode, QStringLiteral("cards"));
  model->set_card_scope(cards);
  // A card that is no longer in the project still leaves the cards view with its scope set; only
  // the three narrowing filters are skipped.
  if (reference == nullptr) return;
  LessonCardFilterBar::select_value(filters->subject_filter, reference->subject_id);
  LessonCardFilterBar::select_value(filters->teacher_filter, reference->teacher_id);
  // The group wins over the class: a card of class c5 with group g1 gives "group:g1", and without
  // a group "class:c5".
  LessonCardFilterBar::select_value(filters->target_filter, reference->group_id
                                                                ? QStringLiteral("group:") + *reference->group_id
                                                                : QStringLiteral("class:") + reference->class_id);
}

// --- Selection bar -------------------------------------------------------------------------

void LessonCardManagerPage::selection_changed() {
  const QList<int> rows = selection->rows();
  const QStringList cards = selection->card_ids();
  // Counts cards, not rows: a single task row with three cards shows the bar, but it is no task
  // selection, which needs at least two rows.
  const bool bar_visible = cards.size() > 1;
  selection_bar->setVisible(bar_visible);
  if (bar_visible) {
    const bool task_selection = tasks_view() && rows.size() > 1;
    selection_bar->show_count(static_cast<int>(rows.size()), static_cast<int>(cards.size()), task_selection);
    const QStringList groups = task_selection ? selection->parallel_group_ids() : QStringList();
    const bool enabled = task_selection && groups.size() >= 2;
    // The size test comes first, so the planner is built and asked only for exactly four groups.
    const bool bundle =
        groups.size() == 4 && GroupLinkPlanner(session.commands.rule_service()).can_plan_alternating_parallel_bundle(groups);
    selection_bar->offer_parallel(task_selection && !compact_, enabled, bundle);
    const bool compatible = selection->forms_structure(cards);
    selection_bar->offer_structure(!tasks_view() && !compact_, compatible);
  }
  const QModelIndex current = table->currentIndex();
  // The current row decides the details, even among several selected rows. They are cleared only
  // when there is neither a current row nor a selected card.
  if (current.isValid()) {
    show_details(current.row());
  } else if (cards.isEmpty()) {
    details->clear();
  }
}

// --- Row details ---------------------------------------------------------------------------

void LessonCardManagerPage::open_row_details(const QModelIndex& index) {
  if (!index.isValid()) return;
  // Selecting comes first because show_details also hands over the selected cards and the row
  // count, which must describe this row.
  selection->select_row_alone(index.row());
  show_details(index.row());
  details->open_over(table);
}

// --- Selection restore ---------------------------------------------------------------------

void LessonCardManagerPage::restore_selection() {
  // Taken before the empty check, so a remembered card is used up even when the model has no rows
  // and cannot reappear in a later restore.
  const std::optional<QString> remembered = selection->take_kept();
  const int rows = model->rowCount();
  if (rows == 0) {
    details->clear();
    selection_bar->hide();
    return;
  }
  int row = remembered ? model->row_for_card(*remembered) : -1;
  if (row < 0) {
    const QModelIndex current = table->currentIndex();
    // Without a remembered row the current one stays if it still exists, otherwise the first is
    // taken: current row 7 in a model of 5 rows gives row 0.
    row = current.isValid() && current.row() < rows ? current.row() : 0;
  }
  selection->select_row_alone(row);
  show_details(row);
}

// --- Details -------------------------------------------------------------------------------

void LessonCardManagerPage::show_details(int row) {
  details->show_row(row, selection->card_ids(), static_cast<int>(selection->rows().size()), tasks_view());
}

}  // namespace zorvek
