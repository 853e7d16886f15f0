#pragma once

#include "domain/project_aggregate.h"
#include "importing/services/import_id_source.h"

#include <QList>
#include <QString>

namespace zorvek {

// What a weekly timetable says by listing groups of one class in the same lesson: they run
// side by side (class splits, a grade's language groups). Gives the mandatory parallel-group
// rules that record it for the built, fully placed project, so that those lessons are no
// clash of the class. Each rule is judged by the compound planning graph, as the checks read
// it over the timetable and as the planner reads it over the timetable cleared: a rule is
// made only when the checks' units lie in one cell each and the planner's units do too. A set
// of groups that the timetable holds together gets one rule, narrowed to the set's subjects,
// teachers and rooms where needed; otherwise its groups are joined pair by pair. Lessons that
// no group rule can join so (a half that has some lessons with a partner and others alone, a
// lesson of one week beside a weekly one) get a mandatory "same_time" lesson relation of their
// two cards each, unless the unit would then hold a group, a teacher or a room twice; only
// such lessons stay as the timetable shows them, and the checks report them. The rules depend
// on the file's content only, never on the ids of the project's records: every tie is decided
// by the week's order (day, lesson, week), then by the cards' order, which follows the rows.
// Their ids, from `new_ids`, ascend in the order the rules were chosen.
QList<TimetableRule> timetable_parallel_group_rules(const ProjectAggregate& project, const QString& stamp,
                                                    const ImportIdSource& new_ids = {});

}  // namespace zorvek
