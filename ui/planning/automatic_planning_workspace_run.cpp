// The planning page's run lifecycle as the page sees it: the run request with its start
// dialog and readiness gate, the inputs it hands the run controller, the busy display while
// the controller works, and what the page shows when a run ends.

#include "ui/planning/automatic_planning_workspace.h"

#include "editing_session/session_commands.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_start_scope_data.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <utility>

namespace zorvek {

namespace {

const char* const START_FAILED_PREFIX = "A tervezőfolyamat nem indítható el: ";

// A planning child that died (the solver library aborts the whole process on some inputs),
// answered nonsense or never started, and a solver that could not be used, say nothing about
// the project: only a failure of the planning service itself may point at its settings.
bool planning_machinery_failure(const QString& message) {
  // The cause is recognised from the raw message text alone. Three phrases must open the message,
  // while the solver's name may stand anywhere in it. Rewording one of them where it is produced
  // would send the user to the project settings instead.
  return message.startsWith(u"A tervezőfolyamat váratlanul leállt") ||
         message.startsWith(u"Érvénytelen válasz érkezett a tervezőfolyamattól") ||
         message.startsWith(QString::fromUtf8(START_FAILED_PREFIX)) || message.contains(u"CP-SAT megoldó");
}

QString change_set_prefix(const QString& mode, bool full_regeneration) {
  // Optimisation is decided first, so the full regeneration flag has no say in that mode.
  if (mode == QLatin1String("optimisation")) return QStringLiteral("Optimalizálás elkészült");
  return full_regeneration ? QStringLiteral("Teljes terv elkészült") : QStringLiteral("Újratervezés elkészült");
}

// Builds the one-line result of a run that can carry a change set. With movable cards a, b, c and
// unplaced cards c, d there are four targets. If a, b and d have a placement afterwards and two
// cards changed, the line reads the prefix, then 3/4, then 2 changes.
template <typename Result>
QString change_set_status(const Result& result, const QString& prefix) {
  if (!result.change_set) {
    return result.message_hu.isEmpty() ? QStringLiteral("Nem készült új terv") : public_planning_text(result.message_hu);
  }
  QStringList targets = result.movable_scope.movable_card_ids;
  targets += result.movable_scope.unplaced_card_ids;
  // A card may stand in both lists. Left in twice, it would be counted twice on both sides of the
  // fraction.
  targets.removeDuplicates();
  int placed = 0;
  // Counts targets that have a place once the plan is applied, moved or not, so this number says
  // nothing about how much changed. The change count follows separately.
  for (const QString& card_id : targets) {
    const bool has_placement = std::any_of(
        result.change_set->after_placements.begin(), result.change_set->after_placements.end(),
        [&card_id](const Placement& placement) { return placement.lesson_card_id == card_id; });
    if (has_placement) ++placed;
  }
  const QString placed_text = QStringLiteral("%1 · %2/%3 érintett órakártya elhelyezve")
                                  .arg(prefix, QString::number(placed), QString::number(targets.size()));
  const auto changes = result.change_set->changed_card_ids.size();
  if (changes == 0) return placed_text + QStringLiteral(" · nincs szükség változtatásra");
  return placed_text + QStringLiteral(" · %1 változtatás").arg(changes);
}

}  // namespace

// --- Request -----------------------------------------------------------------------------

void AutomaticPlanningWorkspace::request_run() {
  // Each way out of this method before the gate leaves without a start, apart from the
  // optimisation branch, which starts its run itself.
  if (is_busy()) return;
  // Optimisation moves placed cards only: no scope to choose, nothing to test or prepare.
  if (settings_->mode() == QLatin1String("optimisation")) {
    // The room option is stated before each start made in this file, here as off. The other two
    // paths take it from the settings.
    runs_.set_next_assign_rooms(false);
    runs_.start_when_runtime_free();
    return;
  }
  const PlanningStartScopeData start_data = planning_start_scope_data(*settings_, session.commands, session.grid);
  const bool full = settings_->full_regeneration();
  // Full regeneration fixes the dialog to the whole project: the scope is locked, no ids are
  // preselected and the unplaced-only option is off, whatever the settings hold. In the other
  // modes the dialog opens on the scope that the settings currently have.
  PlanningModeDialogOptions options{
      .current_index = settings_->budget_combo->currentIndex(),
      .action_label = full ? QStringLiteral("Teljes újragenerálás indítása") : QStringLiteral("Tervezés indítása"),
      .scope_options = start_data.scope_options,
      .scope_entities_by_key = start_data.entities_by_key,
      .initial_scope_key = full ? QStringLiteral("project") : start_data.current_key,
      .initial_selected_ids = full ? QStringList{} : start_data.selected_ids,
      .unplaced_only = full ? false : settings_->unplaced_only->isChecked(),
      .scope_locked = full,
      .regeneration_summary = full ? settings_->full_regeneration_summary() : QString(),
      .describe_scope = [this](const QString& key, const QStringList& ids, bool unplaced_only, const QString& name,
                               const QString& kind_label) {
        // Runs while the dialog is open, to describe a choice that is not yet taken. The scope is
        // therefore built from the arguments, and the settings receive the choice only after the
        // dialog is accepted.
        const ProjectAggregate& project = session.commands.project();
        const PlanningScope scope =
            planning_scope_of_choice(key, ids, unplaced_only, session.grid.view().schedule_profile_id);
        // The view's scope is named by what the view shows: the class on screen.
        const QString shown =
            key == QLatin1String("view") ? viewed_scope_name(project, session.grid.view().filters) : name;
        return planning_scope_count_text(project, materialize_planning_scope(project, scope, settings_->context()),
                                         shown, kind_label);
      }};
  PlanningModeDialog dialog(std::move(options), this);
  // Leaving the dialog by any other way than accepting it ends here, before the depth, the mode or
  // the scope has been written.
  if (dialog.exec() != QDialog::Accepted) return;

  settings_->budget_combo->setCurrentIndex(valid_planning_depth_index(dialog.selected_index()));
  if (full) {
    set_mode(QStringLiteral("full_regeneration"));
  } else {
    apply_planning_start_scope(dialog);
  }
  // Comes after the mode and scope are set, because the readiness test and the run both work on
  // the materialized scope and have to see the choice just made.
  settings_->materialize_scope();
  runs_.set_next_assign_rooms(settings_->room_assignment_option_summary());
  open_readiness_gate_and_start();
}

// The request path without its dialog: the scope key goes to the whole project, and the depth and
// the room option are used as the settings have them. The readiness gate still applies.
void AutomaticPlanningWorkspace::plan_whole_project() {
  if (is_busy()) return;
  settings_->select_scope_key_silently(QStringLiteral("project"));
  scope_changed();
  settings_->materialize_scope();
  runs_.set_next_assign_rooms(settings_->room_assignment_option_summary());
  open_readiness_gate_and_start();
}

void AutomaticPlanningWorkspace::open_readiness_gate_and_start() {
  // Asks for the quick test, which may be answered from the cached report and leaves out the exact
  // resource test.
  PlanningTestReport report = tools_->run_planning_test(false);
  const PlanningTestLevel level = report.level();
  if (level != PlanningTestLevel::Green) {
    // Has to happen before the report is moved into the dialog, since the repairs are filtered by
    // its findings. The level is read out beforehand for the same reason.
    const PlanningRepairReport repairs = tools_->planning_repair_report(&report);
    const bool red = level == PlanningTestLevel::Red;
    // Both lower levels let the user go on, but a red one demands a separate confirmation first.
    // The repair count only tells the dialog how many actions are on offer.
    PlanningTestDialog dialog(std::move(report), this,
                              {.allow_continue = true,
                               .require_override_confirmation = red,
                               .repair_action_count = static_cast<int>(repairs.actions.size())});
    connect(&dialog, &PlanningTestDialog::navigationRequested, this,
            [this](const QString& kind, const QString& id) {
              run_guarded("AutomaticPlanningWorkspace::gate_navigation", [&] { request_navigation(kind, id); });
            });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The wish for repairs is examined before the accepted flag, so it wins however the dialog was
    // closed. No run starts afterwards, whether or not a repair was applied: the user has to
    // request it again.
    if (dialog.repairs_requested() && !repairs.actions.isEmpty()) {
      tools_->open_planning_repairs(repairs);
      header_->status_label->setText(QStringLiteral("A beállítások áttekintése után indítsd újra a tervezést"));
      return;
    }
    if (!accepted) {
      header_->status_label->setText(red ? QStringLiteral("A tervezés nem indult el · bizonyított akadály található")
                                : QStringLiteral("A tervezés a szűk feltételek áttekintése után megszakítva"));
      return;
    }
  }
  runs_.start_with_domain_preparation();
}

void AutomaticPlanningWorkspace::apply_planning_start_scope(const PlanningModeDialog& dialog) {
  // The order matters. The key comes first because the ids are a choice within it, and
  // scope_changed follows at once. The second scope_changed at the end covers the ids, the
  // unplaced flag and the mode, which are all written after the first.
  settings_->select_scope_key_silently(dialog.selected_scope_key());
  scope_changed();
  const QStringList ids = dialog.selected_scope_ids();
  // An empty list means the dialog named no entities, and the selection then stays as the scope
  // change left it.
  if (!ids.isEmpty()) settings_->select_scope_entities_silently(ids);
  const bool unplaced = dialog.unplaced_only_selected();
  settings_->set_unplaced_only_silently(unplaced);
  // The unplaced-only choice decides the kind of run: ticked it becomes a placement, otherwise a
  // regeneration of the chosen scope.
  set_mode(unplaced ? QStringLiteral("placement") : QStringLiteral("regeneration"));
  scope_changed();
}

// --- The run controller's view of the page ---------------------------------------------

void AutomaticPlanningWorkspace::connect_run_controller() {
  // The page is the context object of these connections, so Qt drops them when it is destroyed.
  // Each handler runs inside run_guarded under a name of its own, which tells the handlers apart
  // when one of them throws.
  connect(&runs_, &PlanningRunController::busyChanged, this, [this](bool active) {
    run_guarded("AutomaticPlanningWorkspace::busy_changed", [this, active] { show_running(active); });
  });
  connect(&runs_, &PlanningRunController::stageChanged, this, [this](const QString& stage) {
    run_guarded("AutomaticPlanningWorkspace::stage_changed", [this, &stage] { show_run_stage(stage); });
  });
  connect(&runs_, &PlanningRunController::progressReported, this, [this](const QString& stage) {
    run_guarded("AutomaticPlanningWorkspace::progress_reported", [this, &stage] {
      // The signal brings only the stage text. The counts are read from the controller's progress
      // at the moment the signal is handled.
      results_->center_panel->show_run_progress(stage, runs_.progress().done(), runs_.progress().total());
    });
  });
  connect(&runs_, &PlanningRunController::busyHintChanged, this, [this](const QString& hint) {
    run_guarded("AutomaticPlanningWorkspace::busy_hint",
                [this, &hint] { results_->center_panel->show_busy_hint(hint); });
  });
  connect(&runs_, &PlanningRunController::runCompleted, this,
          [this](const QString& mode, const PlanningRunResult& result, const std::optional<SearchBudget>& budget,
                 bool assign_rooms) {
            run_guarded("AutomaticPlanningWorkspace::run_completed",
                        [&] { run_completed(mode, result, budget, assign_rooms); });
          });
  connect(&runs_, &PlanningRunController::runFailed, this, [this](const QString& message) {
    run_guarded("AutomaticPlanningWorkspace::run_failed", [this, &message] { run_failed(message); });
  });
  connect(&runs_, &PlanningRunController::runCancelled, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::run_cancelled", [this] { run_cancelled(); }); });
  // Only the status line changes here. The summary panel and the kept results stay as they were,
  // because no run took place.
  connect(&runs_, &PlanningRunController::startAbandoned, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::start_abandoned", [this] {
      header_->status_label->setText(
          QStringLiteral("A tervezés nem indult el · az előző tervezőfolyamat nem állt le, próbáld újra később"));
    });
  });
}

PlanningRunInputs AutomaticPlanningWorkspace::run_inputs() const {
  const std::optional<PlanningSnapshot>& snapshot = settings_->snapshot();
  // The snapshot is lent, not copied: the pointer is null when there is none, and it is good only
  // as long as the settings keep that same snapshot. Building the scope again while someone holds
  // the pointer would pull it away from them.
  return PlanningRunInputs{.mode = settings_->mode(),
                           .snapshot = snapshot ? &*snapshot : nullptr,
                           .budget = settings_->current_budget(),
                           .protection = settings_->protection(),
                           .settings = settings_->settings(),
                           .closure_accepted = settings_->closure_accepted()};
}

void AutomaticPlanningWorkspace::prepare_run_start() {
  // Clears what belongs to the previous result before a new run. Only the stored result of the
  // current mode is dropped, so results of the other modes can still be looked at. The scope is
  // built again here as well, so the run works from the present state of the project.
  results_->close_preview_dialog();
  settings_->materialize_scope();
  results_->stored.drop(settings_->mode());
  if (timetable_model) timetable_model->clear_batch_preview();
  // The new run's rows are all shown: a search left from the last result would hide some.
  results_->center_panel->search->clear();
  header_->status_label->setToolTip(QString());
}

// Called for both edges of a run. The controls are switched first in either case, while the
// progress display in the second half is skipped when an apply is using it.
void AutomaticPlanningWorkspace::show_running(bool active) {
  action_bar->run_button->setEnabled(!active);
  settings_->set_running(active);
  header_->set_mode_switch_enabled(!active);
  action_bar->cancel_button->setEnabled(active);
  action_bar->cancel_button->setVisible(active);
  // Only switched off here. The end of a run does not switch it on again, because that depends on
  // the result being current and previewed, which is decided where the result is shown.
  if (active) results_->apply_button->setEnabled(false);
  // An apply shows its own work on the bar; the run state it resets leaves that alone.
  if (results_->applying()) return;
  results_->center_panel->progress->setVisible(active);
  results_->center_panel->phase_label->setVisible(active);
  if (active) {
    results_->center_panel->busy_hint->show();
    // A range from 0 to 0 puts the bar into its busy animation, as no total is known until
    // progress is reported.
    results_->center_panel->progress->setRange(0, 0);
  } else {
    results_->center_panel->busy_hint->hide();
    results_->center_panel->phase_label->hide();
  }
}

void AutomaticPlanningWorkspace::show_run_stage(const QString& stage) {
  const QString phase_text = runs_.progress().phase_text();
  results_->center_panel->phase_label->setText(phase_text);
  // The visible label holds only the broad phase and the current step goes to the status line, so
  // the accessible description joins the two for a screen reader.
  results_->center_panel->phase_label->setAccessibleDescription(QStringLiteral("%1. Jelenlegi művelet: %2").arg(phase_text, stage));
  header_->status_label->setText(stage);
}

// --- Cancel and forget -----------------------------------------------------------------

void AutomaticPlanningWorkspace::cancel_run() {
  // When the controller declines, the page is left untouched. Otherwise the button goes off at
  // once so that the request cannot be repeated, and the final wording follows when the controller
  // reports the run as cancelled.
  if (!runs_.cancel()) return;
  header_->status_label->setText(QStringLiteral("Megszakítás folyamatban…"));
  action_bar->cancel_button->setEnabled(false);
}

// Goes further than cancel_run: the open preview, the run, the kept results and the batch preview
// drawn in the timetable all go, and no status text is written.
void AutomaticPlanningWorkspace::cancel_and_forget() {
  results_->close_preview_dialog();
  runs_.forget();
  results_->forget_results();
  if (timetable_model) timetable_model->clear_batch_preview();
}

// --- End of a run ---------------------------------------------------------------------

void AutomaticPlanningWorkspace::run_completed(const QString& mode, const PlanningRunResult& result,
                                               const std::optional<SearchBudget>& budget, bool assign_rooms) {
  // The result is stored first because the refreshed view is drawn from what is stored. The status
  // text comes last, so it replaces anything the refresh put on the same label.
  results_->keep_result(mode, result, budget, assign_rooms);
  results_->remember_planning_variant(mode, result, budget, assign_rooms);
  results_->refresh_result_view();
  header_->status_label->setText(completed_run_status(mode, result));
}

void AutomaticPlanningWorkspace::run_failed(const QString& message) {
  header_->status_label->setText(QStringLiteral("Hiba"));
  // The fixed texts say what to do; the arriving reason is there for whoever asks for it.
  header_->status_label->setToolTip(public_planning_text(message));
  // The raw message is classified, not the public text made from it for the tooltip, since the
  // known phrases are matched against the raw form.
  const QString advice =
      planning_machinery_failure(message)
          ? QStringLiteral("A tervezőfolyamat váratlanul leállt; ez nem a projekt hibája. A projekt és a visszavonási "
                           "előzmény változatlan maradt. Indítsd újra a tervezést, szükség esetén másik tervezési módban.")
          : QStringLiteral("A tervezés egy hibás projektbeállítás miatt leállt. Nyisd meg az Ellenőrzések "
                           "oldalt a javítandó elemekhez.");
  results_->right_panel->set_summary(QStringLiteral("A tervezés nem fejezhető be"), advice, QString(),
                                QStringLiteral("danger"));
}

void AutomaticPlanningWorkspace::run_cancelled() {
  header_->status_label->setText(QStringLiteral("Megszakítva"));
  // No stored result is touched here, only the texts, so the change to the page is limited to the
  // status line and the summary.
  results_->right_panel->set_summary(QStringLiteral("Megszakítva"),
                                QStringLiteral("A projekt és a visszavonási előzmény változatlan maradt."), QString(),
                                QStringLiteral("warning"));
}

QString AutomaticPlanningWorkspace::completed_run_status(const QString& mode, const PlanningRunResult& result) const {
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    return feasibility_status_label(placement->status);
  }
  // Whether the run was a full regeneration is read from the settings when the run has ended, not
  // from the result. The mode switch is disabled while a run is shown as active.
  const QString prefix = change_set_prefix(mode, settings_->full_regeneration());
  if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    return change_set_status(*optimisation, prefix);
  }
  // The two other result types have been handled above. If the variant held anything else,
  // std::get would throw instead of giving a wrong label.
  return change_set_status(std::get<RegenerationResult>(result), prefix);
}

}  // namespace zorvek
