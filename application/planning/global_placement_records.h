#pragma once

#include "application/checks/timetable_read_service.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace zorvek {

class PlanningWorkspace;

// The placement of one card of a global candidate: the start cell in the grid of the card's
// own profile.
struct GlobalMemberAssignment {
  QString lesson_id{};
  QString profile_id{};
  GridCell target{};
  std::optional<QString> teaching_period_id{};  // none for a card placed in every period

  bool operator==(const GlobalMemberAssignment&) const = default;
};

// One pre-validated way to place a whole lesson atom: a linked unit or one unlinked card.
struct GlobalCandidate {
  QString atom_id{};  // the unit's identifier, or the card id
  QStringList lesson_ids{};
  std::vector<GlobalMemberAssignment> members{};  // one per card, in layout order
  QString status{};                               // "allowed" or "warning"
  QString message_hu{};
  QString connection_label{};
  QString connection_id{};
  int quality_cost = 0;
  int preservation_cost = 0;

  bool operator==(const GlobalCandidate&) const = default;
};

// The outcome of one global solve. The chosen candidates are applied on the workspace only
// when they are listed here; on every other outcome the workspace holds what it held before.
struct GlobalPlacementResult {
  bool used = false;      // false: the frontier was too small, or cancelled before anything started
  bool complete = false;  // every frontier card is placed
  std::vector<GlobalCandidate> candidates{};  // by atom id
  QStringList domainless_lesson_ids{};
  std::int64_t branches = 0;
  std::int64_t conflicts = 0;
  QString diagnostic{};
  bool optimal = false;
  int placed_count = 0;
  int objective_bound = 0;

  bool operator==(const GlobalPlacementResult&) const = default;
};

// Candidate domains built ahead of a run; their layout belongs to the global model.
struct PreparedGlobalPlacementDomains;

// (profile id, class id, weekday) → lesson positions at which a class may have an empty
// lesson inside its day, because a mandatory rule keeps it free.
using StudentGapPositions = std::map<std::tuple<QString, QString, int>, std::set<int>>;

// What a caller asks of the global model, with the model's defaults.
struct GlobalPlacementRequest {
  QStringList lesson_ids{};  // the frontier: unplaced, unlocked, of a decided week
  std::function<bool()> is_cancelled{};
  std::function<void(int done, int total, const QString& stage)> progress{};
  int candidate_limit = 80;
  std::optional<std::map<QString, Placement>> preferred_placements{};
  double construction_time_limit_s = 12.0;
  bool allow_partial = true;
  QStringList required_lesson_ids{};
  int search_workers = 1;
  const PreparedGlobalPlacementDomains* prepared_domains = nullptr;
  // Compactness settings, used by the global daily balance only.
  bool require_first_period_start = false;
  std::optional<StudentGapPositions> allowed_student_gap_positions{};
  std::optional<int> maximum_student_daily_load_spread{};
  bool include_non_core_student_compactness = false;
  bool first_complete_only = false;
};

// The global model as the construction planner calls it: on success the chosen placements
// stay applied on the workspace.
using GlobalPlacementSolve = std::function<GlobalPlacementResult(PlanningWorkspace&, const GlobalPlacementRequest&)>;

// The class positions that mandatory class-targeted unavailability rules keep free, per
// (profile, class, weekday): the global model allows an empty lesson there inside a day.
StudentGapPositions mandatory_student_gap_positions(const ProjectAggregate& project);

}  // namespace zorvek
