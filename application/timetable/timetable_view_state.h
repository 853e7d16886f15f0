#pragma once

#include "domain/project_aggregate.h"
#include "domain/school_year.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvek {

// The entity filters of a timetable view; an empty field filters nothing.
struct TimetableViewFilters {
  QString class_id{};
  QString teacher_id{};
  QString room_id{};  // NO_ROOM_FILTER shows only cards without a room
  QString group_id{};
  QString subject_id{};

  bool operator==(const TimetableViewFilters&) const = default;

  // The number of non-empty fields, 0 to 5.
  int active_count() const;
};

inline constexpr const char16_t* NO_ROOM_FILTER = u"__none__";

// The ids of everything that can produce a timetable in one profile.
struct TimetableProfileScope {
  QSet<QString> class_ids{};
  QSet<QString> teacher_ids{};
  QSet<QString> room_ids{};
  QSet<QString> group_ids{};
  QSet<QString> subject_ids{};

  bool operator==(const TimetableProfileScope&) const = default;
};

// The Monday of the week in which the date lies; an invalid date stays invalid.
QDate monday_of_date(QDate date);

// "A" or "B" for a date in an A/B profile, counted in whole weeks from the school year's
// first Monday (even weeks are the profile's first week type); "every" without an A/B cycle.
QString week_type_for_date(const ScheduleProfile* profile, QDate date, const QString& school_year);

// The card week modes shown in a week scope ("A", "B", "every", "auto" or "all"); "pending"
// is never among them.
QSet<QString> visible_week_modes(const QString& week_scope, const ScheduleProfile* profile,
                                 QDate displayed_date, const QString& school_year);

// The schedule profile followed by a class (through its education branch) and by a card
// (through its primary class); empty text when there is none.
QString class_profile_id(const ProjectAggregate& project, const QString& class_id);
QString card_profile_id(const ProjectAggregate& project, const LessonCard& card);

TimetableProfileScope timetable_profile_scope(const ProjectAggregate& project,
                                              const QString& profile_id);

// The period's own profile, or the selected profile for periods stored without one.
QString teaching_period_profile_id(const ProjectAggregate& project, const TeachingPeriod& period);

// Teaching periods (all, or those of one profile) by sort order, case-folded name and id.
QStringList ordered_teaching_period_ids(const ProjectAggregate& project,
                                        const std::optional<QString>& profile_id = std::nullopt);
QString default_teaching_period_id(const ProjectAggregate& project,
                                   const std::optional<QString>& profile_id = std::nullopt);

// Whether the period's dates meet the week of seven days starting at week_start. A period
// without dates meets every week; an unknown period or an unreadable date meets none.
bool teaching_period_overlaps_week(const ProjectAggregate& project, const QString& period_id,
                                   QDate week_start);

// Whether a card (with its placement, if any) belongs to the selected teaching period.
bool card_matches_teaching_period(const ProjectAggregate& project, const LessonCard& card,
                                  const QString& selected_period_id,
                                  const Placement* placement = nullptr);
bool placement_matches_teaching_period(const Placement& placement, const QString& selected_period_id);

bool card_matches_filters(const ProjectAggregate& project, const LessonCard& card,
                          const TimetableViewFilters& filters);

}  // namespace zorvek
