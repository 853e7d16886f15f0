/*
 * Works out what a timetable view shows from a project and a SessionView, changing neither. One
 * group of functions produces view values: the first view of a project, the filters carried over
 * to another profile and the week that suits a teaching period. The other decides which cards
 * belong to a view, with the profile, period, week modes and filters all having to agree.
 * CardVisibilityTest does that for many cards, and card_is_visible_in wraps it for a single one.
 */
#include "editing_session/session_view.h"

#include "domain/folded_text.h"
#include "domain/record_order.h"
#include "domain/school_year.h"
#include "domain/text_rules.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace zorvek {
namespace {

// The first entity of the scope that exists and is active, by sort order, name and id.
template <class Map>
QString first_active_in_scope(const Map& records, const QSet<QString>& scope) {
  // A QSet has no dependable order, so the whole scope is compared and the smallest key kept. The
  // id closes the key, which settles equal sort orders and names the same way on each run. With no
  // active record the answer is an empty id, meaning no filter.
  std::optional<EntityOrderKey> best;
  for (const QString& id : scope) {
    const auto* record = records.find(id);
    if (record == nullptr || !record->active) continue;
    EntityOrderKey candidate{record->sort_order, folded_text(record->name), id};
    if (!best || entity_order_less(candidate, *best)) best = std::move(candidate);
  }
  return best ? best->id : QString();
}

const ScheduleProfile* viewed_profile(const ProjectAggregate& project, const SessionView& view) {
  return project.schedule_profiles.find(view.schedule_profile_id);
}

}  // namespace

SessionView default_session_view(const ProjectAggregate& project) {
  const QString profile_id = project.selected_schedule_profile_id;
  return SessionView{.schedule_profile_id = profile_id,
                     .teaching_period_id = default_teaching_period_id(project, profile_id),
                     .week_scope = QStringLiteral("all"),
                     .week_start = school_year_first_monday(project.metadata.school_year),
                     .filters = {}};
}

TimetableViewFilters filters_for_profile(const ProjectAggregate& project, const TimetableViewFilters& filters,
                                         const QString& profile_id) {
  const TimetableProfileScope scope = timetable_profile_scope(project, profile_id);
  // An id outside the scope becomes empty, which switches that filter off; an empty one stays
  // empty.
  const auto kept = [](const QString& id, const QSet<QString>& ids) { return ids.contains(id) ? id : QString(); };
  TimetableViewFilters result{
      .class_id = kept(filters.class_id, scope.class_ids),
      .teacher_id = kept(filters.teacher_id, scope.teacher_ids),
      .room_id = filters.room_id == NO_ROOM_FILTER ? filters.room_id : kept(filters.room_id, scope.room_ids),
      .group_id = kept(filters.group_id, scope.group_ids),
      .subject_id = kept(filters.subject_id, scope.subject_ids),
  };
  // A replacement is offered only for a single lost filter. With class and teacher both on and
  // both lost, the result stays without filters; with one of them kept, the other is simply
  // dropped.
  if (filters.active_count() != 1 || result.active_count() != 0) return result;
  // The one filter that was on is lost: offer the same kind of view in the new profile. A
  // group filter is not replaced, since a group belongs to one class.
  if (!filters.class_id.isEmpty()) result.class_id = first_active_in_scope(project.classes, scope.class_ids);
  // Only one filter was on, so at most one of these tests holds and no second filter can slip in.
  if (!filters.teacher_id.isEmpty()) result.teacher_id = first_active_in_scope(project.teachers, scope.teacher_ids);
  if (!filters.room_id.isEmpty()) result.room_id = first_active_in_scope(project.rooms, scope.room_ids);
  if (!filters.subject_id.isEmpty()) result.subject_id = first_active_in_scope(project.subjects, scope.subject_ids);
  return result;
}

QString effective_week_type(const ProjectAggregate& project, const SessionView& view) {
  return week_type_for_date(viewed_profile(project, view), view.week_start, project.metadata.school_year);
}

QSet<QString> view_week_modes(const ProjectAggregate& project, const SessionView& view) {
  return visible_week_modes(view.week_scope, viewed_profile(project, view), view.week_start,
                            project.metadata.school_year);
}

bool view_period_is_active(const ProjectAggregate& project, const SessionView& view) {
  return teaching_period_overlaps_week(project, view.teaching_period_id, view.week_start);
}

QDate week_start_showing_period(const ProjectAggregate& project, const SessionView& view,
                                const QString& period_id) {
  if (teaching_period_overlaps_week(project, period_id, view.week_start)) return view.week_start;
  const TeachingPeriod* period = project.teaching_periods.find(period_id);
  if (period == nullptr || !period->start_date) return view.week_start;
  // Two days after a Saturday is the Monday; two days after a Sunday is the Tuesday, which
  // monday_of_date takes back to that same Monday.
  const QDate start = QDate::fromString(*period->start_date, Qt::ISODate);
  // A period that starts on a weekend is taught from the next Monday on.
  const QDate first_week = monday_of_date(start.dayOfWeek() >= Qt::Saturday ? start.addDays(2) : start);
  if (teaching_period_overlaps_week(project, period_id, first_week)) return first_week;
  // A period that ends on the weekend it starts never reaches the following Monday, so the
  // calendar week of its start is tried before giving up and keeping the viewed week.
  const QDate start_week = monday_of_date(start);
  return teaching_period_overlaps_week(project, period_id, start_week) ? start_week : view.week_start;
}

// Project and view are held by reference and must outlive the test. The period check and the week
// modes are fixed here, so a changed view needs a new test.
CardVisibilityTest::CardVisibilityTest(const ProjectAggregate& project, const SessionView& view)
    : project_(project),
      view_(view),
      period_active_(view_period_is_active(project, view)),
      week_modes_(view_week_modes(project, view)) {}

bool CardVisibilityTest::visible(const QString& lesson_id, bool include_pending) const {
  const LessonCard* card = project_.lesson_cards.find(lesson_id);
  if (card == nullptr || !period_active_) return false;
  if (!card_matches_teaching_period(project_, *card, view_.teaching_period_id, project_.placements.find(lesson_id))) {
    return false;
  }
  const QString card_profile = card_profile_id(project_, *card);
  // A card without a profile of its own passes in whichever profile is viewed.
  if (!card_profile.isEmpty() && card_profile != view_.schedule_profile_id) return false;
  if (!card_matches_filters(project_, *card, view_.filters)) return false;
  // Decided before the week modes are consulted, so the week scope can neither show nor hide a
  // pending card.
  if (card->week_mode == u"pending") return include_pending;
  return week_modes_.contains(card->week_mode);
}

bool card_is_visible_in(const ProjectAggregate& project, const SessionView& view, const QString& lesson_id,
                        bool include_pending) {
  // Works out the period and week modes anew on each call; a loop over cards should keep one
  // CardVisibilityTest instead.
  return CardVisibilityTest(project, view).visible(lesson_id, include_pending);
}

}  // namespace zorvek
