#pragma once

#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"
#include "ui/planning/planning_preview_window.h"
#include "ui/planning/planning_result_applier.h"
#include "ui/planning/planning_results_parts.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;

namespace zorvek {

class PlanningTimetablePreviewDialog;

// The timetable preview of a stored result and its apply. The preview opens the read-only
// timetable of a proposed result, the step that makes a change set applicable; an apply runs
// the currency tests first, then hands the result to the applier and shows what came of it.
// It keeps the open preview and which change set was seen in it.
class PlanningResultsApply : public QObject {
  Q_OBJECT

 public:
  // page is the parent of the preview and the window painted while an apply runs.
  PlanningResultsApply(PlanningResultsSession session, PlanningResultsReading reading, PlanningResultsWidgets widgets,
                       QWidget* page);

  void show_preview();
  void apply_plan();
  // Forgets and closes the open timetable preview; one already destroyed is ignored.
  void close_preview_dialog();
  // A new or forgotten result has not been seen in a preview yet.
  void forget_previewed_run() { previewed_run_id_.clear(); }
  // The run whose change set was last opened in the preview; empty when none was.
  const QString& previewed_run_id() const noexcept { return previewed_run_id_; }
  // While an apply runs: the page's own reaction to the edit it makes keeps the busy display.
  bool applying() const noexcept { return applying_; }
  PlanningTimetablePreviewDialog* preview_dialog() const { return preview_.dialog(); }

 signals:
  void statusChanged(const QString& text);
  void applied(int changed_count, const QStringList& scope_class_ids);

 private:
  // Opens the read-only preview of a complete proposed timetable in place of any open one;
  // false, with the reason on the page, when the preview cannot be built.
  bool open_timetable_preview(const std::vector<Placement>& placements, const MaterializedPlanningScope& resolved_scope,
                              const QString& title, const QString& summary, const QString& preferred_profile_id = {},
                              const QStringList& deviations = {}, bool assign_rooms = false,
                              const std::optional<QStringList>& room_card_ids = std::nullopt);
  void apply_change_set();
  void apply_placement_plan();
  void run_apply(const PlanningResultApplier::Request& request);
  // The page's part of an apply's busy display, beside the shared busy step: the phase line
  // and a working progress bar; end_apply_busy takes them away again.
  void show_apply_busy();
  void end_apply_busy();
  void refuse_apply(const QString& reason);
  // The resolved scope of the mode's stored result; without one the apply is refused.
  std::optional<MaterializedPlanningScope> scope_to_apply();
  void show_room_failure(const PlanningResultApplier::AppliedRooms& rooms);

  PlanningResultsSession session_;
  PlanningResultsReading reading_;
  PlanningResultsWidgets widgets_;
  QWidget* page_;
  PlanningPreviewWindow preview_;
  bool applying_ = false;
  QString previewed_run_id_{};
};

}  // namespace zorvek
