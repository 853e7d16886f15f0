/*
 * Makes a private workspace from a project and a viewing context and gives it a room test that
 * reads the same workspace. The view is settled first, then the room flag and the test are set on
 * the finished object before the caller gets it.
 */
#include "application/planning/services/detached_planning_workspace.h"

#include "application/planning/rooms/room_assignment.h"
#include "application/timetable/timetable_view_state.h"

namespace zorvek {

std::unique_ptr<PlanningWorkspace> detached_planning_workspace(const ProjectAggregate& project,
                                                               const PlanningViewContext& context) {
  // Resolved before the view is built, since the default teaching period below is looked up for
  // this id and not for the context's.
  const QString profile = project.schedule_profiles.contains(context.profile_id) ? context.profile_id
                                                                                 : project.selected_schedule_profile_id;
  PlanningView view{.profile_id = profile,
                    .teaching_period_id = default_teaching_period_id(project, profile),
                    .week_start = context.week_start.isValid() ? context.week_start
                                                               : school_year_first_monday(project.metadata.school_year)};
  auto workspace = std::make_unique<PlanningWorkspace>(project, std::move(view));
  workspace->assign_rooms = context.assign_rooms;
  // The test keeps a reference to the heap object, which stays at its address when the pointer is
  // handed to the caller.
  workspace->room_feasibility = automatic_room_feasibility(*workspace);
  return workspace;
}

RoomFeasibilityTest automatic_room_feasibility(const PlanningWorkspace& workspace) {
  return [&workspace](const ProjectAggregate& candidate, const QStringList& affected_card_ids) {
    const RoomAssignmentRecommendation recommendation = AutomaticRoomAssignmentService(candidate).recommend_related(
        affected_card_ids, {.respect_locks = false, .existing_facts = &workspace.placement_facts()});
    // A single skipped lesson fails the whole test.
    return recommendation.skipped.empty();
  };
}

}  // namespace zorvek
