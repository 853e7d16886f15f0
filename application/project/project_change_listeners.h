#pragma once

#include "application/project/project_service_listeners.h"
#include "domain/project_aggregate.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace zorvek {

// The placement change of one lesson card, with copies of the placement before and after
// (null while unplaced) and, when the same edit changed the card too, of the card.
struct PlacementDiff {
  QString lesson_card_id{};
  std::optional<Placement> old_placement{};
  std::optional<Placement> new_placement{};
  std::optional<LessonCard> old_card{};
  std::optional<LessonCard> new_card{};

  bool operator==(const PlacementDiff&) const = default;
};

// One published placement-only change: the revision after it and its effective diffs.
struct PlacementBatchDiff {
  int revision = 0;
  std::vector<PlacementDiff> changes{};

  bool operator==(const PlacementBatchDiff&) const = default;
};

// Everyone who follows the open project: views, the editing session and services register
// here and hear of every change in a fixed order. Anyone may register; only ProjectService
// announces, so no listener can fake a change the project never had.
class ProjectChangeListeners {
 public:
  ProjectChangeListeners() = default;
  ProjectChangeListeners(const ProjectChangeListeners&) = delete;
  ProjectChangeListeners& operator=(const ProjectChangeListeners&) = delete;

  // Each registration lasts as long as the returned handle.
  ListenerHandle on_domain_change(std::function<void()> callback) { return domain_change_.add(std::move(callback)); }
  ListenerHandle on_history_invalidation(std::function<void()> callback) {
    return history_invalidation_.add(std::move(callback));
  }
  ListenerHandle on_state_change(std::function<void()> callback) { return state_change_.add(std::move(callback)); }
  ListenerHandle on_placement_change(std::function<void(const PlacementBatchDiff&)> callback) {
    return placement_change_.add(std::move(callback));
  }
  ListenerHandle on_project_replaced(std::function<void()> callback) {
    return project_replaced_.add(std::move(callback));
  }
  ListenerHandle on_project_replacement_committed(std::function<void()> callback) {
    return replacement_committed_.add(std::move(callback));
  }

 private:
  friend class ProjectService;

  // An edit of the open project: the editor history first (so no undo step outlives the data
  // it was made on), then the domain views, then the state (dirty flag, title).
  void announce_edit(bool invalidates_editor_history);
  // A placement-only edit: as announce_edit, with the batch told before the domain views.
  void announce_placements(const PlacementBatchDiff& batch, bool invalidates_editor_history);
  // Another project took the place of the open one; `domain` says whether the domain views
  // are told as well (a recovered project leaves that to the replacement listeners).
  void announce_replacement(bool domain = true);
  // The replacement is the one that stays: no rollback follows.
  void announce_replacement_committed() { replacement_committed_.notify(); }
  // A change of the dirty flag or the file only.
  void announce_state() { state_change_.notify(); }
  // The views rebuild from a project that was put back after a failed publication.
  void announce_restored();

  ListenerList<> domain_change_;
  ListenerList<> history_invalidation_;
  ListenerList<> state_change_;
  ListenerList<PlacementBatchDiff> placement_change_;
  ListenerList<> project_replaced_;
  ListenerList<> replacement_committed_;
};

}  // namespace zorvek
