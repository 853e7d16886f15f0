// The canonical forms of a search budget, a run's protection and its settings, written from
// their field lists beside the JSON forms of a planning request.
#include "application/planning/services/planning_run_record_fields.h"

#include "fingerprints/canonical_record.h"

namespace zorvek {

CanonicalData canonical_data(const PlanningProtection& protection) {
  return canonical_record(protection, PLANNING_PROTECTION_FIELDS);
}

CanonicalData canonical_data(const OptimisationSettings& settings) {
  return canonical_record(settings, OPTIMISATION_SETTINGS_FIELDS);
}

CanonicalData canonical_data(const SearchBudget& budget) { return canonical_record(budget, SEARCH_BUDGET_FIELDS); }

}  // namespace zorvek
