/*
 * Gives a planning view a private copy of the project behind its own session, so changes there do
 * not reach the main window's project. The constructor builds repository, project service and
 * session in that order, and configure then applies the context to the view.
 * build_planning_preview_session does the same with the proposed placements in place of the
 * project's own.
 */
#include "models/detached_planning_session.h"

#include "application/project/recovery_store.h"
#include "application/timetable/timetable_view_state.h"
#include "persistence/sqlite_project_repository.h"

namespace zorvek {

DetachedPlanningSession::DetachedPlanningSession(const ProjectAggregate& project, const PlanningViewContext& context)
    : repository_(std::make_shared<const SQLiteProjectRepository>()),
      projects_(std::make_unique<ProjectService>(repository_, std::make_shared<const RecoveryStore>(repository_),
                                                 project)),
      session_(std::make_unique<PrototypeSession>(*projects_, PendingWeekSelector{},
                                                  /*enable_preview_workers=*/false)) {
  configure(context);
}

void DetachedPlanningSession::configure(const PlanningViewContext& context) {
  const SessionView& current = session_->view();
  SessionView next = current;
  // An unknown profile id is ignored and the current profile stays, while the rest of the context
  // still applies.
  if (project().schedule_profiles.contains(context.profile_id) && context.profile_id != current.schedule_profile_id) {
    next.schedule_profile_id = context.profile_id;
    // A teaching period of another profile would show an empty grid.
    next.teaching_period_id = default_teaching_period_id(project(), context.profile_id);
  }
  next.week_scope = context.week_scope;
  if (context.week_start.isValid()) next.week_start = context.week_start;
  next.filters = {};
  planning_assign_rooms = context.assign_rooms;
  // The view is swapped in one step, so several changed fields cost one rebuild and an unchanged
  // view costs none.
  if (next != current) session_->set_view_and_rebuild(next);
}

std::unique_ptr<DetachedPlanningSession> build_planning_preview_session(const ProjectAggregate& project,
                                                                        const std::vector<Placement>& placements,
                                                                        const PlanningViewContext& context) {
  ProjectAggregate proposed = project;
  // Emptied first, so a card missing from the proposal ends up unplaced.
  proposed.placements = {};
  for (const Placement& placement : placements) proposed.placements.insert_or_assign(placement.lesson_card_id, placement);
  return std::make_unique<DetachedPlanningSession>(proposed, context);
}

}  // namespace zorvek
