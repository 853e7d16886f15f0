#pragma once

#include "application/timetable/timetable_view_state.h"
#include "domain/project_aggregate.h"

#include <QDate>
#include <QSet>
#include <QString>

namespace zorvek {

// Which timetable the session shows: the profile whose grid is projected, the teaching
// period, the week scope ("A", "B", "all", "auto" or "every"), the calendar week (always its
// Monday) and the entity filters. It belongs to the session, never to the project.
struct SessionView {
  QString schedule_profile_id{};
  QString teaching_period_id{};
  QString week_scope = QStringLiteral("all");
  QDate week_start{};
  TimetableViewFilters filters{};

  bool operator==(const SessionView&) const = default;
};

inline const QSet<QString> WEEK_SCOPES{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("all"),
                                       QStringLiteral("auto"), QStringLiteral("every")};

// The view of a project just opened: its selected profile with that profile's default
// teaching period, every week, the first Monday of the school year and no filters.
SessionView default_session_view(const ProjectAggregate& project);

// The filters that survive a switch to another profile: each active filter whose id lies in
// the profile's scope (the room filter "__none__" always). When exactly one filter was on
// and it is lost, a class, teacher, room or subject filter is replaced by the first active
// entity of its kind in the new scope (by sort order, case-folded name and id).
TimetableViewFilters filters_for_profile(const ProjectAggregate& project, const TimetableViewFilters& filters,
                                         const QString& profile_id);

// "A" or "B" for the viewed week of an A/B profile, else "every".
QString effective_week_type(const ProjectAggregate& project, const SessionView& view);

// The week modes of the cards that the view's grid shows.
QSet<QString> view_week_modes(const ProjectAggregate& project, const SessionView& view);

// Whether the viewed teaching period meets the viewed Monday-to-Sunday week.
bool view_period_is_active(const ProjectAggregate& project, const SessionView& view);

// The week to show with a newly chosen teaching period: the viewed week while the period
// meets it, else the Monday of the period's first week (a period that starts on a weekend
// is taught from the next Monday). A period that meets no week keeps the viewed week.
QDate week_start_showing_period(const ProjectAggregate& project, const SessionView& view,
                                const QString& period_id);

// The visibility test of many cards against one view: the view's teaching period and week
// modes are worked out once instead of once per card.
class CardVisibilityTest {
 public:
  CardVisibilityTest(const ProjectAggregate& project, const SessionView& view);
  // Whether the card belongs to the viewed timetable, as card_is_visible_in says.
  bool visible(const QString& lesson_id, bool include_pending) const;

 private:
  const ProjectAggregate& project_;
  const SessionView& view_;
  bool period_active_;
  QSet<QString> week_modes_;
};

// Whether a card belongs to the viewed timetable; a pending card counts exactly when
// include_pending is set, whatever the week scope.
bool card_is_visible_in(const ProjectAggregate& project, const SessionView& view, const QString& lesson_id,
                        bool include_pending);

}  // namespace zorvek
