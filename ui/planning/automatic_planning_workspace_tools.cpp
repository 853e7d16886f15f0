// The planning page's tools beside the run: the readiness test with its cache, the repairs it
// proposes, the quality report of the current timetable, and the plan variants that every
// completed run leaves behind.

#include "application/checks/timetable_principles_evaluator.h"
#include "application/checks/timetable_quality_report.h"
#include "application/planning/readiness/planning_repair_analysis.h"
#include "application/planning/readiness/planning_test_analysis.h"
#include "application/planning/services/detached_planning_workspace.h"
#include "application/planning/services/optimization_objective.h"
#include "application/planning/services/planning_change_set.h"
#include "domain/sorted_texts.h"
#include "domain/user_failure_text.h"
#include "models/editing_session.h"
#include "ui/planning/automatic_planning_workspace.h"
#include "ui/planning/planning_repair_dialog.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui/planning/planning_variants_dialog.h"
#include "ui/planning/timetable_quality_report_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QGuiApplication>
#include <QLabel>
#include <QSet>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <variant>

namespace zorvek {

namespace {

// Older entries are dropped beyond this number, each of which holds a full copy of its run's
// result.
constexpr std::size_t MAX_PLANNING_VARIANTS = 20;

// The wait cursor over the whole application while it lives, so that a failing test gives
// the pointer back as well.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  // Qt stacks override cursors, so each one set needs exactly one restore. A copy would restore a
  // second time and take away a cursor that someone else had set.
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// An empty id list matches nothing, so an action that names no rule, for example, cannot be picked
// through its rules.
bool shares_any(const QStringList& ids, const QSet<QString>& set) {
  return std::any_of(ids.begin(), ids.end(), [&set](const QString& id) { return set.contains(id); });
}

// The mode name that goes with each result type. remember_planning_variant compares it with the
// mode it was given, so that a result is not filed under a mode that cannot show it.
QString mode_of(const PlanningRunResult& result) {
  if (std::holds_alternative<FeasibilityResult>(result)) return QStringLiteral("placement");
  if (std::holds_alternative<OptimizationResult>(result)) return QStringLiteral("optimisation");
  return QStringLiteral("regeneration");
}

// The numbers of a placement run, measured on the project as its witness plan would leave it.
void record_placement_quality(PlanningVariant& variant, const ProjectAggregate& project,
                              const BatchPlacementPlan& plan) {
  // The evaluator's subject-run principle reads the project's own placements, so the plan is
  // judged on a copy that holds them rather than on the live project. The copy only feeds the
  // evaluator and is not validated: a measurement must not fail the completed run, and a plan
  // that would not validate is refused when it is applied.
  ProjectAggregate planned = project;
  // Emptied first, so that a placement the plan does not contain cannot linger from the live
  // project and be counted as part of the plan.
  planned.placements.clear();
  for (const Placement& placement : plan.after_placements) {
    planned.placements.insert_or_assign(placement.lesson_card_id, placement);
  }
  // Mandatory errors are the full check's, as on the checks page and in every change set:
  // the principles' own refusals are no errors of the timetable.
  const std::unique_ptr<PlanningWorkspace> workspace =
      detached_planning_workspace(planned, PlanningViewContext{.profile_id = plan.profile_id});
  // Built from the project inside the workspace and declared after it, so it is also destroyed
  // before it. Keep the two in this order.
  const TimetablePrinciplesEvaluator principles(workspace->project());
  const JudgedTimetable judged = judge_timetable(*workspace, principles, planned.placements);
  const TimetablePlanQuality& quality = judged.quality;
  variant.mandatory_violations = judged.mandatory_violations();
  variant.class_gaps = quality.class_gaps;
  // Two kinds of awkward day are summed into one figure: 3 leading empty periods and 2 overlong
  // days give 5. record_change_set adds the same two fields, so variants from different modes can
  // be compared.
  variant.late_days = quality.leading_empty_class_periods + quality.overlong_class_days;
  variant.unplaced_count = quality.unplaced_required_lessons;
}

// Takes its figures from the metrics stored with the change set, where a placement run has to be
// measured. When there is no change set, only the summary and a changed count of 0 are written and
// the quality fields keep their initial values.
template <typename Result>
void record_change_set(PlanningVariant& variant, const Result& result, const QString& statistics) {
  if (!result.change_set) {
    // The label is the fallback for an empty message, so the caller must have set it before this
    // call.
    const QString message = result.message_hu.isEmpty() ? variant.result_label : result.message_hu;
    variant.summary = message + u' ' + statistics;
    variant.changed_count = 0;
    return;
  }
  const PlanningChangeSet& change_set = *result.change_set;
  const PlanningComparisonMetrics& before = change_set.before_metrics;
  const PlanningComparisonMetrics& after = change_set.after_metrics;
  const int changes = static_cast<int>(change_set.changes.size());
  variant.summary = QStringLiteral("%1 óra változik. Elhelyezetlen: %2 → %3; tanulói minőség: %4 → %5. %6")
                        .arg(QString::number(changes), QString::number(before.unplaced_count),
                             QString::number(after.unplaced_count), QString::number(before.student_quality_penalty),
                             QString::number(after.student_quality_penalty), statistics);
  variant.mandatory_violations = after.mandatory_violations;
  variant.class_gaps = after.class_gaps;
  variant.late_days = after.leading_empty_class_periods + after.overlong_class_days;
  variant.unplaced_count = after.unplaced_count;
  variant.changed_count = changes;
}

}  // namespace

void AutomaticPlanningWorkspace::connect_tools_controls() {
  connect(test_button, &QPushButton::clicked, this, [this] {
    run_guarded("AutomaticPlanningWorkspace::test_button", [this] {
      try {
        show_planning_test();
      } catch (...) {
        // The reason is put on the status line here and the exception then goes on to run_guarded,
        // so the guard still learns of the failure.
        status_label->setText(
            QStringLiteral("Az órarendteszt nem készült el: %1").arg(user_failure_text(std::current_exception())));
        throw;
      }
    });
  });
  connect(quality_button, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::quality_button", [this] { show_quality_report(); }); });
  connect(variants_button, &QPushButton::clicked, this,
          [this] { run_guarded("AutomaticPlanningWorkspace::variants_button", [this] { show_planning_variants(); }); });
}

QStringList AutomaticPlanningWorkspace::planning_test_selection() const {
  // In placement mode the test looks at the unplaced cards, or at the whole scope if none is
  // unplaced. The ids come back sorted and without repeats, so unplaced cards c, a, c give a, c,
  // and two equal selections compare equal whatever order they were gathered in.
  if (!snapshot_) return {};
  const MaterializedPlanningScope& scope = snapshot_->scope;
  const bool unplaced = mode_ == QLatin1String("placement") && !scope.unplaced_card_ids.isEmpty();
  return sorted_distinct(unplaced ? scope.unplaced_card_ids : scope.card_ids);
}

// Runs the readiness test or returns the cached report. Forcing it does two things: it passes over
// the cache and adds the exact resource test. The report is stored either way, so a later quick
// request over the same cards may be answered by the detailed one.
PlanningTestReport AutomaticPlanningWorkspace::run_planning_test(bool force) {
  if (!snapshot_) materialize_scope();
  const ProjectAggregate& project = session.project();
  const QStringList selection = planning_test_selection();
  QStringList enabled;
  // Only cards open to planning are kept for the comparison with the cached report. The analysis
  // itself still receives the whole selection.
  for (const QString& id : selection) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card && card->planning_enabled) enabled.push_back(id);
  }
  // The cache holds only while both the project fingerprint and the list of enabled cards are the
  // same. A change of scope alone is therefore enough to run the test again.
  if (!force && planning_test_report_ && planning_test_report_->project_fingerprint == snapshot_->fingerprint &&
      planning_test_report_->selected_card_ids == enabled) {
    return *planning_test_report_;
  }

  // The first call fetches the clock and the second reads it. It counts in seconds, so a
  // difference of 1.25 is shown as 1250 ms after the multiplication below.
  const double started = steady_planning_clock()();
  // Called on the spot so that the wait cursor covers just the checks and the analysis. It is gone
  // before the status text is written, and also when one of them throws.
  PlanningTestReport report = [&] {
    const WaitCursor wait;
    const PlacementPreview evaluation =
        session.check_service().evaluate_placement_snapshot(placements_by_card(project.placements));
    std::vector<CheckIssue> issues = evaluation.errors;
    issues.insert(issues.end(), evaluation.warnings.begin(), evaluation.warnings.end());
    return analyze_planning_test(project, selection,
                                 {.placement_issues = std::move(issues), .include_exact_resource_test = force});
  }();
  const double seconds = steady_planning_clock()() - started;

  planning_test_report_ = report;
  // A run started next over the same cards finds its preflight ready.
  if (report.prepared_preflight) snapshot_->prepared_preflight = report.prepared_preflight;
  status_label->setText(QStringLiteral("%1 kész · %2")
                            .arg(force ? QStringLiteral("Részletes órarendteszt") : QStringLiteral("Gyors órarendteszt"),
                                 format_elapsed_ms(seconds * 1000.0)));
  return report;
}

void AutomaticPlanningWorkspace::show_planning_test() {
  // Each accepted repair changes the project, so the planner next sees the test of the
  // repaired project.
  while (true) {
    // Forced in each round, so the dialog always shows a detailed test of the project as it now
    // stands and not the report from before the repair.
    const PlanningTestReport report = run_planning_test(true);
    std::optional<PlanningRepairReport> repairs;
    // A green report gets no repair list, and the dialog is then told of 0 actions.
    if (report.level() != PlanningTestLevel::Green) repairs = planning_repair_report(&report);
    const int repair_count = repairs ? static_cast<int>(repairs->actions.size()) : 0;
    PlanningTestDialog dialog(report, this, {.repair_action_count = repair_count});
    connect(&dialog, &PlanningTestDialog::navigationRequested, this, [this](const QString& kind, const QString& id) {
      run_guarded("AutomaticPlanningWorkspace::test_navigation", [&] { request_navigation(kind, id); });
    });
    dialog.exec();
    if (!dialog.repairs_requested()) return;
    // The loop goes round again only when the repairs really changed the project. No repairs on
    // offer, a dismissed dialog, an empty choice or an edit without effect all end it.
    if (!repairs || repairs->actions.isEmpty() || !open_planning_repairs(*repairs)) return;
  }
}

// Proposes repairs for the cards in scope. Without a report it returns them all. With one, it
// keeps those that share a card, a rule or a class with some finding: if the findings name only
// card a, an action on a and b stays and one on c alone goes.
PlanningRepairReport AutomaticPlanningWorkspace::planning_repair_report(const PlanningTestReport* report) {
  if (!snapshot_) materialize_scope();
  PlanningRepairReport repairs = analyze_planning_repairs(session.project(), snapshot_->scope.card_ids);
  if (report == nullptr) return repairs;

  QSet<QString> card_ids;
  QSet<QString> rule_ids;
  QSet<QString> class_ids;
  for (const PlanningTestFinding& finding : report->findings) {
    for (const QString& id : finding.card_ids) card_ids.insert(id);
    for (const QString& id : finding.rule_ids) rule_ids.insert(id);
    // Findings list their cards and rules, but a class is known only as the target, so it is taken
    // from there when the kind says so and the id is filled in.
    if (finding.target_kind == QLatin1String("class") && !finding.target_id.isEmpty()) {
      class_ids.insert(finding.target_id);
    }
  }
  QList<PlanningRepairAction> relevant;
  for (const PlanningRepairAction& action : repairs.actions) {
    if (shares_any(action.card_ids, card_ids) || shares_any(action.rule_ids, rule_ids) ||
        shares_any(action.class_ids, class_ids)) {
      relevant.push_back(action);
    }
  }
  repairs.actions = std::move(relevant);
  return repairs;
}

// Returns true only when the project was changed, which is what show_planning_test relies on to
// decide about another round.
bool AutomaticPlanningWorkspace::open_planning_repairs(const PlanningRepairReport& report) {
  QStringList chosen;
  {
    // The dialog lives in a block of its own and the chosen ids are copied out, so it is already
    // destroyed when the edit below changes the project it points at.
    PlanningRepairDialog dialog(report, this, &session.project());
    connect(&dialog, &PlanningRepairDialog::navigationRequested, this, [this](const QString& kind, const QString& id) {
      run_guarded("AutomaticPlanningWorkspace::repair_navigation", [&] { request_navigation(kind, id); });
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.selected_action_ids();
  }
  if (chosen.isEmpty()) return false;
  const bool changed = session.apply_planning_repair_actions(report, chosen);
  // The edit has meanwhile reached the page, which forgot its results, variants and test.
  if (changed) status_label->setText(QStringLiteral("%1 javítás alkalmazva · Ctrl+Z: visszavonás").arg(chosen.size()));
  return changed;
}

void AutomaticPlanningWorkspace::show_quality_report() {
  // Built inside a lambda so that the wait cursor ends with the computation and does not stay on
  // while the dialog is open.
  TimetableQualityReport report = [this] {
    const WaitCursor wait;
    return build_timetable_quality_report(session.project());
  }();
  TimetableQualityReportDialog dialog(std::move(report), this);
  connect(&dialog, &TimetableQualityReportDialog::affectedCardsRequested, this, [this](const QStringList& card_ids) {
    run_guarded("AutomaticPlanningWorkspace::quality_cards", [this, &card_ids] { open_quality_cards(card_ids); });
  });
  dialog.exec();
}

void AutomaticPlanningWorkspace::open_quality_cards(const QStringList& card_ids) {
  // Navigation takes a single id, so only the first affected card is opened, and an empty list
  // does nothing.
  if (card_ids.isEmpty()) return;
  emit navigationRequested(QStringLiteral("cards"), card_ids.front());
}

void AutomaticPlanningWorkspace::remember_planning_variant(const QString& mode, const PlanningRunResult& result,
                                                           const std::optional<SearchBudget>& budget,
                                                           bool assign_rooms) {
  // Checked before anything is recorded, so a mismatch throws and leaves the list, the numbering
  // and the button unchanged.
  if (mode != mode_of(result)) {
    throw std::logic_error("remember_planning_variant: the mode does not match the result");
  }
  PlanningVariant variant{.sequence = planning_variant_sequence_ + 1,
                          .mode = mode,
                          .result = result,
                          .budget = budget,
                          .assign_rooms = assign_rooms};
  if (const auto* placement = std::get_if<FeasibilityResult>(&result)) {
    const QString statistics =
        result_search_stats_for_budget(placement->explored_states, placement->elapsed_ms, budget);
    const std::optional<BatchPlacementPlan>& plan = placement->witness_plan;
    // With 10 unplaced cards in scope and 7 items in the plan, the summary reports 7 planned and 3
    // left over. Without a plan it reports 0 and 10. The lower bound of 0 keeps a plan with more
    // items than the scope lists from giving a negative remainder.
    const int planned = plan ? static_cast<int>(plan->items.size()) : 0;
    const int scope_total = static_cast<int>(placement->scope.unplaced_card_ids.size());
    variant.result_label = feasibility_status_label(placement->status);
    variant.summary = QStringLiteral("%1 óra kerül tervbe, %2 elhelyezetlen marad. %3")
                          .arg(QString::number(planned), QString::number(std::max(scope_total - planned, 0)),
                               statistics);
    if (assign_rooms) variant.summary += QStringLiteral(" Teremkiosztás: bekapcsolva.");
    variant.changed_count = planned;
    if (plan) {
      // With a plan the unplaced count is measured on the project as a whole. Without one nothing
      // was placed, so the count is simply the number of unplaced cards in scope.
      record_placement_quality(variant, session.project(), *plan);
    } else {
      variant.unplaced_count = scope_total;
    }
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&result)) {
    variant.result_label = optimisation_status_label(optimisation->status);
    record_change_set(variant, *optimisation,
                      result_search_stats_for_budget(optimisation->explored_states, optimisation->elapsed_ms, budget));
  } else {
    const auto& regeneration = std::get<RegenerationResult>(result);
    variant.result_label = regeneration_status_label(regeneration.status);
    record_change_set(variant, regeneration,
                      result_search_stats_for_budget(regeneration.explored_states, regeneration.elapsed_ms, budget));
  }

  // Numbered only once the record is complete, so a failed measurement skips no number.
  planning_variant_sequence_ = variant.sequence;
  planning_variants_.push_back(std::move(variant));
  // One variant is added per call, so the 21st pushes out the first. The sequence number keeps
  // rising, which means that the number of a variant and its position in the list drift apart.
  if (planning_variants_.size() > MAX_PLANNING_VARIANTS) {
    planning_variants_.erase(planning_variants_.begin(),
                             planning_variants_.end() - static_cast<std::ptrdiff_t>(MAX_PLANNING_VARIANTS));
  }
  // Counted after the trimming, so the button never promises more variants than the dialog can
  // list.
  variants_button->setText(QStringLiteral("Tervváltozatok (%1)").arg(planning_variants_.size()));
  variants_button->setEnabled(true);
}

void AutomaticPlanningWorkspace::show_planning_variants() {
  if (planning_variants_.empty()) return;
  // Holds a copy of the variant, so it does not depend on the dialog, which is gone once the block
  // ends, or on the list it was chosen from.
  std::optional<PlanningVariant> chosen;
  {
    PlanningVariantsDialog dialog(planning_variants_, this);
    if (dialog.exec() != QDialog::Accepted) return;
    chosen = dialog.selected_variant();
  }
  if (!chosen) return;

  // Refused while a run is active; the result is still kept for its own mode.
  set_mode(chosen->mode);
  if (const auto* placement = std::get_if<FeasibilityResult>(&chosen->result)) {
    feasibility_result = *placement;
    // The plan is kept beside the placement result and has to be replaced together with it, or the
    // page would pair the reopened result with the plan of another run.
    placement_plan = placement->witness_plan;
  } else if (const auto* optimisation = std::get_if<OptimizationResult>(&chosen->result)) {
    optimization_result = *optimisation;
  } else {
    regeneration_result = std::get<RegenerationResult>(chosen->result);
  }
  if (chosen->budget) result_budgets_.insert(chosen->mode, *chosen->budget);
  result_assign_rooms_.insert(chosen->mode, chosen->assign_rooms);
  // A reopened change set must be previewed again before it can be applied.
  previewed_run_id_.clear();
  // Comes after the result, its budget and the room flag are in place, because the view is drawn
  // from these fields. The status text follows it so that the refresh cannot overwrite it.
  refresh_result_view();
  status_label->setText(QStringLiteral("%1 megnyitva").arg(chosen->name()));
}

}  // namespace zorvek
