#pragma once

#include "application/planning/services/planning_mode.h"
#include "application/planning/services/planning_run_result.h"
#include "ui/planning/planning_action_bar.h"
#include "ui/planning/planning_page_header.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_run_controller.h"
#include "ui/planning/planning_session_parts.h"
#include "ui/planning/planning_side_panels.h"
#include "ui_system/responsive.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QHBoxLayout;
class QVBoxLayout;

namespace zorvek {

class PlanningContentHost;
class PlanningModeDialog;
class PlanningResultsView;
class PlanningRunDisplay;
class PlanningSettingsPanel;
class TimetableModel;

// The automatic planning page of the main window: the layout of its parts and the action bar.
// The parts are classes of their own, owned and wired here: the header with the mode row, the
// settings panel (what a run may change and how deeply it searches), the results view
// (results, advisor, previews and apply), the run controller (the runs themselves), the run
// display (how the page shows the controller's work and a run's end) and the tools (the
// readiness test with its repairs, the quality report, the plan variants).
// Built once per window on first use; it owns its two drawers. The widgets are public so that
// the window and the tests can reach them by name.
class AutomaticPlanningWorkspace : public QWidget, private PlanningPageToolHost {
  Q_OBJECT

 public:
  // The timetable model may be absent; when present its batch preview is cleared whenever
  // the page forgets its results.
  explicit AutomaticPlanningWorkspace(PlanningSessionParts session_parts, TimetableModel* model = nullptr,
                                      QWidget* parent = nullptr);
  ~AutomaticPlanningWorkspace() override;

  // Lays the page out for a page width in logical pixels: compact up to 1365 (the advisor
  // in a drawer), wide from 1500 (project badge and mode explanation shown). Without force
  // an unchanged mode only places the drawers again.
  void apply_width_mode(int width, bool force = false);
  // The project badge, the scope and the current mode applied again.
  void refresh_context();
  // The page's mode by its key: a planning mode's key or FULL_REGENERATION_KEY, as the mode
  // switch and the window name it; any other key is ignored, and a switch while a run is
  // active is refused with a status text.
  void set_mode(const QString& key);
  PlanningMode mode() const noexcept;

  // --- The page's parts ----------------------------------------------------------------
  PlanningSettingsPanel& settings_panel() noexcept { return *settings_; }
  const PlanningSettingsPanel& settings_panel() const noexcept { return *settings_; }
  PlanningResultsView& results_view() noexcept { return *results_; }
  const PlanningResultsView& results_view() const noexcept { return *results_; }
  PlanningRunController& run_controller() noexcept { return runs_; }
  const PlanningRunController& run_controller() const noexcept { return runs_; }

  // --- What the settings and the project's edits change --------------------------------
  // The scope controls changed: the results, the readiness test and the prepared domains of
  // the earlier scope are forgotten, and the mode follows a scope that needs another.
  void scope_changed();
  void session_domain_edited();
  void change_set_configuration_changed();

  // --- Readiness test, repairs, quality report and variants ---------------------------
  PlanningPageTools& tools() noexcept { return *tools_; }

  // --- Run lifecycle ------------------------------------------------------------------
  // The run button: start dialog and readiness gate, then the run (optimisation starts at once).
  void request_run();
  // "Teljes projekt tervezése" after a plan of a smaller scope: the same placement run over
  // the whole project, through the readiness gate, without asking for the scope again.
  void plan_whole_project();
  // Starts a run of the page's inputs at once, without rooms; ignored while busy or while a
  // child is held.
  void start_run();
  // What a run would be asked for now, its scope brought up to date first; an optimisation never
  // assigns rooms. A depth key that names no depth raises ValidationError.
  PlanningRunInputs run_inputs(bool assign_rooms = false);
  void cancel_run();
  // Stops any run and forgets results, variants and preview (leaving the page, a new project).
  void cancel_and_forget();
  bool is_busy() const noexcept { return runs_.is_busy(); }
  bool has_active_workers() const { return runs_.has_active_workers(); }
  // For application close; see PlanningRunController::shutdown_workers.
  bool shutdown_workers(int timeout_ms = 2000) { return runs_.shutdown_workers(timeout_ms); }
  // Writes the accepted start dialog's kind, entities and unplaced-only choice into the
  // controls without their signals; the unplaced-only choice sets placement or regeneration.
  void apply_planning_start_scope(const PlanningModeDialog& dialog);
  // The status text of a completed run of the mode.
  QString completed_run_status(PlanningMode mode, const PlanningRunResult& result) const;

  // --- State the other operations read -----------------------------------------------
  const PlanningSessionParts session;
  TimetableModel* const timetable_model;

  std::optional<ResponsiveMode> responsive_mode() const noexcept { return responsive_mode_; }
  bool drawer_layout_active() const noexcept { return side_panels_->drawer_layout_active(); }
  // The settings and advisor panels' places and drawers.
  PlanningSidePanels& side_panels() noexcept { return *side_panels_; }

  // --- Header and mode row -----------------------------------------------------------
  QVBoxLayout* root_layout = nullptr;
  // The title row and the mode row with its tool openers.
  PlanningPageHeader& header() noexcept { return *header_; }

  // --- Content area ------------------------------------------------------------------
  PlanningContentHost* content_host = nullptr;
  QHBoxLayout* content_layout = nullptr;

  // Action bar; the variants, preview and apply buttons in it belong to the results view.
  PlanningActionBar* action_bar = nullptr;

 signals:
  void returnRequested();
  void navigationRequested(const QString& target_kind, const QString& target_id);
  void applied(int changed_count, const QStringList& scope_class_ids);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void build_interface();
  void build_content();
  void connect_controls();
  // The mode and everything on the page that follows it.
  void apply_mode(PlanningMode mode, bool full_regeneration);

  // What the tools show in the page's status line, and the mode of a plan variant they reopen.
  void show_tool_status(const QString& text) override;
  void show_mode(PlanningMode mode) override;
  // Every navigation the page or its dialogs ask for leaves through here: the window opens
  // groups by their class, so a single group's target becomes the groups of its class.
  void request_navigation(const QString& target_kind, const QString& target_id) override;

  // The inputs of a run about to be handed over, or none when the settings refuse them: the
  // refusal's text then stands in the status line and no run starts.
  std::optional<PlanningRunInputs> accepted_run_inputs(bool assign_rooms);
  // A run of the mode starts: the mode's last result and what shows it go.
  void show_run_start(PlanningMode mode);
  // The readiness test of the request; a RED or YELLOW level asks the user first.
  void open_readiness_gate_and_start(bool assign_rooms);

  // Outlive the run controller, whose last reports still reach the status line.
  std::unique_ptr<PlanningPageHeader> header_;
  std::unique_ptr<PlanningRunDisplay> run_display_;
  // Made before the parts that read it, and ended (its pool work with it) before the page's
  // child widgets go.
  PlanningRunController runs_;
  PlanningSettingsPanel* settings_ = nullptr;
  PlanningResultsView* results_ = nullptr;
  std::optional<ResponsiveMode> responsive_mode_{};
  PlanningSidePanels* side_panels_ = nullptr;
  std::unique_ptr<PlanningPageTools> tools_;
};

}  // namespace zorvek
