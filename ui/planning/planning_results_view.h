#pragma once

#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/batch_records.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_center_panel.h"
#include "ui/planning/planning_preview_window.h"
#include "ui/planning/planning_result_applier.h"
#include "ui/planning/planning_result_texts.h"
#include "ui/planning/planning_result_table.h"
#include "ui/planning/planning_stored_results.h"
#include "ui/planning/planning_variant.h"
#include "ui/planning/planning_variant_history.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QListWidget;
class QProgressBar;
class QWidget;

namespace zorvek {

class BatchPlans;
class CardEdits;
class ComboField;
class MetricCard;
class PlanningRunController;
class PlanningSettingsPanel;
class PlanningTimetablePreviewDialog;
class PrimaryButton;
class SearchField;
class SecondaryButton;
class SectionCard;
class SessionCommands;
class SessionGrid;

// The parts of the editing session that the results read and write: the project and its
// checks, the view the previews open on, the plans they apply and the card edits that give a
// result its rooms.
struct PlanningResultsSession {
  SessionCommands& commands;
  const SessionGrid& grid;
  BatchPlans& plans;
  CardEdits& cards;
};

// The results of the planning page: the centre panel with the result table (and the busy
// display of a run above it), the right panel with the summary and the advisor, and the
// variants, preview and apply buttons of the action bar. It keeps the result of each mode,
// the plan variants and the open timetable preview, and applies a result to the project.
// The widgets live in the page's content area; they are public so that the page and the
// tests can reach them by name.
class PlanningResultsView : public QObject {
  Q_OBJECT

 public:
  // The widgets are made in the content host; page is the parent of the dialogs.
  PlanningResultsView(PlanningResultsSession session, const PlanningSettingsPanel& settings,
                      const PlanningRunController& runs, QWidget* content_host, QWidget* page);

  // --- Results and advisor -----------------------------------------------------------
  // Shows the stored result of the current mode, or its empty state.
  void refresh_result_view();
  void show_placement_result();
  // The change-set view of an optimisation or regeneration result; null shows the empty state.
  void show_change_set_outcome(const OptimizationResult* result);
  void show_change_set_outcome(const RegenerationResult* result);
  // Appends one result row; every cell carries the card id, and the detail and target when given.
  void add_row(const QString& card_id, const QString& profile_id, const std::optional<GridCell>& target,
               const QString& week_mode, const QString& status, const QString& sixth, const QString& note,
               const QString& detail = {}, const std::optional<std::pair<QString, QString>>& row_target = {});
  // How the rows name cards, profiles, placements and targets.
  const PlanningResultTexts& texts() const noexcept { return texts_; }
  // The semantic fingerprint of the live project.
  QString current_fingerprint() const;
  // A plan is current only when it carries the live project's fingerprint.
  bool plan_is_current(const BatchPlacementPlan& plan) const;
  // Whether the change set was made from the live project under the page's current scope,
  // protection and settings.
  bool change_set_is_current(const PlanningChangeSet& change_set) const;
  void result_row_selection_changed();

  // --- Stored results ----------------------------------------------------------------
  // Keeps a result for its mode, with the depth and room choice of the run that made it (or
  // of the variant it was reopened from); a change set must be previewed again.
  void keep_result(const QString& mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                   bool assign_rooms);
  // Forgets the stored results (and the current mode's depth) and closes the preview.
  void invalidate_result();
  // Forgets every result, depth, room choice and variant (a domain edit, leaving the page).
  void forget_results();

  // --- Variants ------------------------------------------------------------------------
  // Keeps a completed run as a variant (at most 20).
  void remember_planning_variant(const QString& mode, const PlanningRunResult& result,
                                 const std::optional<SearchBudget>& budget, bool assign_rooms = false);
  void clear_planning_variants();
  const std::vector<PlanningVariant>& planning_variants() const noexcept { return variant_history_.variants(); }

  // --- Preview and apply ---------------------------------------------------------------
  void show_scope_preview();
  void show_protection_preview();
  // Forgets and closes the open timetable preview; one already destroyed is ignored.
  void close_preview_dialog();
  void show_preview();
  void apply_plan();
  // While an apply runs: the page's own reaction to the edit it makes keeps the busy display.
  bool applying() const noexcept { return applying_; }
  PlanningTimetablePreviewDialog* preview_dialog() const { return preview_.dialog(); }
  // Opens the read-only preview of a complete proposed timetable in place of any open one;
  // false, with the reason on the page, when the preview cannot be built.
  bool open_timetable_preview(const std::vector<Placement>& placements, const MaterializedPlanningScope& resolved_scope,
                              const QString& title, const QString& summary, const QString& preferred_profile_id = {},
                              const QStringList& deviations = {}, bool assign_rooms = false,
                              const std::optional<QStringList>& room_card_ids = std::nullopt);

  // The last result of each mode, with the depth and room choice of its run.
  PlanningStoredResults stored{};

  // Centre panel: the counts, the filters, the busy display and the result table.
  PlanningCenterPanel* center_panel = nullptr;

  // Right panel: the summary and the advisor.
  PlanningAdvisorPanel* right_panel = nullptr;

  // The action bar's result buttons.
  SecondaryButton* variants_button = nullptr;
  SecondaryButton* preview_button = nullptr;
  PrimaryButton* apply_button = nullptr;

 signals:
  // A status text for the page's header.
  void statusChanged(const QString& text);
  void navigationRequested(const QString& target_kind, const QString& target_id);
  void applied(int changed_count, const QStringList& scope_class_ids);

 private:
  void show_school_remaining(const FeasibilityResult& result);
  void build_action_buttons(QWidget* content_host);
  void connect_controls();
  // Empties the result table for the mode's columns and the advisor for its entries.
  void reset_result_table(const QStringList& heads, const std::array<int, 6>& widths);
  template <typename Result>
  void show_change_set_result(const Result* result);

  void show_card_preview(const QStringList& card_ids, const std::function<QString(const QString&)>& status_of,
                         const QString& note, const QString& title);
  void apply_change_set();
  void apply_placement_plan();
  void run_apply(const PlanningResultApplier::Request& request);
  // The busy display of an apply, which runs on this thread for seconds on a large school:
  // the phase line, a working progress bar and the status text, painted before the work
  // starts; end_apply_busy takes the bar and the line away again.
  void show_apply_busy();
  void end_apply_busy();
  void refuse_apply(const QString& reason);
  // The resolved scope of the mode's stored result; without one the apply is refused.
  std::optional<MaterializedPlanningScope> scope_to_apply();
  void show_room_failure(const PlanningResultApplier::AppliedRooms& rooms);

  PlanningResultsSession session_;
  PlanningResultTexts texts_;
  PlanningVariantHistory variant_history_;
  const PlanningSettingsPanel& settings_;
  const PlanningRunController& runs_;
  QWidget* page_;
  PlanningPreviewWindow preview_;
  bool applying_ = false;
  QString previewed_run_id_{};
};

}  // namespace zorvek
