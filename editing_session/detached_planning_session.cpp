#include "editing_session/detached_planning_session.h"

#include "application/project/recovery_store.h"
#include "application/timetable/timetable_view_state.h"
#include "domain/text_rules.h"
#include "persistence/sqlite_project_repository.h"

#include <algorithm>

namespace zorvek {

namespace {

// Rooms for the roomless placed cards of a preview, as the automatic room assignment
// recommends them; the cards it finds none for stay roomless and are kept on the preview.
// Limited to some cards, locked ones among them are left alone, as an apply leaves them.
void assign_preview_rooms(DetachedPlanningSession& preview, const std::optional<QStringList>& room_card_ids) {
  const ProjectAggregate& copy = preview.project();
  if (!has_active_room(copy)) return;
  QStringList roomless;
  for (const auto& [id, placement] : copy.placements) {
    const LessonCard* card = copy.lesson_cards.find(id);
    if (card == nullptr || !card->planning_enabled || !card->all_room_ids().isEmpty()) continue;
    if (room_card_ids && (card->is_locked || !room_card_ids->contains(id))) continue;
    roomless.push_back(id);
  }
  std::sort(roomless.begin(), roomless.end(), code_point_less);
  // The session's facts are current for exactly these placements, so the service need not
  // derive them again.
  RoomAssignmentFacts facts;
  for (const PlacementFact& fact : preview.session().previews().placement_facts()) {
    if (fact.card != nullptr) facts.insert_or_assign(fact.card->id, fact);
  }
  const RoomAssignmentRecommendation recommendation = AutomaticRoomAssignmentService(copy).recommend(
      roomless, {.overwrite_existing = false, .respect_locks = false, .placement_facts = &facts});
  preview.planning_room_assignment_skips = recommendation.skipped;
  if (recommendation.assignments.empty()) return;
  ProjectAggregate roomed = copy;
  for (const RoomAssignment& assignment : recommendation.assignments) {
    roomed.lesson_cards.mutable_at(assignment.lesson_card_id).set_rooms({assignment.room_id});
  }
  // A change of cards: the session rebuilds its projection, facts and index once.
  preview.session().commands().projects().publish_candidate(std::move(roomed));
}

}  // namespace

DetachedPlanningSession::DetachedPlanningSession(const ProjectAggregate& project, const PlanningViewContext& context)
    : repository_(std::make_shared<const SQLiteProjectRepository>()),
      projects_(std::make_unique<ProjectService>(repository_, std::make_shared<const RecoveryStore>(repository_),
                                                 project)),
      session_(std::make_unique<EditingSession>(*projects_, PendingWeekSelector{},
                                                  /*enable_preview_workers=*/false)) {
  configure(context);
}

void DetachedPlanningSession::configure(const PlanningViewContext& context) {
  const SessionView& current = session_->grid().view();
  SessionView next = current;
  if (project().schedule_profiles.contains(context.profile_id) && context.profile_id != current.schedule_profile_id) {
    next.schedule_profile_id = context.profile_id;
    // A teaching period of another profile would show an empty grid.
    next.teaching_period_id = default_teaching_period_id(project(), context.profile_id);
  }
  next.week_scope = context.week_scope;
  if (context.week_start.isValid()) next.week_start = context.week_start;
  next.filters = {};
  planning_assign_rooms = context.assign_rooms;
  if (next != current) session_->grid().set_view_and_rebuild(next);
}

std::unique_ptr<DetachedPlanningSession> build_planning_preview_session(const ProjectAggregate& project,
                                                                        const std::vector<Placement>& placements,
                                                                        const PlanningViewContext& context,
                                                                        bool assign_rooms,
                                                                        const std::optional<QStringList>& room_card_ids) {
  ProjectAggregate proposed = project;
  proposed.placements = {};
  for (const Placement& placement : placements) proposed.placements.insert_or_assign(placement.lesson_card_id, placement);
  auto preview = std::make_unique<DetachedPlanningSession>(proposed, context);
  preview->planning_room_assignment_skips = {};
  if (assign_rooms) assign_preview_rooms(*preview, room_card_ids);
  return preview;
}

}  // namespace zorvek
