// The planning page's tools beside the run: the readiness test, the repairs it proposes, the
// quality report of the current timetable, and the reopening of a plan variant.

#include "application/checks/check_service.h"
#include "application/checks/timetable_quality_report.h"
#include "application/planning/readiness/planning_repair_analysis.h"
#include "application/planning/readiness/planning_test_analysis.h"
#include "domain/user_failure_text.h"
#include "editing_session/rule_edits.h"
#include "editing_session/session_commands.h"
#include "ui/planning/planning_page_tools.h"
#include "ui/planning/planning_repair_dialog.h"
#include "ui/planning/planning_results_view.h"
#include "ui/planning/planning_settings_panel.h"
#include "ui/planning/planning_test_dialog.h"
#include "ui/planning/planning_texts.h"
#include "ui/planning/planning_variants_dialog.h"
#include "ui/planning/planning_wait_cursor.h"
#include "ui/planning/timetable_quality_report_dialog.h"
#include "ui_system/components/buttons.h"
#include "ui_system/components/event_guard.h"

#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <utility>

namespace zorvek {

namespace {

// An empty list or an empty set gives false, so an action that names no cards cannot match a
// report by its cards and has to match by a rule or a class.
bool shares_any(const QStringList& ids, const QSet<QString>& set) {
  return std::any_of(ids.begin(), ids.end(), [&set](const QString& id) { return set.contains(id); });
}

}  // namespace

// Keeps references and owns nothing, so all six objects must outlive the tools. The button
// connections capture this object but use the page as their context, so the tools must also exist
// as long as the page can still deliver clicks.
PlanningPageTools::PlanningPageTools(SessionCommands& commands, RuleEdits& rules, PlanningSettingsPanel& settings,
                                     PlanningResultsView& results, QWidget& page, PlanningPageToolHost& host)
    : commands_(commands),
      rules_(rules),
      settings_(settings),
      results_(results),
      page_(page),
      host_(host) {}

// Each call adds a further set of connections, so it belongs once in the page's setup; after a
// second call one click would run each tool twice.
void PlanningPageTools::connect_buttons(QPushButton& test_button, QPushButton& quality_button) {
  QObject::connect(&test_button, &QPushButton::clicked, &page_, [this] {
    run_guarded("AutomaticPlanningWorkspace::test_button", [this] {
      try {
        // On a failure the status line gets its text first and the exception is then rethrown, so
        // run_guarded receives it as well. The text has to be made inside the handler, where
        // std::current_exception still refers to the failure.
        show_planning_test();
      } catch (...) {
        host_.show_tool_status(
            QStringLiteral("Az órarendteszt nem készült el: %1").arg(user_failure_text(std::current_exception())));
        throw;
      }
    });
  });
  QObject::connect(&quality_button, &QPushButton::clicked, &page_, [this] {
    run_guarded("AutomaticPlanningWorkspace::quality_button", [this] { show_quality_report(); });
  });
  QObject::connect(results_.variants_button, &QPushButton::clicked, &page_, [this] {
    run_guarded("AutomaticPlanningWorkspace::variants_button", [this] { show_planning_variants(); });
  });
}

// Reduces the selection to the existing cards with planning enabled and uses that list, together
// with the project fingerprint, as the key of the cached report. With a, b and c selected and b
// disabled the key is a, c. The comparison respects order, so c, a would run the test again.
PlanningTestReport PlanningPageTools::run_planning_test(bool force) {
  // The fingerprint below is read through the snapshot, so the scope must be materialized before
  // the cache is consulted.
  if (!settings_.snapshot()) settings_.materialize_scope();
  const ProjectAggregate& project = commands_.project();
  const QStringList selection = settings_.snapshots().test_selection(settings_.mode() == PlanningMode::Placement);
  QStringList enabled;
  for (const QString& id : selection) {
    const LessonCard* card = project.lesson_cards.find(id);
    if (card && card->planning_enabled) enabled.push_back(id);
  }
  const std::optional<PlanningTestReport>& cached = settings_.snapshots().test_report();
  // Forced reports are stored in the same place as quick ones, so a later quick call with the same
  // key can be answered by a detailed report.
  if (!force && cached && cached->project_fingerprint == settings_.snapshot()->fingerprint &&
      cached->selected_card_ids == enabled) {
    return *cached;
  }

  const double started = steady_planning_clock()();
  // The lambda limits the wait cursor to the evaluation and the analysis; it is released before
  // the report is stored and the status text shown.
  PlanningTestReport report = [&] {
    const PlanningWaitCursor wait;
    const PlacementPreview evaluation =
        commands_.check_service().evaluate_placement_snapshot(placements_by_card(project.placements));
    // Errors come first and warnings after them, in one list for the analysis.
    std::vector<CheckIssue> issues = evaluation.errors;
    issues.insert(issues.end(), evaluation.warnings.begin(), evaluation.warnings.end());
    // The analysis gets the whole selection, disabled cards included; the shortened list serves
    // the cache comparison alone.
    return analyze_planning_test(project, selection,
                                 {.placement_issues = std::move(issues), .include_exact_resource_test = force});
  }();
  // The clock's difference is in seconds and the formatter takes milliseconds: 1.25 becomes
  // 1250.0.
  const double seconds = steady_planning_clock()() - started;

  settings_.snapshots().keep_test_report(report);
  const QString kind = force ? QStringLiteral("Részletes órarendteszt") : QStringLiteral("Gyors órarendteszt");
  host_.show_tool_status(QStringLiteral("%1 kész · %2").arg(kind, format_elapsed_ms(seconds * 1000.0)));
  return report;
}

// Runs test, dialog and repairs in turn. The loop ends when the test dialog closes without asking
// for repairs, when there are none to offer, or when open_planning_repairs returns false because
// nothing was changed.
void PlanningPageTools::show_planning_test() {
  // Each accepted repair changes the project, so the planner next sees the test of the
  // repaired project.
  while (true) {
    const PlanningTestReport report = run_planning_test(true);
    std::optional<PlanningRepairReport> repairs;
    // A green report leaves repairs unset, so the dialog is told of 0 actions and the later check
    // returns before the optional is dereferenced.
    if (report.level() != PlanningTestLevel::Green) repairs = planning_repair_report(&report);
    const int repair_count = repairs ? static_cast<int>(repairs->actions.size()) : 0;
    PlanningTestDialog dialog(report, &page_, {.repair_action_count = repair_count});
    QObject::connect(&dialog, &PlanningTestDialog::navigationRequested, &page_,
                     [this](const QString& kind, const QString& id) {
                       run_guarded("AutomaticPlanningWorkspace::test_navigation",
                                   [&] { host_.request_navigation(kind, id); });
                     });
    dialog.exec();
    if (!dialog.repairs_requested()) return;
    if (!repairs || repairs->actions.isEmpty() || !open_planning_repairs(*repairs)) return;
  }
}

// Without a report the whole list is returned. With one, an action stays if it shares at least one
// card, rule or class with the findings. If they name card c1 and class k1, an action on cards c1
// and c9 stays, while one that names just rule r7 is dropped.
PlanningRepairReport PlanningPageTools::planning_repair_report(const PlanningTestReport* report) {
  if (!settings_.snapshot()) settings_.materialize_scope();
  PlanningRepairReport repairs = analyze_planning_repairs(commands_.project(), settings_.snapshot()->scope.card_ids);
  if (report == nullptr) return repairs;

  QSet<QString> card_ids;
  QSet<QString> rule_ids;
  QSet<QString> class_ids;
  for (const PlanningTestFinding& finding : report->findings) {
    for (const QString& id : finding.card_ids) card_ids.insert(id);
    for (const QString& id : finding.rule_ids) rule_ids.insert(id);
    // A finding carries its class as its target and not in a list of ids; findings with another
    // kind of target count through their cards and rules.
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
  // Just the actions are replaced. The report's selected cards still cover the whole scope, and
  // the repair dialog's summary counts those.
  repairs.actions = std::move(relevant);
  return repairs;
}

bool PlanningPageTools::open_planning_repairs(const PlanningRepairReport& report) {
  QStringList chosen;
  {
    // The dialog holds a pointer to the project, so this block destroys it before the edit below
    // changes that project; the ticked ids are copied out first.
    PlanningRepairDialog dialog(report, &page_, &commands_.project());
    QObject::connect(&dialog, &PlanningRepairDialog::navigationRequested, &page_,
                     [this](const QString& kind, const QString& id) {
                       run_guarded("AutomaticPlanningWorkspace::repair_navigation",
                                   [&] { host_.request_navigation(kind, id); });
                     });
    // The dialog's navigation button also ends here: it rejects the dialog and then emits its
    // signal, so the page is asked to navigate before exec returns and no repair is applied.
    if (dialog.exec() != QDialog::Accepted) return false;
    chosen = dialog.selected_action_ids();
  }
  if (chosen.isEmpty()) return false;
  // The ids refer to the actions of the report the dialog displayed, so that same report must be
  // passed along.
  const bool changed = rules_.apply_planning_repair_actions(report, chosen);
  // The edit has meanwhile reached the page, which forgot its results, variants and test.
  if (changed) {
    host_.show_tool_status(QStringLiteral("%1 javítás alkalmazva · Ctrl+Z: visszavonás").arg(chosen.size()));
  }
  return changed;
}

void PlanningPageTools::show_quality_report() {
  TimetableQualityReport report = [this] {
    const PlanningWaitCursor wait;
    return build_timetable_quality_report(commands_.project());
  }();
  TimetableQualityReportDialog dialog(std::move(report), &page_);
  QObject::connect(&dialog, &TimetableQualityReportDialog::affectedCardsRequested, &page_,
                   [this](const QStringList& card_ids) {
                     run_guarded("AutomaticPlanningWorkspace::quality_cards",
                                 [this, &card_ids] { open_quality_cards(card_ids); });
                   });
  dialog.exec();
}

void PlanningPageTools::open_quality_cards(const QStringList& card_ids) {
  if (card_ids.isEmpty()) return;
  // Taking the front of an empty list is undefined, hence the check above.
  host_.request_navigation(QStringLiteral("cards"), card_ids.front());
}

void PlanningPageTools::show_planning_variants() {
  if (results_.planning_variants().empty()) return;
  std::optional<PlanningVariant> chosen;
  {
    PlanningVariantsDialog dialog(results_.planning_variants(), &page_);
    if (dialog.exec() != QDialog::Accepted) return;
    // The variant is held by value, so it stays valid after the dialog is destroyed at the end of
    // the block.
    chosen = dialog.selected_variant();
  }
  if (!chosen) return;

  // Refused while a run is active; the result is still kept for its own mode.
  host_.show_mode(chosen->mode);
  // A reopened change set must be previewed again before it can be applied.
  results_.keep_result(chosen->mode, chosen->result, chosen->budget, chosen->assign_rooms);
  // Refreshed after the result is stored, so that the view is drawn from the reopened variant.
  results_.refresh_result_view();
  host_.show_tool_status(QStringLiteral("%1 megnyitva").arg(chosen->name()));
}

}  // namespace zorvek
