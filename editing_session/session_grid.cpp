/*
 * Keeps the timetable's current view and the grid projection computed from it. The public setters
 * alter a copy of the view and pass it to change_view, which stores it, rebuilds the projection,
 * runs the rebuild callback and then emits changed. Lookups of cells and unplaced cards read the
 * stored projection, so it must be rebuilt or patched after the project changes.
 */
#include "editing_session/session_grid.h"

#include "application/project/project_service.h"
#include "application/timetable/profile_grid.h"
#include "editing_session/session_events.h"

#include <utility>

namespace zorvek {

// Only the view is chosen here; the projection stays empty until the first rebuild.
SessionGrid::SessionGrid(ProjectService& projects, SessionEvents& events, ViewRebuilt view_rebuilt)
    : projects_(projects),
      events_(events),
      view_rebuilt_(std::move(view_rebuilt)),
      view_(default_session_view(projects_.project())) {}

// An equal view counts as success but costs no rebuild and emits nothing. Otherwise the signal
// comes last, so listeners already read the new projection.
bool SessionGrid::change_view(const SessionView& view) {
  if (view == view_) return true;
  view_ = view;
  rebuild_view();
  emit events_.changed();
  return true;
}

// Rebuilds even when the view is equal, and emits nothing; telling the listeners is left to the
// caller.
void SessionGrid::set_view_and_rebuild(const SessionView& view) {
  view_ = view;
  rebuild_view();
}

bool SessionGrid::set_view_profile(const QString& profile_id) {
  const ProjectAggregate& current = projects_.project();
  if (!current.schedule_profiles.contains(profile_id)) return false;
  if (profile_id == view_.schedule_profile_id) return true;
  // Profile, filters and teaching period change in one copy, so listeners never see the new
  // profile with the old profile's period, and there is just one rebuild.
  SessionView next = view_;
  next.schedule_profile_id = profile_id;
  next.filters = filters_for_profile(current, view_.filters, profile_id);
  next.teaching_period_id = default_teaching_period_id(current, profile_id);
  return change_view(next);
}

bool SessionGrid::set_view_teaching_period(const QString& teaching_period_id) {
  if (!ordered_teaching_period_ids(projects_.project(), view_.schedule_profile_id).contains(teaching_period_id))
    return false;
  SessionView next = view_;
  next.teaching_period_id = teaching_period_id;
  return change_view(next);
}

bool SessionGrid::set_view_week_scope(const QString& week_scope) {
  if (!WEEK_SCOPES.contains(week_scope)) return false;
  SessionView next = view_;
  next.week_scope = week_scope;
  return change_view(next);
}

bool SessionGrid::set_view_week_start(QDate date) {
  SessionView next = view_;
  // Storing the Monday makes two dates of one week give equal views, so the second call rebuilds
  // nothing.
  next.week_start = monday_of_date(date);
  return change_view(next);
}

bool SessionGrid::set_view_filters(const std::optional<QString>& class_id,
                                        const std::optional<QString>& teacher_id,
                                        const std::optional<QString>& room_id,
                                        const std::optional<QString>& group_id,
                                        const std::optional<QString>& subject_id) {
  // A missing value keeps its filter, while an empty text replaces it. However many filters are
  // given, they cost one rebuild.
  SessionView next = view_;
  if (class_id) next.filters.class_id = *class_id;
  if (teacher_id) next.filters.teacher_id = *teacher_id;
  if (room_id) next.filters.room_id = *room_id;
  if (group_id) next.filters.group_id = *group_id;
  if (subject_id) next.filters.subject_id = *subject_id;
  return change_view(next);
}

bool SessionGrid::clear_view_filters() {
  SessionView next = view_;
  next.filters = {};
  return change_view(next);
}

QString SessionGrid::effective_view_week_type() const { return effective_week_type(projects_.project(), view_); }

bool SessionGrid::card_is_visible(const QString& lesson_id, bool include_pending) const {
  return card_is_visible_in(projects_.project(), view_, lesson_id, include_pending);
}

QStringList SessionGrid::visible_unplaced() const {
  QStringList visible;
  // The test is built once and reused for each card; the result keeps the projection's order.
  const CardVisibilityTest test(projects_.project(), view_);
  for (const QString& id : projection_.unplaced) {
    if (test.visible(id, /*include_pending=*/true)) visible.push_back(id);
  }
  return visible;
}

// No cell means either that the card is on the shelf or that the projection does not hold it;
// callers cannot tell the two apart. The search walks the start cells one by one.
GridTarget SessionGrid::location_of(const QString& lesson_id) const {
  if (projection_.unplaced.contains(lesson_id)) return std::nullopt;
  for (const auto& [cell, ids] : projection_.all_grid_starts) {
    if (ids.contains(lesson_id)) return cell;
  }
  return std::nullopt;
}

QStringList SessionGrid::stack_order_ids(const QString& lesson_id) const {
  const GridTarget cell = location_of(lesson_id);
  if (!cell) return {};
  // The cell was found as a key of this same map, so at() cannot fail.
  return projection_.all_grid_starts.at(*cell);
}

std::vector<GridCell> SessionGrid::placement_cells(const QString& lesson_id, const Placement* placement) const {
  return placement_covered_cells(ProfileGrid(projects_.project(), view_.schedule_profile_id), projects_.project(),
                                 lesson_id, placement);
}

GridTarget SessionGrid::placement_cell(const Placement* placement) const {
  return placement_start_cell(ProfileGrid(projects_.project(), view_.schedule_profile_id), placement);
}

// The placement facts and the worker's snapshot belong to the project's revision, not to the
// view: a new view of the same project rebuilds only what is seen (opening a large school
// sets its first view right after the project's own rebuild).
void SessionGrid::rebuild_view() {
  rebuild_projection();
  // The callback runs after the projection is replaced, so it can read the new one. The test
  // matters because calling an empty std::function throws.
  if (view_rebuilt_) view_rebuilt_();
}

void SessionGrid::rebuild_projection() { projection_ = build_grid_projection(projects_.project(), view_); }

// Updates the projection in place, so it must already match the project apart from these changes.
void SessionGrid::patch_projection(const std::vector<PlacementDiff>& changes) {
  patch_grid_projection(projection_, projects_.project(), view_, changes);
}

// The chooser runs second and so receives the default view. Nothing is rebuilt or emitted here, so
// a rebuild must follow.
void SessionGrid::choose_first_view() {
  view_ = default_session_view(projects_.project());
  if (first_view_chooser_) first_view_chooser_(projects_.project(), view_);
}

// Turns the view's empty id into no value, so callers need not treat an empty text as a period.
std::optional<QString> SessionGrid::viewed_teaching_period() const {
  if (view_.teaching_period_id.isEmpty()) return std::nullopt;
  return view_.teaching_period_id;
}

// Gives year-month-day text, or an empty text for an invalid date.
QString SessionGrid::viewed_week_start() const { return view_.week_start.toString(Qt::ISODate); }

}  // namespace zorvek
