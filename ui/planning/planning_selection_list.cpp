/*
 * Shows a styled selection list that follows the pointer, filters its rows and reads back the
 * chosen ids. Filtering hides rows without deselecting them, and selected_ids() does not look at
 * whether a row is hidden.
 */
#include "ui/planning/planning_selection_list.h"

#include "domain/folded_text.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/theme/style_template.h"

#include <QMouseEvent>

#include <algorithm>

namespace zorvek {
namespace {

const char* const SELECTION_LIST_STYLE = R"(
QListWidget { background: ${panel}; color: ${text_primary}; border: 1px solid ${border_default}; border-radius: 7px; }
QListWidget:focus { border: 1px solid ${border_focus}; }
QListWidget::item { padding: 5px 7px; border-left: 3px solid transparent; }
QListWidget::item:hover:!selected { background: ${hover}; }
QListWidget::item:selected, QListWidget::item:selected:!focus { background: ${selected}; color: ${text_primary}; border-left: 3px solid ${teal_600}; font-weight: 600; }
)";

}  // namespace

// Without mouse tracking, move events come only while a button is held. The viewport needs it too,
// as it is the widget under the pointer.
PlanningSelectionList::PlanningSelectionList(QWidget* parent) : QListWidget(parent) {
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_Hover);
  setProperty("interactiveRowHovered", false);
  setStyleSheet(fill_style_template(QString::fromUtf8(SELECTION_LIST_STYLE), style_values()));
}

QStringList PlanningSelectionList::selected_ids() const {
  QStringList ids;
  for (int row = 0; row < count(); ++row) {
    const QListWidgetItem* entry = item(row);
    if (entry->isSelected()) ids.push_back(entry->data(Qt::UserRole).toString());
  }
  std::sort(ids.begin(), ids.end());
  return ids;
}

void PlanningSelectionList::mouseMoveEvent(QMouseEvent* event) {
  run_guarded("PlanningSelectionList mouse move", [&] {
    // Over the empty area there is no item. A row must be both enabled and selectable to count.
    const QListWidgetItem* row = itemAt(event->position().toPoint());
    set_row_hovered(row != nullptr && row->flags().testFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    QListWidget::mouseMoveEvent(event);
  });
}

void PlanningSelectionList::leaveEvent(QEvent* event) {
  run_guarded("PlanningSelectionList leave", [&] {
    // No move event follows once the pointer is outside, so the hover state is reset here.
    set_row_hovered(false);
    QListWidget::leaveEvent(event);
  });
}

void PlanningSelectionList::set_row_hovered(bool interactive) {
  viewport()->setCursor(interactive ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setProperty("interactiveRowHovered", interactive);
}

void PlanningSelectionList::filter_rows(const QString& text) {
  // simplified() trims the search and joins runs of blanks, so a search made of blanks alone is
  // empty and shows every row.
  const QString needle = folded_text(text).simplified();
  for (int row = 0; row < count(); ++row) {
    QListWidgetItem* row_item = item(row);
    row_item->setHidden(!needle.isEmpty() && !folded_text(row_item->text()).contains(needle));
  }
}

}  // namespace zorvek
