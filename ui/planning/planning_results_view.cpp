// The planning page's results: the centre and right panels, the rows of the result table with
// their search and filter, the advisor, and the stored result of each mode.

#include "ui/planning/planning_results_view.h"

#include "application/planning/services/planning_depth.h"
#include "application/timetable/profile_grid.h"
#include "application/timetable/timetable_layout.h"
#include "editing_session/session_commands.h"
#include "fingerprints/semantic_project_fingerprint.h"
#include "ui/planning/planning_metrics.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_status_delegate.h"
#include "ui/planning/planning_texts.h"
#include "ui/planning/planning_timetable_preview_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/empty_state.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/named_label.h"
#include "ui_system/components/text_fields.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <variant>

namespace zorvek {

namespace {

using namespace Qt::Literals::StringLiterals;

// The counts a placement result shows, from its breakdown or, when a result carries none,

}  // namespace

PlanningResultsView::PlanningResultsView(PlanningResultsSession session, const PlanningSettingsPanel& settings,
                                         const PlanningRunController& runs, QWidget* content_host, QWidget* page)
    : QObject(page),
      session_(session),
      texts_(session.commands, session.grid),
      variant_history_(session.commands),
      settings_(settings),
      runs_(runs),
      page_(page),
      preview_(session.commands, page) {
  center_panel = new PlanningCenterPanel(content_host);
  right_panel = new PlanningAdvisorPanel(content_host);
  build_action_buttons(content_host);
  connect_controls();
}

void PlanningResultsView::build_action_buttons(QWidget* content_host) {
  variants_button = secondary_button_with_icon(QStringLiteral("Tervváltozatok"), QStringLiteral("cards"), content_host);
  variants_button->setEnabled(false);
  preview_button = secondary_button_with_icon(QStringLiteral("Előnézet"), QStringLiteral("view"), content_host);
  preview_button->setEnabled(false);
  apply_button = new PrimaryButton(QStringLiteral("Terv alkalmazása"), content_host);
  apply_button->set_icon_kind(QStringLiteral("check"));
  apply_button->setMinimumWidth(176);
  apply_button->setEnabled(false);
}

void PlanningResultsView::connect_controls() {
  connect(center_panel->table_stack->table, &QTableWidget::itemSelectionChanged, this, [this] {
    run_guarded("PlanningResultsView::result_selection", [this] { result_row_selection_changed(); });
  });
  connect(right_panel, &PlanningAdvisorPanel::navigationRequested, this, &PlanningResultsView::navigationRequested);
  connect(preview_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::preview_button", [this] { show_preview(); }); });
  connect(apply_button, &QPushButton::clicked, this,
          [this] { run_guarded("PlanningResultsView::apply_button", [this] { apply_plan(); }); });
}

void PlanningResultsView::refresh_result_view() {
  if (settings_.mode() == u"placement") {
    show_placement_result();
  } else if (settings_.mode() == u"optimisation") {
    show_change_set_outcome(stored.optimization_result ? &*stored.optimization_result : nullptr);
  } else {
    show_change_set_outcome(stored.regeneration_result ? &*stored.regeneration_result : nullptr);
  }
}

void PlanningResultsView::reset_result_table(const QStringList& heads, const std::array<int, 6>& widths) {
  center_panel->table_stack->reset(heads, widths);
  right_panel->clear_entries();
}

void PlanningResultsView::add_row(const QString& card_id, const QString& profile_id,
                                  const std::optional<GridCell>& target, const QString& week_mode,
                                  const QString& status, const QString& sixth, const QString& note,
                                  const QString& detail,
                                  const std::optional<std::pair<QString, QString>>& row_target) {
  center_panel->table_stack->append_row(card_id,
                    {texts_.card_label(card_id), texts_.profile_name(profile_id), texts_.target_text(target, profile_id),
                     week_mode_label(week_mode), status, sixth, note},
                    false, detail, row_target);
}

QString PlanningResultsView::current_fingerprint() const {
  return semantic_project_fingerprint(session_.commands.project());
}

bool PlanningResultsView::plan_is_current(const BatchPlacementPlan& plan) const {
  // A plan that names no project state cannot be shown to belong to this one, so it is
  // never applied as if it did.
  return !plan.snapshot_fingerprint.isEmpty() && plan.snapshot_fingerprint == current_fingerprint();
}

bool PlanningResultsView::change_set_is_current(const PlanningChangeSet& change_set) const {
  if (!settings_.snapshot()) return false;
  const MaterializedMovableScope fresh = settings_.current_movable_scope();
  return change_set.source_snapshot_fingerprint == current_fingerprint() &&
         change_set.scope_fingerprint == fresh.scope_fingerprint &&
         change_set.protection_fingerprint == fresh.protection_fingerprint &&
         change_set.settings_fingerprint == settings_.settings().fingerprint();
}

void PlanningResultsView::result_row_selection_changed() {
  const QTableWidget* table = center_panel->table_stack->table;
  const int row = table->currentRow();
  const QTableWidgetItem* first = row >= 0 ? table->item(row, 0) : nullptr;
  if (first == nullptr) return;
  const QString detail = first->data(RESULT_DETAIL_ROLE).toString();
  if (detail.isEmpty()) return;
  right_panel->show_row_detail(detail, PlanningAdvisorPanel::item_target(first->data(RESULT_TARGET_ROLE)));
}

void PlanningResultsView::keep_result(const QString& mode, const PlanningRunResult& result,
                                      const std::optional<SearchBudget>& budget, bool assign_rooms) {
  stored.keep(mode, result, budget, assign_rooms);
  previewed_run_id_.clear();
}

void PlanningResultsView::invalidate_result() {
  close_preview_dialog();
  previewed_run_id_.clear();
  stored.clear(settings_.mode());
  if (apply_button) apply_button->setEnabled(false);
  if (preview_button) preview_button->setEnabled(false);
}

void PlanningResultsView::forget_results() {
  invalidate_result();
  stored.forget_all();
  clear_planning_variants();
}

void PlanningResultsView::remember_planning_variant(const QString& mode, const PlanningRunResult& result,
                                                    const std::optional<SearchBudget>& budget, bool assign_rooms) {
  const QString statistics = std::visit(
      [&budget](const auto& run) { return result_search_stats_for_budget(run.explored_states, run.elapsed_ms, budget); },
      result);
  variant_history_.remember(mode, result, budget, assign_rooms, statistics);
  variants_button->setText(QStringLiteral("Tervváltozatok (%1)").arg(variant_history_.variants().size()));
  variants_button->setEnabled(true);
}

void PlanningResultsView::clear_planning_variants() {
  variant_history_.clear();
  variants_button->setText(QStringLiteral("Tervváltozatok"));
  variants_button->setEnabled(false);
}

}  // namespace zorvek
