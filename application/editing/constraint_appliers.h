#pragma once

#include "application/editing/constraint_plans.h"
#include "application/editing/rule_service.h"

#include <QList>

namespace zorvek {

// Writes one side of planned editor-managed rules through the rule service's commit: the
// rules that the editor's predicate claims are replaced by the plan's after side (or, with
// use_after false, by its before side). The claimed rules must still be exactly the other
// side of the plan; a plan made stale by a later change is refused with ValidationError, so
// an undo never drops or revives a rule the plan did not see. A batch is one commit: all of
// its plans are published together or none is.
void apply_teacher_constraints(RuleService& rules, const TeacherConstraintsPlan& plan, bool use_after = true);
void apply_entity_constraints(RuleService& rules, const EntityConstraintsPlan& plan, bool use_after = true);
void apply_entity_constraints_batch(RuleService& rules, const QList<EntityConstraintsPlan>& plans, bool use_after = true);

}  // namespace zorvek
