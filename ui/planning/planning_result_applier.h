#pragma once

#include "application/planning/services/planning_mode_records.h"
#include "application/planning/workspace/batch_records.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace zorvek {

class CardEdits;
class SessionCommands;

// Applies a planning result to the session as one undo step: the session's own apply and,
// when the result was made with rooms, the room assignment of the cards it placed. The step is
// taken back whole when any part fails, so a refused apply leaves project and history as they
// were.
class PlanningResultApplier {
 public:
  // What the room assignment did: rooms written, cards left without one (the first of them
  // named with its reason), or why it could not finish.
  struct AppliedRooms {
    int assigned = 0;
    int skipped = 0;
    QString error{};
    QString blocking_card_id{};
    QString blocking_reason{};

    bool failed() const { return skipped > 0 || !error.isEmpty(); }
  };

  // One apply, on its own copies of the result: a domain edit that arrives while it runs
  // drops the page's stored result, never these.
  struct Request {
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

  enum class Outcome { Applied, RoomsMissing, Refused };
  struct Result {
    Outcome outcome = Outcome::Refused;
    AppliedRooms rooms{};
  };

  PlanningResultApplier(SessionCommands& commands, CardEdits& cards) : commands_(commands), cards_(cards) {}

  // Rooms are decided on the planned copy first, so a result whose cards cannot all get a
  // room never touches the project.
  Result apply(const Request& request);

  // The cards an apply with rooms may give a room: those the result placed or changed and those
  // of its scope (locked ones are sorted out where rooms are chosen).
  static QStringList room_candidate_ids(const PlanningChangeSet& change_set, const MaterializedPlanningScope& scope);
  static QStringList room_candidate_ids(const BatchPlacementPlan& plan, const MaterializedPlanningScope& scope);

 private:
  // Rooms for the roomless, unlocked, planning-enabled placed cards of the planned project
  // among the touched ones; nothing is written.
  AppliedRooms recommend_rooms(const ProjectAggregate& planned, const QStringList& touched_card_ids,
                               std::vector<std::pair<QString, QString>>& pairs) const;
  AppliedRooms write_rooms(const std::vector<std::pair<QString, QString>>& pairs);

  SessionCommands& commands_;
  CardEdits& cards_;
};

}  // namespace zorvek
