/*
 * Starts a school's working state from its plan and derives record ids from plan key, record kind
 * and plan name.
 */
#include "tools/demo_builder/generator/demo_school_state.h"

#include "domain/ids.h"

namespace zorvek::demo {

// The state refers to the plan without copying it, so the plan must outlive it.
DemoSchoolState::DemoSchoolState(const SchoolPlan& school_plan)
    : plan(school_plan), random(school_plan.seed), stamp(QStringLiteral("2026-08-24T08:00:00+00:00")) {}

QString DemoSchoolState::id(const char* kind, const QString& value) const {
  return stable_id(QString::fromLatin1(kind), plan.key + u':' + value);
}

}  // namespace zorvek::demo
