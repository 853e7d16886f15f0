#pragma once

#include "application/planning/workspace/batch_records.h"
#include "application/planning/workspace/planning_records.h"
#include "application/planning/workspace/planning_scope.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// The verdict of one placement run.
enum class FeasibilityStatus {
  Feasible,
  PartiallyFeasible,
  Infeasible,
  NotProven,
  Cancelled,
  Stale,  // a result that no longer matches the project; no service returns it
  InvalidConfiguration,
};

// "feasible", "partially_feasible", …: the stable text of the status.
QString feasibility_status_value(FeasibilityStatus status);
// The Hungarian label the page shows.
QString feasibility_status_label(FeasibilityStatus status);

// One reason that keeps one or more cards out of the plan.
struct BottleneckEvidence {
  QString category{};  // a deferral reason code, a preflight issue code or a check type
  QString title_hu{};
  QString explanation_hu{};
  QStringList affected_card_ids{};  // sorted
  int exclusion_count = 0;
  QString severity = QStringLiteral("warning");  // "error" or "warning"
  QString target_kind = QStringLiteral("cards");  // where the page's navigation leads
  QString target_id{};
  QString guidance_hu{};
  QString detail_hu{};

  bool operator==(const BottleneckEvidence&) const = default;
};

// One ranked piece of advice made from one evidence record.
struct AdvisorSuggestion {
  QString title_hu{};
  QString explanation_hu{};  // what happened, what blocked, what to do
  QStringList affected_card_ids{};
  int exclusion_count = 0;
  QString severity{};
  QString confidence{};  // "magas" for an error, else "közepes"
  QString target_kind{};
  QString target_id{};
  QString expected_impact_hu = QStringLiteral("Több lehetséges időpont válhat elérhetővé.");

  bool operator==(const AdvisorSuggestion&) const = default;
};

// The scope's unplaced cards divided into counts that never overlap: planned plus remaining
// is eligible, and the five category counts add up to the remaining ones.
struct FeasibilityBreakdown {
  int eligible_total = 0;
  int planned_now = 0;
  int remaining_after_apply = 0;
  int manual_decision_required = 0;
  int configuration_required = 0;
  int dependency_waiting = 0;
  int no_target_found = 0;
  int search_unresolved = 0;
  int locked_excluded = 0;

  bool operator==(const FeasibilityBreakdown&) const = default;
};

// The outcome of one placement run. The witness plan takes no part in equality.
struct FeasibilityResult {
  FeasibilityStatus status = FeasibilityStatus::NotProven;
  QString snapshot_fingerprint{};
  MaterializedPlanningScope scope{};
  std::optional<BatchPlacementPlan> witness_plan{};  // present exactly when it places a card
  std::vector<BottleneckEvidence> evidence{};
  std::vector<AdvisorSuggestion> advisor{};
  int explored_states = 0;
  double elapsed_ms = 0.0;
  QString message_hu{};
  FeasibilityBreakdown breakdown{};
  int backtracks = 0;
  int nogood_hits = 0;
  int propagated_values = 0;
  int backjumps = 0;
  int conflict_edges = 0;
  int lns_neighborhoods = 0;
  int lns_states = 0;
  int lns_improvements = 0;
  // How many searches the placement ran side by side, and the number of the one whose plan it
  // kept (0: the primary). How the run got its answer, not part of the answer: equality and the
  // JSON form leave them out.
  int parallel_searches = 1;
  int winning_search = 0;
  // The phases of the kept search's pipeline as they ran (planning_records.h); likewise left
  // out of equality and the JSON form.
  std::vector<PhaseRun> timeline{};

  bool operator==(const FeasibilityResult& other) const;
};

}  // namespace zorvek
