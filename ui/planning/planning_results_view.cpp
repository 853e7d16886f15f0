// The planning page's results: the widgets of the centre and right panels and the action
// bar's result buttons, the stored result of each mode and the plan variants. What the
// widgets show is the outcomes' work; the timetable preview and the apply are the apply's.

#include "ui/planning/planning_results_view.h"

#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QPushButton>
#include <QTableWidget>

#include <variant>

namespace zorvek {

// Builds the page's result widgets, hands them to the two helper objects and wires the helpers'
// signals to the view's own. A finished run enters through keep_result, which stores it and drops
// the earlier preview, and through remember_planning_variant, which adds it to the variant list.
// invalidate_result takes back the current mode's result, and forget_results builds on it to empty
// the rest. The construction order matters: widgets first, then the apply, then the outcomes, then
// the connections.
PlanningResultsView::PlanningResultsView(PlanningResultsSession session, const PlanningSettingsPanel& settings,
                                         const PlanningRunController& runs, QWidget* content_host, QWidget* page)
    : QObject(page),
      texts_(session.commands, session.grid),
      variant_history_(session.commands),
      settings_(settings),
      currency_(session.commands, settings) {
  center_panel = new PlanningCenterPanel(content_host);
  right_panel = new PlanningAdvisorPanel(content_host);
  build_action_buttons(content_host);
  // Both helpers get these raw pointers, so the panels and buttons must exist by now; filled any
  // earlier, the struct would carry the nullptr defaults of the header.
  const PlanningResultsWidgets widgets{.center_panel = center_panel,
                                       .right_panel = right_panel,
                                       .preview_button = preview_button,
                                       .apply_button = apply_button};
  // Holds references to members of this view, not copies: a result put into stored later is seen
  // by both helpers without another hand-over.
  const PlanningResultsReading reading{
      .texts = texts_, .stored = stored, .currency = currency_, .settings = settings, .runs = runs};
  apply_ = std::make_unique<PlanningResultsApply>(session, reading, widgets, page);
  outcomes_ = std::make_unique<PlanningResultsOutcomes>(session.commands, reading, widgets, *apply_);
  connect_controls();
}

void PlanningResultsView::build_action_buttons(QWidget* content_host) {
  variants_button = secondary_button_with_icon(QStringLiteral("Tervváltozatok"), QStringLiteral("cards"), content_host);
  // Nothing is kept yet, so the button stays off until remember_planning_variant adds the first
  // variant.
  variants_button->setEnabled(false);
  preview_button = secondary_button_with_icon(QStringLiteral("Előnézet"), QStringLiteral("view"), content_host);
  preview_button->setEnabled(false);
  apply_button = new PrimaryButton(QStringLiteral("Terv alkalmazása"), content_host);
  apply_button->set_icon_kind(QStringLiteral("check"));
  apply_button->setMinimumWidth(176);
  apply_button->setEnabled(false);
}

void PlanningResultsView::connect_controls() {
  connect(outcomes_.get(), &PlanningResultsOutcomes::statusChanged, this, &PlanningResultsView::statusChanged);
  connect(apply_.get(), &PlanningResultsApply::statusChanged, this, &PlanningResultsView::statusChanged);
  connect(apply_.get(), &PlanningResultsApply::applied, this, &PlanningResultsView::applied);
  connect(center_panel->table_stack->table, &QTableWidget::itemSelectionChanged, this, [this] {
    run_guarded("PlanningResultsView::result_selection", [this] { outcomes_->result_row_selection_changed(); });
  });
  connect(right_panel, &PlanningAdvisorPanel::navigationRequested, this, &PlanningResultsView::navigationRequested);
  connect(preview_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::preview_button", [this] { show_preview(); }); });
  connect(apply_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::apply_button", [this] { apply_plan(); }); });
}

void PlanningResultsView::keep_result(PlanningMode mode, const PlanningRunResult& result,
                                      const std::optional<SearchBudget>& budget, bool assign_rooms) {
  stored.keep(mode, result, budget, assign_rooms);
  apply_->forget_previewed_run();
}

void PlanningResultsView::invalidate_result() {
  close_preview_dialog();
  apply_->forget_previewed_run();
  // The mode is read from the settings at this moment, so this clears what the page shows now;
  // forget_results goes on to the other modes.
  stored.clear(settings_.mode());
  // The button pointers are null until build_action_buttons has run, hence the checks. The
  // variants button is left alone, because the variants outlive an invalidated result.
  if (apply_button) apply_button->setEnabled(false);
  if (preview_button) preview_button->setEnabled(false);
}

void PlanningResultsView::forget_results() {
  invalidate_result();
  stored.forget_all();
  clear_planning_variants();
}

void PlanningResultsView::remember_planning_variant(PlanningMode mode, const PlanningRunResult& result,
                                                    const std::optional<SearchBudget>& budget, bool assign_rooms) {
  // One generic lambda serves the alternatives of the result variant, so a record type added to it
  // must offer explored_states and elapsed_ms or this stops compiling.
  const QString statistics = std::visit(
      [&budget](const auto& run) { return result_search_stats_for_budget(run.explored_states, run.elapsed_ms, budget); },
      result);
  variant_history_.remember(mode, result, budget, assign_rooms, statistics);
  // Counted after remember, so the new variant is included: when two were kept and a third joins
  // them, the label ends in (3).
  variants_button->setText(QStringLiteral("Tervváltozatok (%1)").arg(variant_history_.variants().size()));
  variants_button->setEnabled(true);
}

void PlanningResultsView::clear_planning_variants() {
  variant_history_.clear();
  variants_button->setText(QStringLiteral("Tervváltozatok"));
  variants_button->setEnabled(false);
}

}  // namespace zorvek
