// The canonical forms of the view context and of a resolved scope, written from their field
// lists beside the JSON forms of a planning request.
#include "application/planning/workspace/planning_scope_fields.h"

#include "fingerprints/canonical_record.h"

namespace zorvek {

CanonicalData canonical_data(const PlanningViewContext& context) {
  return canonical_record(context, PLANNING_VIEW_CONTEXT_FIELDS);
}

CanonicalData canonical_data(const MaterializedPlanningScope& scope) {
  return canonical_record(scope, MATERIALIZED_PLANNING_SCOPE_FIELDS);
}

}  // namespace zorvek
