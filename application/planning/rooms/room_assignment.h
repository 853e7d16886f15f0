#pragma once

#include "application/checks/placement_fact.h"
#include "application/planning/rooms/room_assignment_search.h"
#include "domain/project_aggregate.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <vector>

namespace zorvek {

// One proposed room with the Hungarian label of the preference it satisfies.
struct RoomAssignment {
  QString lesson_card_id{};
  QString room_id{};
  QString reason{};

  bool operator==(const RoomAssignment&) const = default;
};

// A target card that gets no room, with the Hungarian explanation.
struct RoomAssignmentSkip {
  QString lesson_card_id{};
  QString reason{};

  bool operator==(const RoomAssignmentSkip&) const = default;
};

// Rooms proposed for placed cards; every target card is listed once, in one of the two lists,
// each ascending by card id. Nothing is written: the caller applies, previews or only tests it.
struct RoomAssignmentRecommendation {
  std::vector<RoomAssignment> assignments{};
  std::vector<RoomAssignmentSkip> skipped{};
  int preserved_count = 0;  // requested cards that keep their room (overwriting off)
  int locked_count = 0;     // requested locked cards left alone (locks respected)

  bool operator==(const RoomAssignmentRecommendation&) const = default;
  QHash<QString, QString> assignment_map() const;
};

// Whether the project has a room to give: without an active one, room assignment has
// nothing to do and every roomless lesson stays roomless.
bool has_active_room(const ProjectAggregate& project);

// Proposes one room for each of a set of placed cards: inside every mandatory room pool, large
// enough, not under a mandatory unavailability, free of overlapping lessons, and together
// meeting the weekly room minimums whose whole scope the request settles. Reads the project
// only; the same project and request give the same answer.
class AutomaticRoomAssignmentService {
 public:
  // Search steps one group of time-overlapping cards may take before it is given up with the
  // component text; the search is exponential in the size of a group.
  static constexpr int COMPONENT_STEP_BUDGET = 50'000;
  static constexpr double WEEKLY_MINIMUM_TIME_LIMIT_SECONDS = 3.0;

  struct RecommendOptions {
    bool overwrite_existing = false;
    bool respect_locks = true;
    // Facts of every placement keyed by card id; built from the project when absent or empty.
    const RoomAssignmentFacts* placement_facts = nullptr;
  };
  struct RelatedOptions {
    bool respect_locks = false;
    const std::vector<PlacementFact>* existing_facts = nullptr;
  };

  explicit AutomaticRoomAssignmentService(const ProjectAggregate& project) : project_(project) {}

  // SolverError when the weekly-minimum model is needed and the solver cannot run.
  RoomAssignmentRecommendation recommend(const QStringList& card_ids, const RecommendOptions& options) const;
  RoomAssignmentRecommendation recommend(const QStringList& card_ids) const { return recommend(card_ids, {}); }
  // The whole time-overlap neighbourhood of the affected cards: every roomless placed card
  // linked to them by a chain of overlapping roomless cards.
  RoomAssignmentRecommendation recommend_related(const QStringList& affected_card_ids,
                                                 const RelatedOptions& options) const;
  RoomAssignmentRecommendation recommend_related(const QStringList& affected_card_ids) const {
    return recommend_related(affected_card_ids, {});
  }

  // The card's rooms best first, or none with the Hungarian failure text.
  std::pair<std::vector<RoomCandidate>, QString> ranked_candidates(const QString& card_id,
                                                                   const PlacementFact& fact) const;
  // "mandatory", "recommended" or empty: the strongest room unavailability overlapping the fact.
  QString room_unavailable(const QString& room_id, const PlacementFact& fact) const;

 private:
  const ProjectAggregate& project_;
};

}  // namespace zorvek
