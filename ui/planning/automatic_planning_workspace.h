#pragma once

#include "application/planning/process/planning_process_runtime.h"
#include "application/planning/readiness/planning_repairs.h"
#include "application/planning/readiness/planning_test_report.h"
#include "application/planning/services/feasibility_result.h"
#include "application/planning/services/movable_scope.h"
#include "application/planning/services/planning_mode_records.h"
#include "application/planning/services/planning_protection.h"
#include "application/planning/services/planning_run_result.h"
#include "application/planning/services/planning_snapshot.h"
#include "application/planning/services/search_budget.h"
#include "application/planning/services/search_control.h"
#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_scope.h"
#include "models/planning_pool_workers.h"
#include "ui/planning/planning_mode_dialog.h"
#include "ui/planning/planning_variant.h"
#include "ui_system/responsive.h"

#include <QHash>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QVBoxLayout;

namespace zorvek {

class ComboField;
class EmptyState;
class MetricCard;
class PlanningContentHost;
class PlanningMiniMetric;
class PlanningSelectionList;
class PlanningTimetablePreviewDialog;
class PrimaryButton;
class EditingSession;
class SearchField;
class SecondaryButton;
class SectionCard;
class SegmentedControl;
class TertiaryButton;
class TimetableModel;
class ZorvekDetailsDrawer;

// The automatic planning page of the main window: what a run may change, how deeply it
// searches, the run's progress, its results with the advisor, and the action bar. Built once
// per window on first use; it owns its one-thread pool, its busy timer and its two drawers.
// The widgets are public so that the window and the tests can reach them by name.
class AutomaticPlanningWorkspace : public QWidget {
  Q_OBJECT

 public:
  // The timetable model may be absent; when present its batch preview is cleared whenever
  // the page forgets its results.
  explicit AutomaticPlanningWorkspace(EditingSession& editing_session, TimetableModel* model = nullptr,
                                      QWidget* parent = nullptr);
  ~AutomaticPlanningWorkspace() override;

  // Lays the page out for a page width in logical pixels: compact up to 1365 (the advisor
  // in a drawer), wide from 1500 (project badge and mode explanation shown). Without force
  // an unchanged mode only places the drawers again.
  void apply_width_mode(int width, bool force = false);
  // The project badge, the scope and the current mode applied again.
  void refresh_context();
  // One of "placement", "optimisation", "regeneration", "full_regeneration"; any other key
  // is ignored, and a switch while a run is active is refused with a status text.
  void set_mode(const QString& mode);

  // --- Scope, protection and settings ------------------------------------------------
  QString scope_key() const;
  PlanningViewContext context() const;
  void scope_changed();
  void filter_scope_entities(const QString& text);
  void materialize_scope();
  PlanningProtection protection() const;
  OptimisationSettings settings() const;
  MaterializedMovableScope current_movable_scope() const;
  QString full_regeneration_summary() const;
  void invalidate_result();
  void clear_planning_variants();
  void session_domain_edited();
  void change_set_configuration_changed();
  void set_result_filter_options(const QStringList& options);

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
  QString placement_text(const std::optional<Placement>& placement) const;
  QString target_text(const std::optional<GridCell>& target, const QString& profile_id) const;
  // Hides the rows that fail the search text or the result filter.
  void filter_rows();
  int waiting_card_count() const;
  void show_empty_results(const QString& title, const QString& message);
  void set_advisor_summary(const QString& status, const QString& message, const QString& statistics = {},
                           const QString& tone = QStringLiteral("neutral"));
  // The semantic fingerprint of the live project.
  QString current_fingerprint() const;
  // A plan is current only when it carries the live project's fingerprint.
  bool plan_is_current(const BatchPlacementPlan& plan) const;
  std::optional<MaterializedPlanningScope> result_scope() const;
  // Whether the change set was made from the live project under the page's current scope,
  // protection and settings.
  bool change_set_is_current(const PlanningChangeSet& change_set) const;
  // "Tervezési mód: … · Átnézett lehetséges helyek: … · Időtartam: …".
  static QString result_search_stats_for_budget(int explored_states, double elapsed_ms,
                                                const std::optional<SearchBudget>& budget);
  QListWidget* active_advisor_list() const;
  void advisor_selection_changed(int row);
  void result_row_selection_changed();
  void configure_advisor_open(const std::optional<std::pair<QString, QString>>& target);
  void refresh_advisor_sections();
  // One entry of the advice list per suggestion, with its card count and navigation target.
  void list_advisor_suggestions(const std::vector<AdvisorSuggestion>& suggestions);
  // Emits the navigation of the selected result row, else of the advisor's current item.
  void open_advisor_target();

  // --- Run progress ------------------------------------------------------------------
  // Disables what would change the request, shows the cancel button, the phase and the
  // busy hint, and starts the 1000 ms hint timer; off restores the controls.
  void set_running(bool active);
  // The phase (1 to 4) and its label for an engine stage text.
  static std::pair<int, QString> planning_phase(const QString& stage);
  void set_run_stage(const QString& stage, std::optional<int> done = std::nullopt,
                     std::optional<int> total = std::nullopt);
  void update_busy_hint();
  // Progress of a run; dropped unless the generation and the mode are the current ones.
  void progress_changed(int generation, const QString& mode, int done, int total, const QString& stage);
  // Starts busy work (a run or a domain preparation): a new generation, a fresh
  // cancellation event for the work to watch and the busy display on. Returns the event.
  CancellationEvent begin_busy_work();
  // The busy work of the current generation ended: the event is dropped and the display off.
  void end_busy_work();

  // --- Preview and apply ------------------------------------------------------------
  void show_scope_preview();
  void show_protection_preview();
  // Forgets and closes the open timetable preview; one already destroyed is ignored.
  void close_preview_dialog();
  void show_preview();
  void apply_plan();
  PlanningTimetablePreviewDialog* preview_dialog() const;
  // The preview dialog's size for a screen's available area: 48 pixels narrower and 72 lower,
  // bounded to 760..1180 by 480..720, so it neither covers the whole screen nor gets cramped.
  static QSize timetable_preview_size(const QSize& available);
  // Opens the read-only preview of a complete proposed timetable in place of any open one;
  // false, with the reason on the page, when the preview cannot be built.
  bool open_timetable_preview(const std::vector<Placement>& placements, const MaterializedPlanningScope& resolved_scope,
                              const QString& title, const QString& summary, const QString& preferred_profile_id = {},
                              const QStringList& deviations = {}, bool assign_rooms = false,
                              const std::optional<QStringList>& room_card_ids = std::nullopt);
  // The cards an apply with rooms may give a room: those the result placed or changed and those
  // of its scope (locked ones are sorted out where rooms are chosen).
  static QStringList room_candidate_ids(const PlanningChangeSet& change_set, const MaterializedPlanningScope& scope);
  static QStringList room_candidate_ids(const BatchPlacementPlan& plan, const MaterializedPlanningScope& scope);
  // Whether the stored result of a mode is applied with room assignment; the run that made
  // the result (or the variant it was reopened from) sets it.
  bool result_assigns_rooms(const QString& mode) const { return result_assign_rooms_.value(mode, false); }
  void set_result_assign_rooms(const QString& mode, bool assign_rooms) { result_assign_rooms_.insert(mode, assign_rooms); }

  // --- Readiness test, repairs, quality report and variants ---------------------------
  // The readiness test of the current selection; answered from the cache unless forced
  // (a forced test also runs the exact resource check).
  PlanningTestReport run_planning_test(bool force = false);
  void show_planning_test();
  // The repair proposals for the scope, narrowed to those touching the report's findings.
  PlanningRepairReport planning_repair_report(const PlanningTestReport* report);
  // Opens the repair dialog; whether the chosen repairs changed the project.
  bool open_planning_repairs(const PlanningRepairReport& report);
  void show_quality_report();
  void show_planning_variants();
  // Keeps a completed run of the current generation as a variant (at most 20).
  void remember_planning_variant(const QString& mode, const PlanningRunResult& result,
                                 const std::optional<SearchBudget>& budget, bool assign_rooms = false);
  // The quality report's request: shows the first of the cards in the editor; none asks nothing.
  void open_quality_cards(const QStringList& card_ids);

  // --- Run lifecycle ------------------------------------------------------------------
  // The run button: start dialog and readiness gate, then the run (optimisation starts at once).
  void request_run();
  // Starts a run of the current mode at once; ignored while busy or while a child is held.
  void start_run();
  void cancel_run();
  // Stops any run and forgets results, variants and preview (leaving the page, a new project).
  void cancel_and_forget();
  bool has_active_workers() const;
  // For application close: stops everything at once when nothing runs. A planning child gets
  // the short grace of a cancel before it is killed; work in this process is waited for at most
  // about the time-out. False when something did not stop.
  bool shutdown_workers(int timeout_ms = 2000);
  // What the start dialog offers: every entry of the scope list as (text, key), the active
  // entities of each kind that has a list as (label, id), the page's current kind and the
  // sorted ids selected in its entity list.
  struct PlanningStartScopeData {
    QList<PlanningChoice> scope_options{};
    QHash<QString, QList<PlanningChoice>> entities_by_key{};
    QString current_key{};
    QStringList selected_ids{};
  };
  PlanningStartScopeData planning_start_scope_data() const;
  // Writes the accepted start dialog's kind, entities and unplaced-only choice into the
  // controls without their signals; the unplaced-only choice sets placement or regeneration.
  void apply_planning_start_scope(const PlanningModeDialog& dialog);
  // Whether rooms are assigned when the next result is applied: only when active rooms exist
  // and a card the run considers has none.
  bool room_assignment_option_summary() const;
  // The solver domains worth preparing ahead of a deep run of the current mode, or none. The
  // request holds its own copy of the project; its generation and event are set at start.
  std::optional<DomainPreparationRequest> global_domain_preparation_request(bool assign_rooms) const;
  // The run after the readiness gate: with prepared domains when a deep run needs them.
  void start_run_with_domain_preparation();
  // The end signals of a preparation or run, each taking the generation first; a signal of
  // any generation but the current one only clears its bookkeeping.
  void domain_preparation_completed(int generation, const DomainPreparationKey& key,
                                    const std::shared_ptr<const PreparedGlobalPlacementDomains>& prepared);
  void domain_preparation_failed(int generation, const QString& message);
  void run_completed(int generation, const QString& mode, const PlanningRunResult& result);
  void run_failed(int generation, const QString& message);
  void run_cancelled(int generation);
  // The status text of a completed run of the mode.
  QString completed_run_status(const QString& mode, const PlanningRunResult& result) const;
  // The program the planning child runs (the running program by default). Tests point it at a
  // stand-in; replacing it while a child is held is refused.
  void set_planning_process_target(const PlanningProcessTarget& target);
  // Whether a start waits for the child of a forgotten run to end.
  bool start_is_waiting_for_child() const noexcept { return start_waiting_for_child_.has_value(); }
  const std::optional<std::pair<DomainPreparationKey, std::shared_ptr<const PreparedGlobalPlacementDomains>>>&
  prepared_global_domains() const noexcept {
    return prepared_global_domains_cache_;
  }

  // --- State the other operations read -----------------------------------------------
  EditingSession& session;
  TimetableModel* const timetable_model;

  const QString& mode() const noexcept { return mode_; }
  bool full_regeneration() const noexcept { return full_regeneration_; }
  int generation() const noexcept { return generation_; }
  bool is_busy() const noexcept { return cancel_event_.has_value(); }
  const PlanningScope& scope() const noexcept { return scope_; }
  const std::optional<PlanningSnapshot>& snapshot() const noexcept { return snapshot_; }
  std::optional<ResponsiveMode> responsive_mode() const noexcept { return responsive_mode_; }
  bool drawer_layout_active() const noexcept { return drawer_layout_active_; }
  const QString& current_run_stage() const noexcept { return current_run_stage_; }
  const std::vector<PlanningVariant>& planning_variants() const noexcept { return planning_variants_; }
  QThreadPool& thread_pool() noexcept { return thread_pool_; }
  PlanningProcessRuntime& process_runtime() noexcept { return *process_runtime_; }
  QTimer& busy_timer() noexcept { return busy_timer_; }

  std::optional<BatchPlacementPlan> placement_plan{};
  std::optional<FeasibilityResult> feasibility_result{};
  std::optional<OptimizationResult> optimization_result{};
  std::optional<RegenerationResult> regeneration_result{};

  // --- Header and mode row -----------------------------------------------------------
  QVBoxLayout* root_layout = nullptr;
  QLabel* page_title = nullptr;
  QLabel* subtitle = nullptr;
  QLabel* project_badge = nullptr;
  QLabel* status_label = nullptr;
  SegmentedControl* mode_control = nullptr;
  SecondaryButton* test_button = nullptr;
  SecondaryButton* parallel_overview_button = nullptr;
  SecondaryButton* settings_toggle = nullptr;
  SecondaryButton* advisor_toggle = nullptr;

  // --- Content area ------------------------------------------------------------------
  PlanningContentHost* content_host = nullptr;
  QHBoxLayout* content_layout = nullptr;
  ZorvekDetailsDrawer* settings_drawer = nullptr;
  ZorvekDetailsDrawer* advisor_drawer = nullptr;

  // Left panel (always in the settings drawer).
  SectionCard* left_panel = nullptr;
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

  // Centre panel.
  SectionCard* center_panel = nullptr;
  QLabel* mode_explanation = nullptr;
  MetricCard* metric_primary = nullptr;
  MetricCard* metric_secondary = nullptr;
  MetricCard* metric_tertiary = nullptr;
  QLabel* results_title = nullptr;
  SearchField* search = nullptr;
  ComboField* result_filter = nullptr;
  QLabel* phase_label = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* busy_hint = nullptr;
  QStackedWidget* table_stack = nullptr;
  QTableWidget* table = nullptr;
  EmptyState* empty_results = nullptr;

  // Right panel.
  SectionCard* right_panel = nullptr;
  QLabel* right_panel_title = nullptr;
  QLabel* right_status = nullptr;
  QLabel* right_summary = nullptr;
  QLabel* right_stats = nullptr;
  QTabWidget* advisor_tabs = nullptr;
  QListWidget* bottlenecks = nullptr;
  QListWidget* advisor = nullptr;
  QLabel* advisor_empty = nullptr;
  QLabel* advisor_detail = nullptr;
  SecondaryButton* advisor_open = nullptr;

  // Action bar.
  QFrame* action_bar = nullptr;
  SecondaryButton* back_button = nullptr;
  SecondaryButton* quality_button = nullptr;
  SecondaryButton* variants_button = nullptr;
  TertiaryButton* cancel_button = nullptr;
  SecondaryButton* preview_button = nullptr;
  PrimaryButton* run_button = nullptr;
  PrimaryButton* apply_button = nullptr;

 signals:
  void returnRequested();
  void navigationRequested(const QString& target_kind, const QString& target_id);
  void applied(int changed_count, const QStringList& scope_class_ids);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_interface();
  void build_header();
  void build_mode_row();
  void build_content();
  void build_left_panel();
  void build_center_panel();
  void build_right_panel();
  void build_action_bar();
  void connect_controls();
  void connect_result_controls();
  QString card_label(const QString& card_id) const;
  QString profile_name(const QString& profile_id) const;
  void append_result_row(const QString& card_id, const std::array<QString, 7>& texts, bool raw_place_columns,
                         const QString& detail, const std::optional<std::pair<QString, QString>>& row_target);
  void reset_result_table(const QStringList& heads, const std::array<int, 6>& widths);
  template <typename Result>
  void show_change_set_result(const Result* result, bool optimisation);

  void update_drawer_geometry();
  void toggle_settings(bool visible);
  void toggle_advisor(bool visible);
  void settings_drawer_closed();
  void advisor_drawer_closed();
  void sync_action_emphasis();
  static void set_checked_silently(SecondaryButton* button, bool checked);
  static void set_drawer_panel_style(QWidget* panel, bool active);

  void rebuild_scope_entities(const QString& key);
  QStringList ticked_ids(const QListWidget& list) const;
  void refresh_protection_list();
  bool change_set_mode() const { return mode_ != QLatin1String("placement"); }
  bool closure_accepted() const;
  void select_scope_key_silently(const QString& key);
  // Every navigation the page or its dialogs ask for leaves through here: the window opens
  // groups by their class, so a single group's target becomes the groups of its class.
  void request_navigation(const QString& target_kind, const QString& target_id);

  QString mode_ = QStringLiteral("placement");
  bool full_regeneration_ = false;
  int generation_ = 0;
  std::optional<CancellationEvent> cancel_event_{};
  QHash<QString, SearchBudget> result_budgets_{};
  QHash<QString, bool> result_assign_rooms_{};
  QHash<int, SearchBudget> run_budgets_{};
  QHash<int, bool> run_assign_rooms_{};
  bool next_assign_rooms_ = false;
  int preview_room_assignment_skipped_ = 0;
  QThreadPool thread_pool_{};
  // Owned through the page's object tree; its progress reaches the busy display.
  PlanningProcessRuntime* process_runtime_ = nullptr;
  PlanningScope scope_{};
  std::optional<PlanningSnapshot> snapshot_{};
  // What the snapshot was taken of. An equal key means an equal copy, so a control change
  // that leaves scope, view and project alone reuses it instead of copying and
  // fingerprinting the project again.
  struct SnapshotKey {
    int domain_revision = 0;
    QString project_id{};
    QString updated_at{};
    PlanningScope scope{};
    PlanningViewContext context{};

    bool operator==(const SnapshotKey&) const = default;
  };
  std::optional<SnapshotKey> snapshot_key_{};
  std::vector<PlanningVariant> planning_variants_{};
  int planning_variant_sequence_ = 0;
  QString previewed_run_id_{};
  std::optional<ResponsiveMode> responsive_mode_{};
  bool drawer_layout_active_ = false;
  std::optional<double> run_started_at_{};
  bool cancellation_requested_ = false;
  QString current_run_stage_{};
  int current_run_done_ = 0;
  int current_run_total_ = 0;
  // The furthest phase this run has reached: a later stage that reads like an earlier phase
  // (a placing step of the quality work, say) keeps the counter where it was.
  int current_run_phase_ = 1;
  std::optional<std::pair<QString, QString>> selected_result_target_{};
  std::optional<PlanningTestReport> planning_test_report_{};
  using PreparedDomains = std::pair<DomainPreparationKey, std::shared_ptr<const PreparedGlobalPlacementDomains>>;
  std::optional<PreparedDomains> prepared_global_domains_cache_{};
  QTimer busy_timer_{};

  // What the room assignment after an apply did: rooms written, cards left without one
  // (the first of them named with its reason), or why it could not finish.
  struct AppliedRooms {
    int assigned = 0;
    int skipped = 0;
    QString error{};
    QString blocking_card_id{};
    QString blocking_reason{};

    bool failed() const { return skipped > 0 || !error.isEmpty(); }
  };
  // One apply as the page performs it, on its own copies of the result: a domain edit that
  // arrives while it runs drops the page's stored result, never these.
  struct ApplyRequest {
    std::function<bool()> apply_to_session;
    // The project as it will be once applied, and the cards the result changed or scoped:
    // the room assignment considers these only.
    ProjectAggregate planned{};
    QStringList touched_card_ids{};
    bool assign_rooms = false;
    QString macro_title{};
    int count = 0;
    MaterializedPlanningScope resolved_scope{};
  };
  void connect_preview_controls();
  void preview_dialog_finished(PlanningTimetablePreviewDialog* dialog);
  QString preferred_preview_profile(const MaterializedPlanningScope& resolved_scope) const;
  void show_card_preview(const QStringList& card_ids, const std::function<QString(const QString&)>& status_of,
                         const QString& note, const QString& title);
  const PlanningChangeSet* stored_change_set() const;
  void apply_change_set();
  void apply_placement_plan();
  void run_apply(const ApplyRequest& request);
  void refuse_apply(const QString& reason);
  // Rooms for the roomless, unlocked, planning-enabled placed cards of the planned project
  // among the touched ones; nothing is written.
  AppliedRooms recommend_rooms(const ProjectAggregate& planned, const QStringList& touched_card_ids,
                               std::vector<std::pair<QString, QString>>& pairs) const;
  AppliedRooms write_rooms(const std::vector<std::pair<QString, QString>>& pairs);
  void show_room_failure(const AppliedRooms& rooms);
  QPointer<PlanningTimetablePreviewDialog> preview_dialog_{};

  void connect_tools_controls();
  // The cards a readiness test of the current snapshot looks at, sorted.
  QStringList planning_test_selection() const;

  // The bookkeeping of a failed or cancelled run's end; true when it was the current run,
  // whose busy display is then off.
  bool end_current_run(int generation);
  // The end of a domain preparation, with its domains when it completed: the cache takes
  // them (or is emptied) and the run starts, unless the page forgot the work or a cancel came.
  void end_domain_preparation(int generation, std::optional<PreparedDomains> prepared);
  // A started run or preparation whose final signal has not arrived, forgotten generations
  // included. A pool task is kept here until then; a run in the child process has no task
  // and is watched by the runtime.
  struct StartedWork {
    std::shared_ptr<QRunnable> task{};
    std::optional<CancellationEvent> cancel_event{};
  };
  std::map<int, StartedWork> workers_{};
  // The generation of a start that waits until the child of a forgotten run has ended.
  std::optional<int> start_waiting_for_child_{};
  QTimer child_exit_timer_{};

  void connect_run_controls();
  void connect_process_runtime();
  template <typename Signals>
  void connect_end_signals(Signals* reporter);
  SearchBudget current_budget() const;
  struct PreparationPlan;
  std::optional<PreparationPlan> preparation_plan(bool assign_rooms) const;
  // start_run now, or once the child of a forgotten run has gone.
  void start_when_runtime_free();
  void resume_waiting_start();
  void give_up_waiting_start();
  // Asks the current generation's work to stop: the child through the runtime, else the event.
  void stop_current_work();
  void start_on_pool(std::shared_ptr<QRunnable> task);
  // The readiness test of the request; a RED or YELLOW level asks the user first.
  void open_readiness_gate_and_start();
};

}  // namespace zorvek
