/*
 * Fixes the order in which listeners hear of each kind of change.
 */
#include "application/project/project_change_listeners.h"

namespace zorvek {

void ProjectChangeListeners::announce_edit(bool invalidates_editor_history) {
  if (invalidates_editor_history) history_invalidation_.notify();
  domain_change_.notify();
  state_change_.notify();
}

void ProjectChangeListeners::announce_placements(const PlacementBatchDiff& batch, bool invalidates_editor_history) {
  if (invalidates_editor_history) history_invalidation_.notify();
  placement_change_.notify(batch);
  domain_change_.notify();
  state_change_.notify();
}

void ProjectChangeListeners::announce_replacement(bool domain) {
  // State listeners come first here, the reverse of an edit, where they are told after the domain
  // views.
  state_change_.notify();
  project_replaced_.notify();
  if (domain) domain_change_.notify();
}

void ProjectChangeListeners::announce_restored() {
  domain_change_.notify();
  state_change_.notify();
}

}  // namespace zorvek
