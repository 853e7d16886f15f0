#pragma once

#include "application/timetable/grid_cell.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace zorvek {

// One placement that the planner made on its detached session. The target is the start
// cell in the grid of the card's own profile.
struct PlannedAssignment {
  QString lesson_id{};
  QString profile_id{};
  GridCell target{};
  QString status{};   // "allowed" or "warning": what the preview or global candidate said
  QString message{};  // Hungarian, may be empty
  QString connection_label{};  // the linked unit the card was placed with
  QString connection_id{};
  std::optional<QString> teaching_period_id{};  // none for a card of every period

  bool operator==(const PlannedAssignment&) const = default;
};

// One ranked single-card option inside a search.
struct PlannerSearchOption {
  GridCell target{};
  QString status{};
  QString message{};
  std::optional<QString> teaching_period_id{};

  bool operator==(const PlannerSearchOption&) const = default;
};

// One card that the planner leaves unplaced, with the Hungarian explanation the user reads.
struct PlanningDeferral {
  QString lesson_id{};
  QString profile_id{};   // empty when the card has no profile
  QString reason_code{};  // stable English code, mapped to result categories by the services
  QString reason{};
  QString title{};
  QString guidance{};
  QString detail{};
  QStringList related_rule_ids{};
  QStringList related_lesson_ids{};

  bool operator==(const PlanningDeferral&) const = default;
};

// The result of one construction run. Assignments are those in force at the end, in the
// order the phases left them (a replaced record keeps its place).
// One phase of a run as it ran, for the developers' timeline: its name, when it began and how
// long it took (seconds since the run began), the cards placed of the run's cards when it
// ended and, where the run was asked to judge them, the teachers' and the classes' gaps then.
struct PhaseRun {
  QString phase{};
  double started_s = 0.0;
  double seconds = 0.0;
  int placed = 0;
  int total = 0;
  std::optional<int> teacher_gaps{};
  std::optional<int> class_gaps{};

  bool operator==(const PhaseRun&) const = default;
};

struct IncrementalPlanOutcome {
  std::vector<PlannedAssignment> assignments{};
  std::vector<PlanningDeferral> deferrals{};
  int explored_targets = 0;  // evaluations and branches counted against the state budget
  bool timed_out = false;    // the stop callback ended a search at least once
  int completed_cards = 0;   // requested cards placed, deferred, or skipped as locked or missing
  int target_cards = 0;      // distinct requested card ids
  bool state_exhausted = false;
  int backtracks = 0;
  int nogood_hits = 0;
  int propagated_values = 0;
  int backjumps = 0;
  int conflict_edges = 0;  // distinct edges, not the sum of their counts
  int lns_neighborhoods = 0;
  int lns_states = 0;
  int lns_improvements = 0;
  // The phases of the run's pipeline in the order they ran.
  std::vector<PhaseRun> timeline{};

  bool operator==(const IncrementalPlanOutcome&) const = default;
};

}  // namespace zorvek
