#pragma once

#include "application/checks/compound_planning_graph.h"
#include "application/checks/placement_fact.h"
#include "application/checks/placement_preview.h"
#include "application/checks/preview_cell_status.h"
#include "application/timetable/grid_cell.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace zorvek {

class PlacementFeasibilityIndex;
struct PlacementBatchDiff;
struct PreviewMatrix;
struct PreviewMatrixSnapshot;
struct PreviewTask;
class PreviewExecutor;
class SessionCommands;
class SessionEvents;
class SessionGrid;

// What the checks say about placing a card on the viewed grid: the check baseline of the
// current revision, the verdict on one target, and the drag-preview matrix of the selected
// card, built on the GUI thread for small projects and on the preview worker over a snapshot
// for large ones, kept in a small cache per revision and view. What it keeps between calls
// lives in the .cpp, so that its users do not read the matrix's and the baseline's headers.
class PlacementPreviews {
 public:
  PlacementPreviews(SessionCommands& commands, const SessionGrid& grid, SessionEvents& events,
                    bool enable_preview_workers);
  ~PlacementPreviews();

  PlacementPreviews(const PlacementPreviews&) = delete;
  PlacementPreviews& operator=(const PlacementPreviews&) = delete;

  bool preview_workers_enabled() const noexcept { return enable_preview_workers_; }
  // The facts of every placement and the feasibility index over them, at the current revision.
  const std::vector<PlacementFact>& placement_facts() const noexcept;
  PlacementFeasibilityIndex* feasibility_index() const;

  // --- One target -----------------------------------------------------------------------
  // The check service's verdict on the card starting at the cell of the viewed grid; a
  // pending card is judged with the given week. Without assume_placeable an unusable cell
  // gives the empty preview. Raises the timetable service's ValidationError for a missing card.
  PlacementPreview placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                const std::optional<QString>& week_mode = std::nullopt,
                                                bool assume_placeable = false);
  // The preview kept with the current drag-preview matrix, computed for this card and cell.
  std::optional<PlacementPreview> cached_placement_preview_for_target(const QString& lesson_id, GridCell target) const;
  // The kept preview when there is one and no week is given, else a fresh one.
  PlacementPreview validated_placement_preview_for_target(const QString& lesson_id, GridCell target,
                                                          const std::optional<QString>& week_mode = std::nullopt);
  // The card's linked unit among the active rules (the first component of more than one card
  // that holds it), compiled anew on every call.
  std::optional<CompoundPlanningComponent> compound_component_for_lesson(const QString& lesson_id);
  bool lesson_has_compound_component(const QString& lesson_id) {
    return compound_component_for_lesson(lesson_id).has_value();
  }

  // --- Drag-preview matrix --------------------------------------------------------------
  // Selects the card whose target statuses are shown (none, or an unknown id, clears) and
  // prepares its matrix: on this thread, or for projects above 250 placements on the
  // preview worker. Always true.
  bool set_preview_lesson(const std::optional<QString>& lesson_id);
  const std::optional<QString>& preview_lesson_id() const noexcept { return preview_lesson_id_; }
  // The status of a cell from the current matrix of the preview card, without evaluation.
  std::optional<PreviewCellStatus> cached_cell_placement_preview(int row, int column) const;
  std::optional<PreviewCellStatus> cell_placement_preview(int row, int column) const {
    return cached_cell_placement_preview(row, column);
  }
  // How many lesson cells of the viewed grid have each status; empty without a matrix.
  std::map<QString, int> placement_target_counts() const;
  // The published matrix, or none while it is being built or after a change.
  const PreviewMatrix* preview_matrix() const noexcept;

  // --- Kept in step by the owning session ----------------------------------------------
  // A new project or domain revision: every matrix goes, a selected card that is gone is
  // let go, the baseline is built anew and the worker snapshot is taken again when needed.
  void rebuild_for_project();
  // A new view of the same project: the matrices go.
  void rebuild_for_view() { drop_preview_matrices(/*keep_cache=*/false); }
  // The selected card's matrix anew; a card that cannot be previewed shows no statuses.
  void publish_selected_preview();
  // A placement batch: the baseline and the worker snapshot follow it card by card.
  void patch_for_placements(const PlacementBatchDiff& batch);
  // The selected card's targets show their statuses again after a placement batch.
  void show_selected_preview();
  void restore_preview_lesson(const std::optional<QString>& lesson_id) { preview_lesson_id_ = lesson_id; }

 private:
  // (revision, card, profile, teaching period, week scope, week start).
  using MatrixKey = std::tuple<int, QString, QString, std::optional<QString>, QString, QString>;
  struct State;

  MatrixKey preview_matrix_key(const QString& lesson_id) const;
  PreviewMatrixSnapshot build_preview_matrix(const QString& lesson_id);
  void publish_preview_matrix(const QString& lesson_id);
  void show_preview();
  void drop_preview_matrices(bool keep_cache);
  void accept_preview_worker(const std::shared_ptr<PreviewTask>& task);
  bool preview_task_running() const;
  bool uses_preview_worker() const;
  void prepare_preview_worker_snapshot();
  void update_preview_worker_snapshot(const PlacementBatchDiff& batch);

  SessionCommands& commands_;
  const SessionGrid& grid_;
  SessionEvents& events_;
  bool enable_preview_workers_;
  std::optional<QString> preview_lesson_id_;
  int preview_generation_ = 0;
  PreviewExecutor* preview_executor_ = nullptr;
  // The baseline, the published and kept matrices, their per-target previews, the worker's
  // task and snapshot.
  std::unique_ptr<State> state_;
};

}  // namespace zorvek
