#pragma once

#include "application/timetable/grid_cell.h"
#include "domain/ordered_map.h"
#include "domain/project_aggregate.h"
#include "domain/rule_records.h"
#include "editing_session/lesson_display.h"

#include <QString>

#include <vector>

namespace zorvek {

// The texts with which the placement decision boxes describe one finding and one target.
// They are plain text: a box that shows them as rich text escapes them first.

// "Órarendi szabály" for a rule's finding, "Órakártya-ütközés" for a physical overlap,
// else "Projektbeállítás".
QString placement_issue_kind(const CheckIssue& issue);

// The kind, the violated condition, the rule's name, the affected teachers, classes, groups
// and rooms (each name once) and the linked or colliding cards with their places, one per
// line; lines without content are left out. The card being placed is not among the cards:
// the box is about it, and its place is the one it leaves, not the one it collides at.
QString placement_issue_details(const ProjectAggregate& project, const OrderedMap<QString, LessonDisplay>& lessons,
                                const CheckIssue& issue, const QString& moving_lesson_id);

// Whether an error is the overlap of the moving card's group with another group of the same
// class: such groups mostly only lack their link as parallel groups.
bool clashes_with_sibling_group(const ProjectAggregate& project, const std::vector<CheckIssue>& errors,
                                const QString& moving_lesson_id);

// The day of the column and the bell period of the row in the profile, joined by " · ";
// empty parts are left out.
QString placement_target_label(const ProjectAggregate& project, const QString& profile_id, GridCell target);

}  // namespace zorvek
