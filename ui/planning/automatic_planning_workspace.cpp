// The planning page: its frame (the header, the content area with its two drawers laid out
// for the page width, and the action bar); its four planning modes and everything on it that
// follows the mode (texts, result filters, the visible settings and the marked mode segment),
// and what it forgets when the scope, the settings or the project change; and the run
// lifecycle as the page sees it: the run request with its start dialog and readiness gate and
// the inputs it hands the run controller. The busy display while the controller works, and
// what the page shows when a run ends, are the run display's.

#include "ui/planning/automatic_planning_workspace.h"

#include "domain/errors.h"
#include "domain/user_failure_text.h"
#include "editing_session/session_commands.h"
#include "editing_session/session_events.h"
#include "editing_session/session_grid.h"
#include "editing_session/timetable_model.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_content_host.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_run_display.h"
#include "ui/planning/planning_scope_counts.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_side_panels.h"
#include "ui/planning/planning_start_scope_data.h"
#include "ui/planning/planning_style.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/cards.h"
#include "ui_system/components/combo_fields.h"
#include "ui_system/components/details_drawer.h"
#include "ui_system/components/event_guard.h"
#include "ui_system/components/repolish.h"
#include "ui_system/components/segmented_control.h"
#include "ui_system/components/text_fields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace zorvek {

namespace {

// The texts are plain UTF-8 literals, so these tables hold nothing but pointers. apply_mode turns
// them into QString with fromUtf8 when it writes them into the widgets.
struct ModeTexts {
  const char* results_title;
  const char* subtitle;
  const char* run_button;
  // Set as the accessible description of the apply button; its visible text is the same in all
  // modes.
  const char* apply_description;
  const char* explanation;
};

const ModeTexts PLACEMENT_TEXTS{
    "Érintett órák", "Órák automatikus elhelyezése és a terv ellenőrzése.", "Terv készítése",
    "Az elkészített elhelyezési terv alkalmazása egyetlen visszavonható műveletként.",
    "A rendszer elhelyezési tervet készít, és megmutatja, ha egy órát valami miatt nem tudott elhelyezni. A projekt "
    "csak a Terv alkalmazása gombbal változik."};
const ModeTexts OPTIMISATION_TEXTS{
    "Javasolt változtatások", "A már elhelyezett órák minőségének javítása a védett órák megtartásával.",
    "Optimalizálás indítása", "A javított órarendi terv alkalmazása egyetlen visszavonható műveletként.",
    "Javítható-e a jelenlegi órarend minősége a kijelölt, mozgatható órák áthelyezésével? Minden kötelező szabályt "
    "újraellenőriz, és a pontozott ajánlott eltérések összsúlyát csökkenti."};
const ModeTexts REGENERATION_TEXTS{
    "Újratervezési javaslatok", "A kijelölt órák újbóli elhelyezése a többi óra megtartásával.",
    "Újratervezés indítása", "Az újratervezett órák alkalmazása egyetlen visszavonható műveletként.",
    "A rendszer új helyet keres a kijelölt óráknak. A kijelölésen kívüli kapcsolt órákat automatikusan bevonja; a többi "
    "és a külön rögzített órák nem változnak."};
// Full regeneration is no PlanningMode value: it is Regeneration with the settings panel's
// full_regeneration flag set. apply_mode takes these texts when the flag is set and the mode is
// neither placement nor optimisation.
const ModeTexts FULL_REGENERATION_TEXTS{
    "Újratervezési javaslatok", "A teljes órarend újragenerálása a zárolások megtartásával.",
    "Teljes újragenerálás indítása", "Az újratervezett órák alkalmazása egyetlen visszavonható műveletként.",
    "Minden nem zárolt, órarendben elhelyezendő órakártyának új helyet keres. A zárolt órák változatlanok maradnak; a "
    "kész terv alkalmazása egy lépésben visszavonható."};

// The result filters of the placement mode, handed as a whole to the centre panel whenever
// apply_mode runs for it.
const QStringList PLACEMENT_FILTERS{QStringLiteral("Minden"),
                                    QStringLiteral("Tervbe kerül"),
                                    QStringLiteral("Beállítás szükséges"),
                                    QStringLiteral("Beállítás kell"),
                                    QStringLiteral("Függőségre vár"),
                                    QStringLiteral("Több idő szükséges"),
                                    QStringLiteral("Nem talált helyet"),
                                    QStringLiteral("Zárolt")};
// Shared by optimisation and both kinds of regeneration, whose rows are changes to the timetable.
const QStringList CHANGE_SET_FILTERS{QStringLiteral("Minden"), QStringLiteral("Elhelyezés"),
                                     QStringLiteral("Áthelyezés")};

}  // namespace

AutomaticPlanningWorkspace::AutomaticPlanningWorkspace(PlanningSessionParts session_parts, TimetableModel* model,
                                                       QWidget* parent)
    : QWidget(parent),
      session(session_parts),
      timetable_model(model) {
  setObjectName(QStringLiteral("AutomaticPlanningWorkspace"));
  setAccessibleName(QStringLiteral("Automatikus tervezés"));
  // These four steps depend on their order. connect_controls dereferences the widgets that
  // build_interface makes, and refresh_context writes through the header, the settings panel and
  // the results view. The layout comes last and is forced, with no earlier responsive mode to
  // compare with.
  build_interface();
  connect_controls();
  refresh_context();
  apply_width_mode(width(), true);
}

// The run controller, a member, ends its work before the child widgets go.
AutomaticPlanningWorkspace::~AutomaticPlanningWorkspace() = default;

// Builds from top to bottom and by dependency: the content area needs the header's two toggles,
// the action bar needs the results view, and the tools need both the settings panel and the
// results view.
void AutomaticPlanningWorkspace::build_interface() {
  root_layout = new QVBoxLayout(this);
  root_layout->setContentsMargins(14, 10, 14, 10);
  root_layout->setSpacing(9);
  header_ = std::make_unique<PlanningPageHeader>(*this, *root_layout);
  build_content();
  action_bar = new PlanningActionBar(*results_, this);
  root_layout->addWidget(action_bar);
  // PlanningPageToolHost is a private base, so the conversion to it is allowed only inside this
  // class. make_unique would have to convert outside it, where the base is not accessible; the
  // named reference does the conversion here.
  PlanningPageToolHost& tool_host = *this;
  tools_ =
      std::make_unique<PlanningPageTools>(session.commands, session.rules, *settings_, *results_, *this, tool_host);
  apply_local_style(*this);
}

// The settings panel comes before the results view, which takes a reference to it. The run
// controller is a member and so exists before any widget is built here.
void AutomaticPlanningWorkspace::build_content() {
  content_host = new PlanningContentHost(this);
  content_layout = new QHBoxLayout(content_host);
  content_layout->setContentsMargins(0, 0, 0, 0);
  content_layout->setSpacing(8);
  settings_ = new PlanningSettingsPanel({session.commands, session.grid, session.previews}, content_host);
  results_ = new PlanningResultsView({session.commands, session.grid, session.plans, session.cards}, *settings_, runs_,
                                     content_host, this);
  // The stretch factors give spare width to the centre panel; the right panel gets none of it.
  content_layout->addWidget(results_->center_panel, 1);
  content_layout->addWidget(results_->right_panel, 0);
  // The settings panel is not added to the layout above. The side panels receive it with the
  // layout, the advisor panel and the two toggles, because the places of both panels depend on the
  // page width.
  side_panels_ = new PlanningSidePanels(content_host, content_layout, settings_, results_->right_panel,
                                        header_->settings_toggle, header_->advisor_toggle, this);
  root_layout->addWidget(content_host, 1);
}

// Runs once, after all widgets exist. Handlers that do work of the page go through guarded or
// run_guarded under a name of their own; signals that are merely passed on are connected directly.
void AutomaticPlanningWorkspace::connect_controls() {
  connect(&session.events, &SessionEvents::domainEdited, this,
          guarded("AutomaticPlanningWorkspace::domain_edited", [this] { session_domain_edited(); }));
  connect(action_bar->back_button, &QPushButton::clicked, this, [this] { emit returnRequested(); });
  connect(settings_, &PlanningSettingsPanel::scopeEdited, this,
          guarded("AutomaticPlanningWorkspace::scope_edited", [this] { scope_changed(); }));
  connect(settings_, &PlanningSettingsPanel::configurationEdited, this,
          guarded("AutomaticPlanningWorkspace::configuration_edited", [this] { change_set_configuration_changed(); }));
  connect(settings_->scope_preview, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::scope_preview", [this] { results_->show_scope_preview(); }));
  connect(settings_->protection_preview, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::protection_preview", [this] { results_->show_protection_preview(); }));
  // The results view writes straight into the status line that the page itself also sets, so the
  // latest writer wins.
  connect(results_, &PlanningResultsView::statusChanged, header_->status_label, &QLabel::setText);
  connect(results_, &PlanningResultsView::navigationRequested, this, [this](const QString& kind, const QString& id) {
    run_guarded("AutomaticPlanningWorkspace::result_navigation", [&] { request_navigation(kind, id); });
  });
  connect(results_, &PlanningResultsView::applied, this, &AutomaticPlanningWorkspace::applied);
  connect(results_->right_panel, &PlanningAdvisorPanel::wholeProjectRequested, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::plan_whole_project", [this] { plan_whole_project(); });
  });
  for (const auto& [key, button] : header_->mode_control->buttons()) {
    // The lambda stays connected long after the loop has ended, so it captures a key string of its
    // own instead of the loop's binding.
    const QString mode_key = key;
    connect(button, &QPushButton::clicked, this, [this, mode_key] {
      run_guarded("AutomaticPlanningWorkspace::mode_control", [this, &mode_key] { set_mode(mode_key); });
    });
  }
  connect(action_bar->cancel_button, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::cancel_button", [this] { cancel_run(); }));
  connect(action_bar->run_button, &QPushButton::clicked, this,
          guarded("AutomaticPlanningWorkspace::run_button", [this] { request_run(); }));
  // Qt calls the slots of a signal in the order of connection. This one is connected before the
  // run display is made, so the page clears the old result ahead of anything the display might
  // connect to the same signal.
  connect(&runs_, &PlanningRunController::runStarting, this, [this](PlanningMode mode) {
    run_guarded("AutomaticPlanningWorkspace::run_starting", [this, mode] { show_run_start(mode); });
  });
  tools_->connect_buttons(*header_->test_button, *action_bar->quality_button);
  // Made last, since it takes references to the controller, the header, the action bar, the
  // settings and the results.
  run_display_ = std::make_unique<PlanningRunDisplay>(runs_, *header_, *action_bar, *settings_, *results_);
}

// Does the full layout only when the responsive mode changes or force is set. Going from 1400 to
// 1450 pixels stays between the compact and the wide range, so just the drawers are placed again;
// going from 1450 to 1500 enters the wide mode and runs the whole method.
void AutomaticPlanningWorkspace::apply_width_mode(int width, bool force) {
  // A widget's width can be 0, so the policy is asked for at least 1. While responsive_mode_ is
  // still empty it equals no mode, and the early return below is not taken.
  const ResponsiveMode mode = responsive_policy.mode_for(std::max(width, 1));
  if (!force && responsive_mode_ == mode) {
    if (side_panels_) side_panels_->update_geometry();
    return;
  }
  // Kept before the member is overwritten: the side panels are told both the new mode and the one
  // they come from, which is empty on the first layout.
  const std::optional<ResponsiveMode> previous = responsive_mode_;
  responsive_mode_ = mode;
  const bool compact = mode == ResponsiveMode::Compact;

  const int margin = responsive_policy.page_margin(width);
  root_layout->setContentsMargins(margin, 10, margin, 10);
  // Qt does not re-evaluate style sheet rules when a dynamic property changes. Without the
  // repolish, rules that test "compact" would keep the look of the earlier mode.
  setProperty("compact", compact);
  repolish(this);
  header_->apply_width_mode(mode);
  results_->center_panel->mode_explanation->setVisible(mode == ResponsiveMode::Wide);
  side_panels_->lay_out(mode, previous);
}

void AutomaticPlanningWorkspace::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  run_guarded("AutomaticPlanningWorkspace::resizeEvent", [this, event] {
    // The content host is null until build_content has started; a resize before that has nothing
    // to lay out.
    if (!content_host) return;
    apply_width_mode(event->size().width());
    // apply_width_mode places the drawers itself only when the mode is unchanged. This call covers
    // the resize that switched the mode.
    side_panels_->update_geometry();
  });
}

void AutomaticPlanningWorkspace::show_tool_status(const QString& text) { header_->status_label->setText(text); }

// Passing false also takes the page out of full regeneration, so a reopened regeneration variant
// appears under the ordinary regeneration texts. While a run is active apply_mode refuses the
// change.
void AutomaticPlanningWorkspace::show_mode(PlanningMode mode) { apply_mode(mode, false); }

void AutomaticPlanningWorkspace::request_navigation(const QString& target_kind, const QString& target_id) {
  if (target_kind == u"group") {
    // A group "g7" of class "c3" leaves as ("groups", "c3"). If the group is no longer in the
    // project, the signal still goes out with an empty id; every other kind passes unchanged.
    const Group* group = session.commands.project().groups.find(target_id);
    emit navigationRequested(QStringLiteral("groups"), group ? group->class_id : QString());
    return;
  }
  emit navigationRequested(target_kind, target_id);
}

// --- Modes --------------------------------------------------------------------------------

void AutomaticPlanningWorkspace::set_mode(const QString& key) {
  // The full regeneration key is handled before parsing because it stands for a mode plus a flag.
  // For other keys the parser decides, and an empty result leaves the page untouched.
  const bool full = key == FULL_REGENERATION_KEY;
  if (const std::optional<PlanningMode> mode = full ? PlanningMode::Regeneration : parse_planning_mode(key)) {
    apply_mode(*mode, full);
  }
}

// Works together with scope_changed, and each may call the other. The calls end because each side
// first removes the conflict: here a "selected" scope becomes "view" before scope_changed runs,
// and there the call asks for Regeneration, the one mode that accepts "selected".
void AutomaticPlanningWorkspace::apply_mode(PlanningMode mode, bool full_regeneration) {
  // The refusal comes before the first write, so the settings of the page stay as they were. A
  // call nested in scope_changed is refused in the same way.
  if (runs_.is_busy()) {
    header_->status_label->setText(QStringLiteral("Aktív futás közben a mód nem váltható."));
    return;
  }
  if (full_regeneration) {
    // The flag and the "project" scope must both stand before scope_changed runs: it clears the
    // flag whenever it finds another scope key. All nonlocked cards are meant, so the
    // unplaced-only choice is switched off as well.
    settings_->set_full_regeneration(true);
    settings_->select_scope_key_silently(QStringLiteral("project"));
    settings_->set_unplaced_only_silently(false);
    scope_changed();
  } else {
    settings_->set_full_regeneration(false);
  }
  settings_->set_mode(mode);
  // The "selected" scope belongs to regeneration. The new mode is already stored at this point;
  // otherwise scope_changed would judge the scope by the old one.
  if (mode != PlanningMode::Regeneration && settings_->scope_key() == QLatin1String("selected")) {
    settings_->select_scope_key_silently(QStringLiteral("view"));
    scope_changed();
  }
  // Read back from the settings instead of the parameter, since the scope_changed calls above can
  // clear the flag.
  const bool full = settings_->full_regeneration();
  header_->check_mode(full);

  const bool placement = mode == PlanningMode::Placement;
  const bool optimisation = mode == PlanningMode::Optimisation;
  settings_->show_settings_of_mode();

  // Placement and optimisation are tested before the flag, so the flag decides only between the
  // two regeneration texts.
  const ModeTexts& texts = placement      ? PLACEMENT_TEXTS
                           : optimisation ? OPTIMISATION_TEXTS
                           : full         ? FULL_REGENERATION_TEXTS
                                          : REGENERATION_TEXTS;
  results_->center_panel->results_title->setText(QString::fromUtf8(texts.results_title));
  header_->subtitle->setText(QString::fromUtf8(texts.subtitle));
  action_bar->run_button->setText(QString::fromUtf8(texts.run_button));
  results_->apply_button->setText(QStringLiteral("Terv alkalmazása"));
  results_->apply_button->setAccessibleDescription(QString::fromUtf8(texts.apply_description));
  results_->center_panel->mode_explanation->setText(QString::fromUtf8(texts.explanation));
  results_->center_panel->set_result_filter_options(placement ? PLACEMENT_FILTERS : CHANGE_SET_FILTERS);
  // Comes after the mode and the scope controls have their final values; the result view is then
  // refreshed on that basis.
  settings_->materialize_scope();
  results_->refresh_result_view();
}

// The settings panel is the one holder of the mode; the page keeps no copy that could drift from
// it.
PlanningMode AutomaticPlanningWorkspace::mode() const noexcept { return settings_->mode(); }

// Needed after each silent change of a scope control, because those changes send no signal. It
// drops what was derived from the old scope first, then settles the flag and the mode, and reads
// the scope last.
void AutomaticPlanningWorkspace::scope_changed() {
  results_->invalidate_result();
  settings_->snapshots().forget_test_report();
  runs_.forget_prepared_domains();
  const QString key = settings_->scope_key();
  // Full regeneration covers the whole project by definition. Choosing a narrower scope therefore
  // ends it and moves the mark in the mode row.
  if (settings_->full_regeneration() && key != QLatin1String("project")) {
    settings_->set_full_regeneration(false);
    header_->check_mode(false);
  }
  // Choosing "selected" under placement, for example, switches the page to regeneration. In that
  // nested apply_mode the scope already fits, so it does not call back here.
  if (key == QLatin1String("selected") && settings_->mode() != PlanningMode::Regeneration) {
    apply_mode(PlanningMode::Regeneration, false);
  }
  settings_->read_scope(runs_.is_busy());
}

void AutomaticPlanningWorkspace::session_domain_edited() {
  // A run of the earlier state can only produce a stale result.
  runs_.forget_after_domain_edit();
  // Everything that came from the earlier project state is dropped before the scope is
  // materialised again and the view refreshed; the other order could show old data as current.
  settings_->snapshots().forget_key();
  settings_->snapshots().forget_test_report();
  results_->forget_results();
  if (timetable_model) timetable_model->clear_batch_preview();
  settings_->materialize_scope();
  results_->refresh_result_view();
  // The page's own apply says how it ends once it has; until then it is still at work.
  if (!results_->applying()) {
    header_->status_label->setText(QStringLiteral("A projekt adatai módosultak · új tervezés szükséges"));
  }
}

void AutomaticPlanningWorkspace::change_set_configuration_changed() {
  // Outside the change-set modes an edited setting leaves the shown results and the status text
  // alone.
  if (!settings_->change_set_mode()) return;
  results_->invalidate_result();
  settings_->materialize_scope();
  header_->status_label->setText(QStringLiteral("Beállítások módosultak · újraszámítás szükséges"));
}

void AutomaticPlanningWorkspace::refresh_context() {
  const ProjectMetadata& metadata = session.commands.project().metadata;
  header_->project_badge->setText(QStringLiteral("%1  ·  %2").arg(metadata.display_name, metadata.school_year));
  scope_changed();
  // The arguments are read after scope_changed, which may just have changed the mode or cleared
  // the flag. Passing them back in rewrites texts and filters without choosing another mode.
  apply_mode(settings_->mode(), settings_->full_regeneration());
}

// --- Request -----------------------------------------------------------------------------

void AutomaticPlanningWorkspace::request_run() {
  if (is_busy()) return;
  // Optimisation moves placed cards only: no scope to choose, nothing to test or prepare.
  if (settings_->mode() == PlanningMode::Optimisation) {
    if (std::optional<PlanningRunInputs> inputs = accepted_run_inputs(false)) {
      runs_.start_when_runtime_free(std::move(*inputs));
    }
    return;
  }
  // Collected before the dialog opens, so it starts from the scope the page shows now.
  const PlanningStartScopeData start_data = planning_start_scope_data(*settings_, session.commands, session.grid);
  const bool full = settings_->full_regeneration();
  // Full regeneration fixes its choices: project scope, no single entities, no unplaced-only, and
  // a locked scope field. Otherwise the dialog begins with the current values of the page.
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
        const ProjectAggregate& project = session.commands.project();
        // The scope is counted from the dialog's own values without touching the page's controls,
        // so trying out choices changes nothing. Capturing this is sound because the dialog lives
        // on the stack of this method.
        const PlanningScope scope =
            planning_scope_of_choice(key, ids, unplaced_only, session.grid.view().schedule_profile_id);
        // The view's scope is named by what the view shows: the class on screen.
        const QString shown =
            key == QLatin1String("view") ? viewed_scope_name(project, session.grid.view().filters) : name;
        return planning_scope_count_text(project, materialize_planning_scope(project, scope, settings_->context()),
                                         shown, kind_label);
      }};
  PlanningModeDialog dialog(std::move(options), this);
  // Nothing has been written to the controls yet; a cancelled dialog leaves the mode, scope, depth
  // and results as they were.
  if (dialog.exec() != QDialog::Accepted) return;

  // The dialog's index passes through valid_planning_depth_index before it reaches the combo box.
  settings_->budget_combo->setCurrentIndex(valid_planning_depth_index(dialog.selected_index()));
  if (full) {
    apply_mode(PlanningMode::Regeneration, true);
  } else {
    apply_planning_start_scope(dialog);
  }
  // The accepted choice must be materialised before the gate, whose readiness test judges the
  // request about to run.
  settings_->materialize_scope();
  open_readiness_gate_and_start(settings_->room_assignment_option_summary());
}

// Changes the scope key and nothing else: "project" gives scope_changed no reason to switch the
// mode, and the depth is not asked for again.
void AutomaticPlanningWorkspace::plan_whole_project() {
  if (is_busy()) return;
  settings_->select_scope_key_silently(QStringLiteral("project"));
  scope_changed();
  settings_->materialize_scope();
  open_readiness_gate_and_start(settings_->room_assignment_option_summary());
}

// A report that does not stop at the gate goes straight to the start. Otherwise there are three
// ways out of the dialog: open the repairs, give up, or continue to the start.
void AutomaticPlanningWorkspace::open_readiness_gate_and_start(bool assign_rooms) {
  PlanningTestReport report = tools_->run_planning_test(false);
  // The level and the repair report are taken from the report before it is moved into the dialog;
  // afterwards it must not be read here.
  const PlanningTestLevel level = report.level();
  if (report.stops_at_gate()) {
    const PlanningRepairReport repairs = tools_->planning_repair_report(&report);
    const bool red = level == PlanningTestLevel::Red;
    // Continuing is possible at a red level too, but then the dialog also requires a confirmation.
    PlanningTestDialog dialog(std::move(report), this,
                              {.allow_continue = true,
                               .require_override_confirmation = red,
                               .repair_action_count = static_cast<int>(repairs.actions.size())});
    connect(&dialog, &PlanningTestDialog::navigationRequested, this,
            [this](const QString& kind, const QString& id) {
              run_guarded("AutomaticPlanningWorkspace::gate_navigation", [&] { request_navigation(kind, id); });
            });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // A wish for repairs is looked at before acceptance. With no repair actions available the
    // outcome rests on accepted alone.
    if (dialog.repairs_requested() && !repairs.actions.isEmpty()) {
      // The run does not go on after the repairs: they may change what was tested, so the user has
      // to start again and pass a new test.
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
  // Read after the gate, so the run gets the settings as they stand once the dialog has closed.
  if (std::optional<PlanningRunInputs> inputs = accepted_run_inputs(assign_rooms)) {
    runs_.start_with_domain_preparation(std::move(*inputs));
  }
}

// The order matters. The scope kind is set and read first, then the entities within it and the
// unplaced-only choice, then the mode.
void AutomaticPlanningWorkspace::apply_planning_start_scope(const PlanningModeDialog& dialog) {
  settings_->select_scope_key_silently(dialog.selected_scope_key());
  scope_changed();
  const QStringList ids = dialog.selected_scope_ids();
  // An empty list means the dialog named no single entities; the selection that came with the
  // scope kind then stays.
  if (!ids.isEmpty()) settings_->select_scope_entities_silently(ids);
  const bool unplaced = dialog.unplaced_only_selected();
  settings_->set_unplaced_only_silently(unplaced);
  apply_mode(unplaced ? PlanningMode::Placement : PlanningMode::Regeneration, false);
  // The entities and the unplaced-only choice were set silently after the first scope_changed, so
  // the scope has to be read once more.
  scope_changed();
}

// --- What a run is handed -------------------------------------------------------------

void AutomaticPlanningWorkspace::start_run() {
  // Goes past the start dialog and the readiness gate.
  if (std::optional<PlanningRunInputs> inputs = accepted_run_inputs(false)) runs_.start_run(std::move(*inputs));
}

PlanningRunInputs AutomaticPlanningWorkspace::run_inputs(bool assign_rooms) {
  // The settings are read first: a refused depth costs no copy of the project.
  OptimisationSettings settings = settings_->settings();
  // Must precede the dereference of the snapshot below, so that the snapshot and protection belong
  // to the current scope.
  settings_->materialize_scope();
  const PlanningMode mode = settings_->mode();
  // Assigning rooms needs both the caller's wish and a mode other than optimisation: true with
  // Placement stays true, true with Optimisation becomes false.
  return PlanningRunInputs{.mode = mode,
                           .snapshot = *settings_->snapshot(),
                           .protection = settings_->protection(),
                           .settings = std::move(settings),
                           .closure_accepted = settings_->closure_accepted(),
                           .assign_rooms = assign_rooms && mode != PlanningMode::Optimisation};
}

// Turns only a ZorvekError into a status text and an empty result; any other exception passes on
// to the caller. The text is built inside the handler because current_exception is null once it
// has been left.
std::optional<PlanningRunInputs> AutomaticPlanningWorkspace::accepted_run_inputs(bool assign_rooms) {
  try {
    return run_inputs(assign_rooms);
  } catch (const ZorvekError&) {
    header_->status_label->setText(user_failure_text(std::current_exception()));
    return std::nullopt;
  }
}

void AutomaticPlanningWorkspace::show_run_start(PlanningMode mode) {
  results_->close_preview_dialog();
  // Drops the stored result of the starting mode alone; those of the other modes are not touched
  // here.
  results_->stored.drop(mode);
  if (timetable_model) timetable_model->clear_batch_preview();
  // The new run's rows are all shown: a search left from the last result would hide some.
  results_->center_panel->search->clear();
  // Setting a new text does not clear a label's tooltip, so one from the last run would otherwise
  // hang on the new status.
  header_->status_label->setToolTip(QString());
}

// --- Cancel and forget -----------------------------------------------------------------

void AutomaticPlanningWorkspace::cancel_run() {
  // When the controller has nothing to cancel, the status line and the button stay as they are.
  if (!runs_.cancel()) return;
  header_->status_label->setText(QStringLiteral("Megszakítás folyamatban…"));
  // Cancelling is a request and the run ends later; the disabled button keeps the user from asking
  // twice.
  action_bar->cancel_button->setEnabled(false);
}

void AutomaticPlanningWorkspace::cancel_and_forget() {
  results_->close_preview_dialog();
  // The run is let go before the results are cleared, so that it cannot fill in again what the
  // next line removes.
  runs_.forget();
  results_->forget_results();
  if (timetable_model) timetable_model->clear_batch_preview();
}

QString AutomaticPlanningWorkspace::completed_run_status(PlanningMode mode, const PlanningRunResult& result) const {
  // The display is made at the end of connect_controls, so this call needs a fully built page.
  return run_display_->completed_run_status(mode, result);
}

}  // namespace zorvek
