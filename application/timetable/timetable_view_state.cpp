/*
 * Works out what a timetable view shows: the A/B week of a date, the entities that belong to a
 * profile, and the cards that pass the chosen teaching period and filters. A card reaches its
 * profile through its class and the education branch of that class, and a profile's scope is
 * collected along the same path. The functions only read the project and keep no state between
 * calls. A class without a known branch yields an empty profile id.
 */
#include "application/timetable/timetable_view_state.h"

#include "domain/folded_text.h"
#include "domain/school_year.h"
#include "domain/text_rules.h"

#include <algorithm>

namespace zorvek {
namespace {

// The date of an ISO "YYYY-MM-DD" text, or an invalid date.
QDate iso_date(const QString& text) {
  // A text with a one-digit month or day is too short and is turned away before Qt parses it.
  if (text.size() != 10) return {};
  return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

int TimetableViewFilters::active_count() const {
  int count = 0;
  for (const QString* field : {&class_id, &teacher_id, &room_id, &group_id, &subject_id}) {
    // The marker for cards without a room is a non-empty text, so it counts as an active filter
    // too.
    if (!field->isEmpty()) ++count;
  }
  return count;
}

// Qt numbers the days from Monday 1 to Sunday 7, so a Monday moves by 0 days and a Sunday by -6.
QDate monday_of_date(QDate date) { return date.addDays(1 - date.dayOfWeek()); }

QString week_type_for_date(const ScheduleProfile* profile, QDate date, const QString& school_year) {
  if (profile == nullptr || profile->week_cycle_mode != u"AB") return QStringLiteral("every");
  // Any stored first week type other than "B" is taken as "A".
  const QString first = profile->first_week_type == u"B" ? QStringLiteral("B") : QStringLiteral("A");
  const QString other = first == u"A" ? QStringLiteral("B") : QStringLiteral("A");
  const QDate monday = monday_of_date(date);
  const qint64 days = school_year_first_monday(school_year).daysTo(monday);
  // Rounded down, so the week before the first Monday is week -1.
  const qint64 week = days >= 0 ? days / 7 : -((-days + 6) / 7);
  // A Monday 14 days after the first one is week 2 and gets the first type. One 7 days before it
  // is week -1, whose remainder is -1 and not 0, so it gets the other type. An invalid date counts
  // as 0 days away and gets the first type.
  return week % 2 == 0 ? first : other;
}

QSet<QString> visible_week_modes(const QString& week_scope, const ScheduleProfile* profile,
                                 QDate displayed_date, const QString& school_year) {
  if (week_scope == u"A") return {QStringLiteral("every"), QStringLiteral("A")};
  if (week_scope == u"B") return {QStringLiteral("every"), QStringLiteral("B")};
  if (week_scope == u"every") return {QStringLiteral("every")};
  if (week_scope == u"auto" && profile != nullptr && profile->week_cycle_mode == u"AB") {
    return {QStringLiteral("every"), week_type_for_date(profile, displayed_date, school_year)};
  }
  // Reached by "all", by an unknown scope, and by "auto" when there is no profile or no A/B cycle
  // to choose a week from.
  return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("every")};
}

QString class_profile_id(const ProjectAggregate& project, const QString& class_id) {
  const QString* branch_id = project.class_branch_assignments.find(class_id);
  if (branch_id == nullptr) return {};
  const EducationBranch* branch = project.education_branches.find(*branch_id);
  return branch ? branch->schedule_profile_id : QString();
}

QString card_profile_id(const ProjectAggregate& project, const LessonCard& card) {
  return class_profile_id(project, card.class_id);
}

TimetableProfileScope timetable_profile_scope(const ProjectAggregate& project,
                                              const QString& profile_id) {
  TimetableProfileScope scope;
  // Classes and cards without a profile belong to no profile's scope.
  if (profile_id.isEmpty()) return scope;
  // The classes must be collected first, because the room loop below looks up home classes in this
  // set.
  for (const auto& [id, school_class] : project.classes) {
    if (class_profile_id(project, id) == profile_id) scope.class_ids.insert(id);
  }
  for (const auto& [id, room] : project.rooms) {
    // A home room belongs to the scope even when no card uses it. Rooms that cards use are added
    // further down, whatever their home class.
    if (room.home_class_id && scope.class_ids.contains(*room.home_class_id)) scope.room_ids.insert(id);
  }
  for (const auto& [id, card] : project.lesson_cards) {
    if (card_profile_id(project, card) != profile_id) continue;
    for (const QString& teacher_id : card.all_teacher_ids()) scope.teacher_ids.insert(teacher_id);
    for (const QString& room_id : card.all_room_ids()) scope.room_ids.insert(room_id);
    scope.subject_ids.insert(card.subject_id);
    if (card.group_id && !card.group_id->isEmpty()) scope.group_ids.insert(*card.group_id);
  }
  return scope;
}

QString teaching_period_profile_id(const ProjectAggregate& project, const TeachingPeriod& period) {
  return period.schedule_profile_id.isEmpty() ? project.selected_schedule_profile_id
                                              : period.schedule_profile_id;
}

QStringList ordered_teaching_period_ids(const ProjectAggregate& project,
                                        const std::optional<QString>& profile_id) {
  // The folded name is stored with each entry so that sorting does not fold it again at every
  // comparison.
  struct Keyed {
    int sort_order;
    QString folded_name;
    QString id;
  };
  std::vector<Keyed> keyed;
  for (const auto& [id, period] : project.teaching_periods) {
    // A null profile_id keeps every period, while an empty text keeps only periods whose resolved
    // profile is empty as well.
    if (profile_id && teaching_period_profile_id(project, period) != *profile_id) continue;
    keyed.push_back({period.sort_order, folded_text(period.name), id});
  }
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.sort_order != b.sort_order) return a.sort_order < b.sort_order;
    if (a.folded_name != b.folded_name) return code_point_less(a.folded_name, b.folded_name);
    // The id settles equal sort orders and names, so the order does not depend on how std::sort
    // treats ties.
    return code_point_less(a.id, b.id);
  });
  QStringList ids;
  for (const Keyed& entry : keyed) ids << entry.id;
  return ids;
}

QString default_teaching_period_id(const ProjectAggregate& project,
                                   const std::optional<QString>& profile_id) {
  const QStringList ids = ordered_teaching_period_ids(project, profile_id);
  return ids.isEmpty() ? QString() : ids.first();
}

bool teaching_period_overlaps_week(const ProjectAggregate& project, const QString& period_id,
                                   QDate week_start) {
  const TeachingPeriod* period = project.teaching_periods.find(period_id);
  if (period == nullptr) return false;
  const QDate start = period->start_date ? iso_date(*period->start_date) : QDate();
  const QDate end = period->end_date ? iso_date(*period->end_date) : QDate();
  // A stored but unreadable date must be told apart from an absent one here, since both leave an
  // invalid QDate and the tests below treat an invalid bound as open.
  if ((period->start_date && !start.isValid()) || (period->end_date && !end.isValid())) return false;
  const QDate week_end = week_start.addDays(6);
  // Both bounds are inclusive. A week starting on the 2nd ends on the 8th, so a period starting on
  // the 8th meets it and one starting on the 9th does not.
  if (start.isValid() && week_end < start) return false;
  if (end.isValid() && week_start > end) return false;
  return true;
}

bool card_matches_teaching_period(const ProjectAggregate& project, const LessonCard& card,
                                  const QString& selected_period_id, const Placement* placement) {
  // An unknown selected period matches nothing, not even a card meant for all periods.
  if (!project.teaching_periods.contains(selected_period_id)) return false;
  if (card.period_scope_kind == u"all_periods") return true;
  if (card.period_scope_kind == u"specific_period") return card.teaching_period_id == selected_period_id;
  if (card.period_scope_kind == u"any_period") {
    // An unplaced card can still go into any period. Once placed, it belongs only to the period
    // stored in its placement.
    return placement == nullptr || placement->teaching_period_id == selected_period_id;
  }
  return false;
}

// A placement with a null or empty period matches every selected period. The "any_period" case
// above is stricter and needs an equal id.
bool placement_matches_teaching_period(const Placement& placement, const QString& selected_period_id) {
  return !placement.teaching_period_id || placement.teaching_period_id->isEmpty() ||
         *placement.teaching_period_id == selected_period_id;
}

// The filters are combined with "and", so the first one that fails rejects the card.
bool card_matches_filters(const ProjectAggregate& project, const LessonCard& card,
                          const TimetableViewFilters& filters) {
  if (!filters.subject_id.isEmpty() && card.subject_id != filters.subject_id) return false;
  if (!filters.teacher_id.isEmpty() && !card.all_teacher_ids().contains(filters.teacher_id)) return false;
  if (!filters.room_id.isEmpty()) {
    if (filters.room_id == QStringView(NO_ROOM_FILTER)) {
      if (!card.all_room_ids().isEmpty()) return false;
    } else if (card.room_id != filters.room_id) {
      return false;
    }
  }
  if (!filters.group_id.isEmpty() && card.group_id != filters.group_id) return false;
  if (!filters.class_id.isEmpty() && !card.all_class_ids().contains(filters.class_id)) {
    // A card that does not list the class itself still passes when its group includes that class.
    // A missing or unknown group fails.
    const Group* group = card.group_id ? project.groups.find(*card.group_id) : nullptr;
    if (group == nullptr || !group->class_ids().contains(filters.class_id)) return false;
  }
  return true;
}

}  // namespace zorvek
