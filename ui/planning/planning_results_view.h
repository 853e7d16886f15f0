#pragma once

#include "application/planning/services/planning_change_set.h"
#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/workspace/batch_records.h"
#include "ui/planning/planning_advisor_panel.h"
#include "ui/planning/planning_center_panel.h"
#include "ui/planning/planning_result_currency.h"
#include "ui/planning/planning_result_table.h"
#include "ui/planning/planning_result_texts.h"
#include "ui/planning/planning_results_apply.h"
#include "ui/planning/planning_results_outcomes.h"
#include "ui/planning/planning_results_parts.h"
#include "ui/planning/planning_stored_results.h"
#include "ui/planning/planning_variant.h"
#include "ui/planning/planning_variant_history.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace zorvek {

class PlanningRunController;
class PlanningSettingsPanel;
class PlanningTimetablePreviewDialog;
class PrimaryButton;
class SecondaryButton;

// The results of the planning page: the centre panel with the result table (and the busy
// display of a run above it), the right panel with the summary and the advisor, and the
// variants, preview and apply buttons of the action bar. It keeps the result of each mode and
// the plan variants, and owns the two parts that work on them: the outcomes, which fill the
// table and the advisor, and the apply, which keeps the open timetable preview and applies a
// result to the project. The widgets live in the page's content area; they are public so that
// the page and the tests can reach them by name.
class PlanningResultsView : public QObject {
  Q_OBJECT

 public:
  // The widgets are made in the content host; page is the parent of the dialogs.
  PlanningResultsView(PlanningResultsSession session, const PlanningSettingsPanel& settings,
                      const PlanningRunController& runs, QWidget* content_host, QWidget* page);

  // --- Results and advisor -----------------------------------------------------------
  // Shows the stored result of the current mode, or its empty state.
  void refresh_result_view() { outcomes_->refresh_result_view(); }
  void show_placement_result() { outcomes_->show_placement_result(); }
  // The change-set view of an optimisation or regeneration result; null shows the empty state.
  void show_change_set_outcome(const OptimizationResult* result) { outcomes_->show_change_set_outcome(result); }
  void show_change_set_outcome(const RegenerationResult* result) { outcomes_->show_change_set_outcome(result); }
  // How the rows name cards, profiles, placements and targets.
  const PlanningResultTexts& texts() const noexcept { return texts_; }
  // The semantic fingerprint of the live project.
  QString current_fingerprint() const { return currency_.current_fingerprint(); }
  // A plan is current only when it carries the live project's fingerprint.
  bool plan_is_current(const BatchPlacementPlan& plan) const { return currency_.plan_is_current(plan); }
  // Whether the change set was made from the live project under the page's current scope,
  // protection and settings.
  bool change_set_is_current(const PlanningChangeSet& change_set) const {
    return currency_.change_set_is_current(change_set);
  }

  // --- Stored results ----------------------------------------------------------------
  // Keeps a result for its mode, with the depth and room choice of the run that made it (or
  // of the variant it was reopened from); a change set must be previewed again.
  void keep_result(PlanningMode mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                   bool assign_rooms);
  // Forgets the stored results (and the current mode's depth) and closes the preview.
  void invalidate_result();
  // Forgets every result, depth, room choice and variant (a domain edit, leaving the page).
  void forget_results();

  // --- Variants ------------------------------------------------------------------------
  // Keeps a completed run as a variant (at most 20).
  void remember_planning_variant(PlanningMode mode, const PlanningRunResult& result,
                                 const std::optional<SearchBudget>& budget, bool assign_rooms = false);
  void clear_planning_variants();
  const std::vector<PlanningVariant>& planning_variants() const noexcept { return variant_history_.variants(); }

  // --- Preview and apply ---------------------------------------------------------------
  void show_scope_preview() { outcomes_->show_scope_preview(); }
  void show_protection_preview() { outcomes_->show_protection_preview(); }
  // Forgets and closes the open timetable preview; one already destroyed is ignored.
  void close_preview_dialog() { apply_->close_preview_dialog(); }
  void show_preview() { apply_->show_preview(); }
  void apply_plan() { apply_->apply_plan(); }
  // While an apply runs: the page's own reaction to the edit it makes keeps the busy display.
  bool applying() const noexcept { return apply_->applying(); }
  PlanningTimetablePreviewDialog* preview_dialog() const { return apply_->preview_dialog(); }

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
  void build_action_buttons(QWidget* content_host);
  void connect_controls();

  PlanningResultTexts texts_;
  PlanningVariantHistory variant_history_;
  const PlanningSettingsPanel& settings_;
  PlanningResultCurrency currency_;
  // Made once the widgets exist; the outcomes read the apply, so they are destroyed first.
  std::unique_ptr<PlanningResultsApply> apply_;
  std::unique_ptr<PlanningResultsOutcomes> outcomes_;
};

}  // namespace zorvek
