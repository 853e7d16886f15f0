/*
 * Filters a class suggestion down to selectable, distinct ids and applies or clears the selection
 * through set_selected_ids, which the concrete selector implements.
 */
#include "ui/import/class_selection.h"

#include "ui_system/components/buttons.h"

namespace zorvek {

// apply_suggested starts out null, so the button must exist before the first call.
void ClassSelection::set_suggested_ids(const QStringList& ids) {
  QStringList kept;
  for (const QString& id : ids) {
    if (selectable(id) && !kept.contains(id)) kept.append(id);
  }
  suggested_ids_ = kept;
  apply_suggested->setEnabled(!kept.isEmpty());
  apply_suggested->setVisible(!kept.isEmpty());
}

void ClassSelection::apply_suggested_classes() {
  if (!suggested_ids_.isEmpty()) set_selected_ids(suggested_ids_);
}

void ClassSelection::clear() { set_selected_ids({}); }

}  // namespace zorvek
