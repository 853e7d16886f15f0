#pragma once

#include "application/planning/readiness/cards_without_room.h"
#include "application/planning/workspace/planning_scope.h"
#include "domain/project_aggregate.h"

#include <QString>
#include <QStringList>

namespace zorvek {

// The scope a choice of the start dialog or the settings panel stands for: the kind's key
// ("project", "view", "classes", "selected", …), the ids chosen in the kind's list and the
// unplaced-only switch; "profile" takes the viewed profile.
PlanningScope planning_scope_of_choice(const QString& key, const QStringList& ids, bool unplaced_only,
                                       const QString& viewed_profile_id);

// "{count} óra a {total}-ból": the Hungarian elative follows how the total is read aloud
// ("a 96-ból", "a 781-ből", "az 50-ből").
QString lessons_of_total_text(int count, int total);

// The names of what the view's filters show ("9.A", "9.A · Kiss Anna"); empty without a filter.
QString viewed_scope_name(const ProjectAggregate& project, const TimetableViewFilters& filters);

// What the start dialog says about a scope before the run: "{name} · {count} óra a
// {total}-ból" over the project's cards, and on a second line the scope's cards without a
// room. `name` names the scope; empty, the classes of the resolved view stand for it (three at
// most), else `fallback_name`.
QString planning_scope_count_text(const ProjectAggregate& project, const MaterializedPlanningScope& resolved,
                                  const QString& name, const QString& fallback_name);

}  // namespace zorvek
