#pragma once

#include "application/checks/timetable_read_service.h"
#include "application/planning/workspace/linked_planning_unit.h"
#include "application/planning/workspace/placement_suggestion.h"
#include "application/planning/workspace/planning_records.h"
#include "application/planning/workspace/planning_scope.h"
#include "application/timetable/grid_cell.h"
#include "domain/errors.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QStringView>

#include <array>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace zorvek {

// Travel findings that keep automatic placement away from a target even as warnings: the
// trip cannot be judged at all.
inline constexpr std::array<QStringView, 2> GENERATOR_BLOCKING_TRAVEL_CHECKS{u"teacher_site_travel_time_missing",
                                                                             u"lesson_site_unresolved"};
bool is_generator_blocking_travel_check(QStringView check_type);

// One placement that a batch plan makes: the card's start cell in the grid of the profile.
struct BatchPlacementItem {
  QString lesson_id{};
  QString profile_id{};
  GridCell target{};
  QString status{};   // the preview's verdict at the target: "allowed" or "warning"
  QString message{};  // Hungarian, shown with the item
  QString connection_label{};  // the linked unit's label; empty for a single card
  QString connection_id{};     // the linked unit's identifier; empty for a single card
  std::optional<QString> teaching_period_id{};  // none for a card placed in every period

  bool operator==(const BatchPlacementItem&) const = default;
};

// One card that a plan leaves unplaced, with the Hungarian explanation.
struct BatchPlacementSkip {
  QString lesson_id{};
  QString profile_id{};  // empty when the card has no profile
  QString reason{};
  QString reason_code = QStringLiteral("other");
  QString title = QStringLiteral("Beállítás szükséges");
  QString guidance{};
  QString detail{};
  QStringList related_rule_ids{};
  QStringList related_lesson_ids{};
  QString target_kind{};  // what the user should open to resolve it; filled by the services
  QString target_id{};

  bool operator==(const BatchPlacementSkip&) const = default;
};

// A card a run deferred as a plan lists it, and back: the two carry the same explanation.
BatchPlacementSkip skip_of_deferral(const PlanningDeferral& deferral);
PlanningDeferral deferral_of_skip(const BatchPlacementSkip& skip);

// A proposed set of new placements, computed on a detached copy. The apply operation
// revalidates it against the open project before anything is written.
struct BatchPlacementPlan {
  std::vector<LessonCard> expected_cards{};    // the cards as they were when planned
  std::vector<Placement> before_placements{};  // the project's placements then, by card id
  std::vector<Placement> after_placements{};   // the planned project's placements, by card id
  std::vector<BatchPlacementItem> items{};     // in planning order
  std::vector<BatchPlacementSkip> skipped{};   // in planning order
  QString profile_id{};                        // the profile the session viewed
  QString scope = QStringLiteral("filtered");  // "profile", "project" or "filtered"
  std::vector<CheckIssue> issues{};            // new or worse than in the project
  QString snapshot_fingerprint{};              // empty: the plan is never current
  std::optional<MaterializedPlanningScope> resolved_scope{};  // the scope of the run that made it

  bool operator==(const BatchPlacementPlan&) const = default;
};

// Raised by a detached planning calculation when its cancellation callback says so.
class BatchPlanningCancelled : public ZorvekError {
 public:
  BatchPlanningCancelled() : ZorvekError(QStringLiteral("A futás megszakítva; a projekt változatlan maradt.")) {}
};

// The placement of one member in a layout. Compared by card id, row, column, profile and
// teaching period, in that order.
struct BatchCompoundAssignment {
  QString lesson_id{};
  GridCell target{};
  QString profile_id{};
  std::optional<QString> teaching_period_id{};

  bool operator==(const BatchCompoundAssignment&) const = default;
  friend bool operator<(const BatchCompoundAssignment& a, const BatchCompoundAssignment& b);
};

// One assignment per member, in the unit's member order.
using BatchCompoundLayout = std::vector<BatchCompoundAssignment>;

// A validated layout with the non-blocking findings its placements bring.
struct BatchCompoundOption {
  BatchCompoundLayout layout{};
  std::vector<CheckIssue> issues{};

  bool operator==(const BatchCompoundOption&) const = default;
};

// One ranked legal target of an unlinked card.
struct BatchSingleOption {
  PlacementSuggestion suggestion{};
  std::optional<QString> teaching_period_id{};  // the candidate period it was found in
  int period_rank = 0;
  int suggestion_rank = 0;

  bool operator==(const BatchSingleOption&) const = default;
};

}  // namespace zorvek
