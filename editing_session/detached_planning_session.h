#pragma once

#include "application/planning/rooms/room_assignment.h"
#include "application/planning/workspace/planning_scope.h"
#include "application/project/project_service.h"
#include "domain/project_aggregate.h"
#include "editing_session/editing_session.h"

#include <memory>
#include <optional>
#include <vector>

namespace zorvek {

// An editing session over a private copy of a project, for automatic planning and for the
// read-only preview of a proposed timetable: its own repository, recovery store and project
// service (no file, never dirty, nothing saved or autosaved) and a session without preview
// workers, so nothing reaches the shared preview executor or the open project. The caller
// owns it; its Qt objects belong to the calling thread.
class DetachedPlanningSession {
 public:
  DetachedPlanningSession(const ProjectAggregate& project, const PlanningViewContext& context);
  DetachedPlanningSession(const DetachedPlanningSession&) = delete;
  DetachedPlanningSession& operator=(const DetachedPlanningSession&) = delete;

  EditingSession& session() noexcept { return *session_; }
  const ProjectAggregate& project() const { return session_->commands().project(); }

  // Applies the context: its profile when the project has one (with that profile's default
  // teaching period), its week scope, its Monday when it has one, and no filters; the
  // session is rebuilt once, and only when the view really changed.
  void configure(const PlanningViewContext& context);

  // Whether planning on this session must keep every planned lesson room-feasible: the
  // context's room flag.
  bool planning_assign_rooms = false;
  // The roomless cards of a preview that the automatic room assignment found no room for;
  // they stay roomless in the preview.
  std::vector<RoomAssignmentSkip> planning_room_assignment_skips{};

 private:
  std::shared_ptr<const ProjectRepository> repository_;
  std::unique_ptr<ProjectService> projects_;
  std::unique_ptr<EditingSession> session_;
};

// A detached session whose project holds exactly the given placements (a later one for the
// same card replaces an earlier one): the complete proposed timetable for its preview. With
// assign_rooms (and an active room in the project) every placed, planning-enabled card
// without a room, locked ones too, gets the room the automatic room assignment recommends;
// the cards it finds none for are listed in planning_room_assignment_skips. With room_card_ids
// only the unlocked ones among them are considered, the cards an apply would give rooms. The
// context's own room flag only sets planning_assign_rooms, as for every detached session.
std::unique_ptr<DetachedPlanningSession> build_planning_preview_session(
    const ProjectAggregate& project, const std::vector<Placement>& placements, const PlanningViewContext& context,
    bool assign_rooms = false, const std::optional<QStringList>& room_card_ids = std::nullopt);

}  // namespace zorvek
