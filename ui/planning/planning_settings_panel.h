#pragma once

#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/services/movable_scope.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/planning_scope.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_snapshot_cache.h"
#include "ui_system/components/cards.h"

#include <QString>
#include <QStringList>

#include <optional>

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class QTabWidget;

namespace zorvek {

class ComboField;
class PlanningMiniMetric;
class PlacementPreviews;
class PlanningSelectionList;
class SearchField;
class SecondaryButton;
class SessionCommands;
class SessionGrid;

// The parts of the editing session that the settings read: the project, the editor's view and
// the card armed in it.
struct PlanningSettingsSession {
  const SessionCommands& commands;
  const SessionGrid& grid;
  const PlacementPreviews& previews;
};

// The settings of the planning page, shown in its settings drawer: what a run may change (the
// scope), how deeply it searches, the change budget and the protection. It holds the mode the
// page plans in and turns its controls and the editor's view state into the scope, the
// snapshot, the protection and the settings of the next run. The widgets are public so that
// the page and the tests can reach them by name.
class PlanningSettingsPanel : public SectionCard {
  Q_OBJECT

 public:
  explicit PlanningSettingsPanel(PlanningSettingsSession session, QWidget* parent = nullptr);

  // --- Mode ----------------------------------------------------------------------------
  // A full regeneration is a regeneration.
  PlanningMode mode() const noexcept { return mode_; }
  bool full_regeneration() const noexcept { return full_regeneration_; }
  void set_mode(PlanningMode mode) { mode_ = mode; }
  void set_full_regeneration(bool full) { full_regeneration_ = full; }
  bool change_set_mode() const { return mode_ != PlanningMode::Placement; }
  // The settings the mode offers; a change-set mode also clears the unplaced-only choice.
  void show_settings_of_mode();

  // --- Scope -------------------------------------------------------------------------
  QString scope_key() const;
  void select_scope_key_silently(const QString& key);
  // Selects the entities with these ids in the scope's list, without its signals.
  void select_scope_entities_silently(const QStringList& ids);
  void set_unplaced_only_silently(bool unplaced_only);
  // Reads the scope from the controls (the busy state keeps the unplaced-only box off) and
  // materializes it.
  void read_scope(bool busy);
  // The snapshot of the scope, reused while scope, view and project are unchanged, and the
  // summaries shown from it.
  void materialize_scope();
  PlanningViewContext context() const;
  const PlanningScope& scope() const noexcept { return scope_; }
  const std::optional<PlanningSnapshot>& snapshot() const noexcept { return snapshots_.snapshot(); }
  // The snapshot of the last materialization and the readiness test kept for it.
  PlanningSnapshotCache& snapshots() noexcept { return snapshots_; }
  const PlanningSnapshotCache& snapshots() const noexcept { return snapshots_; }

  // --- Protection and settings ---------------------------------------------------------
  PlanningProtection protection() const;
  bool closure_accepted() const;
  SearchBudget current_budget() const;
  OptimisationSettings settings() const;
  MaterializedMovableScope current_movable_scope() const;
  QString full_regeneration_summary() const;
  // Whether rooms are assigned when the next result is applied: only when active rooms exist
  // and a card the run considers has none.
  bool room_assignment_option_summary() const;
  // Disables what would change the request while a run is active.
  void set_running(bool active);

  QLabel* left_panel_title = nullptr;
  PlanningMiniMetric* scope_total_metric = nullptr;
  PlanningMiniMetric* scope_placed_metric = nullptr;
  PlanningMiniMetric* scope_unplaced_metric = nullptr;
  QTabWidget* settings_sections = nullptr;
  ComboField* scope_combo = nullptr;
  SearchField* scope_search = nullptr;
  PlanningSelectionList* scope_entities = nullptr;
  QLabel* scope_selection_hint = nullptr;
  QCheckBox* unplaced_only = nullptr;
  QLabel* scope_summary = nullptr;
  SecondaryButton* scope_preview = nullptr;
  QLabel* context_summary = nullptr;
  ComboField* budget_combo = nullptr;
  QFrame* change_budget_settings = nullptr;
  QSpinBox* change_budget = nullptr;
  QLabel* quality_summary = nullptr;
  QCheckBox* existing_protected = nullptr;
  QFrame* change_set_settings = nullptr;
  PlanningSelectionList* protection_list = nullptr;
  QLabel* protection_selection_hint = nullptr;
  SecondaryButton* protection_preview = nullptr;
  QCheckBox* accept_scope_closure = nullptr;

 signals:
  // The scope kind, its entities or the unplaced-only choice changed.
  void scopeEdited();
  // The protection, the scope closure, the change budget or the depth changed.
  void configurationEdited();

 private:
  void build_interface();
  void connect_controls();
  void rebuild_scope_entities(const QString& key);
  void refresh_protection_list();

  PlanningSettingsSession session_;
  PlanningMode mode_ = PlanningMode::Placement;
  bool full_regeneration_ = false;
  PlanningScope scope_{};
  PlanningSnapshotCache snapshots_{};
};

}  // namespace zorvek
