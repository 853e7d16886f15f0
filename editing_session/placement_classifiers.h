#pragma once

#include "application/checks/placement_preview.h"
#include "application/planning/units/placement_suggestions.h"
#include "application/planning/workspace/batch_records.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace zorvek {

// The small, stateless judgements of a placement preview on which the manual placement
// policy rests: which errors a person may override, which obstacle is only provisional, and
// which findings keep the automatic planner away from a target (GENERATOR_BLOCKING_TRAVEL_CHECKS
// and generator_travel_blockers, shared with the planner).

// The collisions of two lessons in one room, teacher or audience, whose findings name the
// cards involved.
inline constexpr std::array<QStringView, 3> PHYSICAL_OVERLAP_TYPES{u"room_time_overlap", u"teacher_time_overlap",
                                                                  u"class_or_group_time_overlap"};

bool is_physical_overlap_type(QStringView check_type);
// "group_source_schedule_incomplete" present and every type within it and
// "terminal_activity_before_source": the source classes' lessons are simply not placed yet.
bool is_provisional_source_dependency(const QStringList& error_types);

// The preview has errors and every one is a room overlap.
bool room_conflict_can_be_ignored(const PlacementPreview& preview);
// The preview has errors and every one is a physical overlap.
bool placement_overlap_can_be_ignored(const PlacementPreview& preview);
// The preview has errors: a person may override any of them on a usable cell.
bool manual_placement_can_be_forced(const PlacementPreview& preview);
// The only obstacle is the provisional source dependency.
bool manual_provisional_dependency_only(const PlacementPreview& preview);
// The preview as the grid shows it to a person: without its errors when they are only the
// provisional source dependency.
PlacementPreview manual_placement_preview(const PlacementPreview& preview);
// The remark after an accepted override; the findings stay among the checks.
QString placement_overlap_override_feedback(const PlacementPreview& preview);
// The other cards named by the preview's overlap errors: distinct, in the order of the
// errors and of each error's cards, the moving card left out.
QStringList placement_conflict_ids(const QString& lesson_id, const PlacementPreview& preview);
// The warnings that a person must approve before a manual placement stays: missing travel
// times and every warning of a rule.
std::vector<CheckIssue> approval_warnings(const PlacementPreview& preview);

}  // namespace zorvek
