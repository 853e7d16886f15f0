#pragma once

#include "application/checks/timetable_read_service.h"
#include "application/planning/workspace/batch_records.h"
#include "application/timetable/grid_cell.h"
#include "domain/project_aggregate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace zorvek {

// The placement of one card of a global candidate: its start cell in the grid of the card's
// own profile and the teaching period (none for a card placed in every period).
struct GlobalMemberAssignment {
  QString lesson_id{};
  QString profile_id{};
  GridCell target{};
  std::optional<QString> teaching_period_id{};

  bool operator==(const GlobalMemberAssignment&) const = default;
};

// One pre-validated way to place a whole lesson atom (a linked unit, or a card of no unit).
// The costs only order the candidates and pick the hint; the model never weighs them.
struct GlobalCandidate {
  QString atom_id{};  // the unit's identifier, or the card id
  QStringList lesson_ids{};
  std::vector<GlobalMemberAssignment> members{};  // one per card, in layout order
  QString status{};      // "allowed" or "warning"
  QString message_hu{};  // copied into the planned assignment
  QString connection_label{};
  QString connection_id{};
  std::int64_t quality_cost = 0;       // rank-based, lower is better
  std::int64_t preservation_cost = 0;  // distance from the preferred placements, when given

  bool operator==(const GlobalCandidate&) const = default;
};

// What the global model may choose for one atom: the key its variables carry ("compound:"
// plus the unit's identifier, or "single:" plus the card id), the cards, the unit for a linked
// unit, and the candidates in preference order.
struct GlobalLessonAtom {
  QString key{};
  QStringList lesson_ids{};
  std::optional<LinkedPlanningUnit> unit{};
  std::vector<GlobalCandidate> candidates{};

  bool operator==(const GlobalLessonAtom&) const = default;
};

// The atoms of a frontier and the frontier cards left without any candidate (sorted).
struct GlobalCandidateDomains {
  std::vector<GlobalLessonAtom> atoms{};
  QStringList domainless_lesson_ids{};

  bool operator==(const GlobalCandidateDomains&) const = default;
};

// The outcome of one global solve. Only a success keeps placements applied; every other
// outcome with used set put the entry placements back.
struct GlobalPlacementResult {
  bool used = false;      // false: frontier too small, or cancelled before anything started
  bool complete = false;  // every frontier card was placed
  std::vector<GlobalCandidate> candidates{};  // the applied ones, by atom id
  QStringList domainless_lesson_ids{};
  std::int64_t branches = 0;
  std::int64_t conflicts = 0;
  QString diagnostic{};
  bool optimal = false;
  int placed_count = 0;
  int objective_bound = 0;  // at most this many frontier cards can be placed

  bool operator==(const GlobalPlacementResult&) const = default;
};

}  // namespace zorvek
