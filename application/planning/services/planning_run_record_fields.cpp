// The canonical forms and fingerprints of a search budget, a run's protection and its
// settings, written from their field lists beside the JSON forms of a planning request.
#include "application/planning/services/planning_run_record_fields.h"

#include "fingerprints/canonical_record.h"
#include "fingerprints/stable_fingerprint.h"

namespace zorvek {

QString PlanningProtection::fingerprint() const {
  return stable_fingerprint(canonical_record(*this, PLANNING_PROTECTION_FIELDS));
}

QString OptimisationSettings::fingerprint() const {
  return stable_fingerprint(canonical_record(*this, OPTIMISATION_SETTINGS_FIELDS));
}

CanonicalData canonical_data(const SearchBudget& budget) { return canonical_record(budget, SEARCH_BUDGET_FIELDS); }

}  // namespace zorvek
